// The same start through the real binary: its options, its state dump and
// its exit.
#include "tests/app/startup/startup_fixture.hpp"

namespace startuptest {
namespace {

TEST(StartupBinary, OfflineStartLateInASecondAsksForTheMenuAfterThreeWholeSeconds) {
  testsupport::TempDir dir;
  auto args = offlineArgs(dir);
  // Launched 700 ms into a second, "starting" is created before that second
  // ends: the third whole second comes about 2.3 s later, well before 2.8 s.
  args.insert(args.end(), {"--clock-start", "1767225600", "--clock-phase", "700", "--seconds", "2.6"});
  auto run = testsupport::runApp(args);
  ASSERT_EQ(run.status, 0) << run.output;
  auto dump = testsupport::readJson(dir.str("state.json"));
  ASSERT_TRUE(dump.is_object()) << run.output;
  EXPECT_EQ(dump["scene"], "starting");
  // Already asked for within 2.6 s of app time.
  ASSERT_EQ(dump["sceneRequests"].size(), 3u) << dump["sceneRequests"].dump();
  EXPECT_EQ(dump["sceneRequests"][0]["name"], "startingSplash");
  EXPECT_EQ(dump["sceneRequests"][1]["name"], "starting");
  EXPECT_EQ(dump["sceneRequests"][2]["name"], "zorpiMainMenu");
  EXPECT_EQ(dump["sceneRequests"][2]["effect"], "crossFade");
  EXPECT_EQ(dump["sceneRequests"][2]["time"], 1000);
  for (auto& r : dump["requestsSent"]) EXPECT_NE(r["url"].get<std::string>().find("/probe"), std::string::npos) << r;
  EXPECT_EQ(dump["globalState"]["networkConnected"], false);
  EXPECT_EQ(dump["globalState"]["delayStart"], false);
}

TEST(StartupBinary, TamperedProfileEndsTheAppWhenOkIsPressed) {
  testsupport::TempDir dir;
  const std::string tampered = "{\"value\":\"{}\",\"stamp\":\"" + std::string(64, '0') + "\"}";
  writeBytes(dir.path() / "docs" / "profiles", tampered);
  auto args = offlineArgs(dir);
  args.insert(args.end(), {"--script", dir.write("script.txt", "1500 alert 1\n"), "--seconds", "30"});
  auto run = testsupport::runApp(args);
  ASSERT_EQ(run.status, 0) << run.output;
  auto dump = testsupport::readJson(dir.str("state.json"));
  ASSERT_TRUE(dump.is_object()) << run.output;
  EXPECT_LT(dump["appMs"].get<double>(), 2000) << "ended by the alert, not by the run's limit";
  EXPECT_TRUE(dump["scriptErrors"].empty()) << dump["scriptErrors"].dump();
  EXPECT_EQ(readBytes(dir.path() / "docs" / "profiles"), tampered);
}

}  // namespace
}  // namespace startuptest
