// The main menu through the real binary, as a new user meets it: an offline
// first start, the Spring zoomed in, paid for, spun and its front card
// tapped; the state dump holds the story handed to the loading scene, and
// screenshots of each moment land in the build tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/saved_tables.hpp"
#include "tests/app/startup/startup_fixture.hpp"

namespace {

using Json = nlohmann::ordered_json;

TEST(MenuBinary, ANewUserSpinsTheSpringAndOpensTheFrontStory) {
  testsupport::TempDir dir;
  const std::filesystem::path shots = std::filesystem::path(ZC_BUILD_DIR) / "menu-shots";
  std::filesystem::create_directories(shots);
  // The menu is on screen a little after 4 s. The small Spring's caption, the
  // start button, then (once the instructions have gone) a swipe over the
  // front card; the first spin's 132 ticks end near 19.5 s.
  std::string script = dir.write("script.txt",
                                 "4500 tap 117 200\n"
                                 "5500 tap 1030 662\n"
                                 "9700 swipe 520 320 900 320 300\n"
                                 "21600 tap 585 318\n");
  auto args = startuptest::offlineArgs(dir);
  args.insert(args.end(), {"--seconds", "23", "--script", script});
  for (auto [ms, name] : {std::pair{4400, "hub"}, std::pair{5300, "spring"}, std::pair{6500, "reveal"},
                          std::pair{12000, "spinning"}, std::pair{21400, "stopped"}})
    args.insert(args.end(),
                {"--screenshot", std::to_string(ms) + ":" + (shots / (std::string(name) + ".png")).string()});
  auto run = testsupport::runApp(args);
  ASSERT_EQ(run.status, 0) << run.output;
  Json dump = testsupport::readJson(dir.str("state.json"));
  ASSERT_TRUE(dump.is_object()) << run.output;
  EXPECT_TRUE(dump["scriptErrors"].empty()) << dump["scriptErrors"];
  EXPECT_EQ(dump["errors"], 0);

  const Json& opened = dump["sceneRequests"].back();
  EXPECT_EQ(opened["name"], "loading");
  EXPECT_EQ(opened["effect"], "slideLeft");
  EXPECT_EQ(opened["time"], 500);
  const Json& record = opened["params"];
  ASSERT_TRUE(record.is_object()) << opened.dump();
  const std::string id = record["id"];
  // The device's Spanish of Spain, or the story's other Spanish when it lacks that one.
  EXPECT_TRUE(record["lang"] == "es-es" || record["lang"] == "es-lat") << record["lang"];
  EXPECT_EQ(record["lang"], dump["globalState"]["zorpiLang"]);
  EXPECT_EQ(record["loadingAction"], "load");
  EXPECT_EQ(dump["globalState"]["storyId"], id);

  // The Spring wrote the story into the Great Book, and the start was counted.
  auto stored = zorpi::decodeSavedTable(startuptest::readBytes(dir.path() / "docs" / "profiles"),
                                        startuptest::appSetting(zorpi::setting::kStampKey));
  ASSERT_EQ(stored.check, zorpi::StampCheck::Ok);
  const Json& profile = stored.table;
  EXPECT_GT(profile["activeStories"][id]["expiryTime"].get<double>(), 1767225600 + 79000);
  EXPECT_EQ(profile["historyData"]["001"]["stats"]["startedStories"]["totalCount"], 1);
  EXPECT_EQ(profile["score"]["points"]["fantasy"], 400);

  const Json& menu = dump["screens"]["mainMenu"]["visit"];
  EXPECT_EQ(menu["menuState"]["firstLaunchRotations"], 132) << "a first spin";
  EXPECT_FALSE(menu["menuState"]["rouletteIsActive"]);
  EXPECT_EQ(menu["spring"]["cards"].back()["storyId"], id) << "the front card, last";
  for (const char* name : {"hub", "spring", "reveal", "spinning", "stopped"}) {
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(shots / (std::string(name) + ".png"), ec), 10000u) << name;
  }
}

}  // namespace
