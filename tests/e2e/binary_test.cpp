/*
 * Runs the built program with real command lines and judges it from outside, by exit status,
 * printed output and the JSON state dump. Each test works in its own TempDir, so runs share no
 * files. The runs that are meant to succeed start from baseArgs and append their length, script
 * and dump file; after the exit the dump is read back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_binary.hpp"

using testsupport::readJson;
using testsupport::runApp;
using testsupport::TempDir;

namespace {
// Returns a fresh vector so that a test can append its own options. The docs and tmp paths lie
// inside the test's TempDir; the script test checks that both are directories after the run.
std::vector<std::string> baseArgs(const TempDir& t) {
  // Nothing listens on port 1: the probe answers "not connected" at once.
  return {"--headless", "--resource-dir", ZC_RESOURCE_DIR,
          "--data-dir", t.str("docs"),    "--temp-dir",
          t.str("tmp"), "--set",          "probeUrl=http://127.0.0.1:1/probe"};
}
}  // namespace

TEST(Binary, HeadlessRunWithScriptWritesStateDump) {
  TempDir t;
  // The last input is due at 2100, well inside the 3000 ms that the run lasts, so all five
  // commands come up before the dump.
  std::string script = t.write("script.txt",
                               "# a few inputs\n"
                               "500 tap 585 413\n"
                               "900 swipe 900 400 300 400 250\n"
                               "1500 key back\n"
                               "2000 touch began 10 10 3\n"
                               "2100 touch ended 10 10 3\n");
  auto args = baseArgs(t);
  args.insert(args.end(), {"--seconds", "3", "--script", script, "--dump-state", t.str("state.json")});
  auto r = runApp(args);
  ASSERT_EQ(r.status, 0) << r.output;
  auto j = readJson(t.str("state.json"));
  ASSERT_TRUE(j.is_object()) << r.output;
  EXPECT_EQ(j["scene"], "zorpiMainMenu");  // offline start, the main menu fading in
  EXPECT_EQ(j["globalState"]["networkConnected"], false);
  EXPECT_EQ(j["frame"], 72);  // 3 s at 24 frames a second
  EXPECT_DOUBLE_EQ(j["appMs"].get<double>(), 3000.0);
  EXPECT_TRUE(j["scriptErrors"].empty());
  EXPECT_EQ(j["display"]["name"], "stage");
  EXPECT_TRUE(std::filesystem::is_directory(t.str("docs")));
  EXPECT_TRUE(std::filesystem::is_directory(t.str("tmp")));
}

// An unknown command is not fatal: the run still exits with 0 and lists it in scriptErrors. A line
// whose time can't be parsed ends the run with status 2 instead, as the next test shows.
TEST(Binary, ScriptCommandNobodyAnswersIsReported) {
  TempDir t;
  std::string script = t.write("script.txt", "100 frobnicate 1 2\n");
  auto args = baseArgs(t);
  // Ten frames at 24 a second are about 417 ms, so the command at 100 comes due before the run
  // ends.
  args.insert(args.end(), {"--frames", "10", "--script", script, "--dump-state", t.str("s.json")});
  auto r = runApp(args);
  ASSERT_EQ(r.status, 0) << r.output;
  auto j = readJson(t.str("s.json"));
  // Stops the test unless there is exactly one entry, because the next line indexes it.
  ASSERT_EQ(j["scriptErrors"].size(), 1u);
  EXPECT_NE(j["scriptErrors"][0].get<std::string>().find("frobnicate"), std::string::npos);
}

// Status 2 stands for a bad command line or script, 3 for a missing resource directory. EXPECT
// rather than ASSERT lets the remaining cases run after one fails.
TEST(Binary, BadInvocationsFailWithClearMessages) {
  TempDir t;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  std::string badScript = t.write("bad.txt", "abc tap 1 2\n");
  std::vector<Case> cases = {
      {{"--bogus"}, 2, "unknown option '--bogus'"},
      {{"--frames"}, 2, "--frames needs a value"},
      {{"--set", "novalue"}, 2, "--set needs NAME=VALUE"},
      {{"--screenshot", "abc"}, 2, "--screenshot needs MS:FILE"},
      {{"--headless", "--resource-dir", t.str("missing"), "--data-dir", t.str("d"), "--temp-dir", t.str("t")},
       3,
       "resource directory not found"},
      {{"--headless", "--resource-dir", ZC_RESOURCE_DIR, "--data-dir", t.str("d"), "--temp-dir", t.str("t"), "--script",
        badScript},
       2,
       "script line 1"},
  };
  for (auto& c : cases) {
    auto r = runApp(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  auto help = runApp({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--dump-state FILE"), std::string::npos);
}
