/*
 * Tests the writing of the app's data files at three levels: the updates-info helpers,
 * writeAuthoringFiles called directly, and the whole binary run with command-line options.
 * Outcomes are checked both in the returned lists and by the names found in the documents folder,
 * because either alone could hide a failed save. The direct calls pass no platform or switch;
 * those two conditions are covered by the runs of the binary.
 */
#include "app/authoring.hpp"

#include <gtest/gtest.h>

#include <set>

#include "services/story_record.hpp"
#include "services/updates_info.hpp"
#include "tests/support/data_fixture.hpp"
#include "tests/support/run_binary.hpp"

using namespace datatest;

namespace {

// A missing directory gives an empty set, so a check for "nothing written" holds whether or not
// the folder was created. Being a set, the result does not depend on the order in which the file
// system lists entries.
std::set<std::string> listDir(const fs::path& dir) {
  std::set<std::string> names;
  if (fs::is_directory(dir))
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Four fixed names plus one .conf per built-in story. The 47 files expected below therefore stand
// for 43 stories, and a change in the story list has to be matched in those counts.
std::set<std::string> expectedAuthoredFiles() {
  std::set<std::string> names{"updatesInfoV2Win", "updatesInfoV2Android", "updatesInfoV2IOS", "zorpiLibrary-v2011"};
  for (auto& id : zorpi::builtInStoryIds()) names.insert(id + ".conf");
  return names;
}

}  // namespace

TEST(UpdatesInfo, TemplateAndFileNames) {
  Table t = zorpi::updatesInfoTemplate();
  EXPECT_EQ(t["versionId"], "002");
  EXPECT_EQ(t["libraryVersion"], "v2011");
  EXPECT_EQ(t["referralMagicInkPrize"], 200);
  EXPECT_EQ(t["forceUpgrade"], 0);
  // The file name ends in a short platform name: "iPhone OS" becomes IOS and "Mac OS X" becomes
  // Mac, while Android and Linux are used unchanged.
  EXPECT_EQ(zorpi::updatesInfoFileName("iPhone OS"), "updatesInfoV2IOS");
  EXPECT_EQ(zorpi::updatesInfoFileName("Mac OS X"), "updatesInfoV2Mac");
  EXPECT_EQ(zorpi::updatesInfoFileName("Android"), "updatesInfoV2Android");
  EXPECT_EQ(zorpi::updatesInfoFileName("Linux"), "updatesInfoV2Linux");
}

TEST(UpdatesInfo, LoadingWritesOnlyInAuthoringMode) {
  DataWorld w;
  auto tables = zorpi::savedTables(*w.ctx);
  // With nothing saved and the flag off, the loader returns the template and leaves the folder
  // empty.
  EXPECT_EQ(zorpi::loadUpdatesInfoModule(tables, false), zorpi::updatesInfoTemplate());
  EXPECT_TRUE(listDir(w.docs()).empty());
  zorpi::loadUpdatesInfoModule(tables, true);
  EXPECT_EQ(listDir(w.docs()), (std::set<std::string>{"updatesInfoV2Win", "updatesInfoV2Android", "updatesInfoV2IOS"}));
  EXPECT_EQ(zorpi::loadTable(*w.ctx, "updatesInfoV2Android"), zorpi::updatesInfoTemplate());
}

TEST(Authoring, WritesExactlyTheDataFilesStampedWithTheAppKey) {
  DataWorld w;
  std::vector<std::string> log;
  auto result = zorpi::writeAuthoringFiles(zorpi::savedTables(*w.ctx), kRecordsDir,
                                           [&](const std::string& l) { log.push_back(l); });
  // Warnings do not make a run fail: ok() is true here although one warning is expected below.
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.written.size(), 47u);
  EXPECT_EQ(listDir(w.docs()), expectedAuthoredFiles());
  // Every listed record passes the length check; the one page list that goes
  // down (0342 in British English) is named.
  EXPECT_EQ(result.warnings,
            std::vector<std::string>{"Warning: end lines go down at page 10 for story 0342 and language en-uk"});
  EXPECT_NE(std::find(log.begin(), log.end(), "saving file: 0015.conf"), log.end());
  auto record = zorpi::loadTable(*w.ctx, "0015.conf");
  ASSERT_TRUE(record);
  // Compares the saved table with its source JSON as decoded data, so layout and key order in the
  // files do not matter.
  EXPECT_EQ(*record, *engine::decodeJson(readFile(kRecordsDir + "/0015.json")));
  // The direct call opens no alert; the closing one is expected only when the binary runs.
  EXPECT_EQ(w.openAlerts(), 0u);
}

TEST(Authoring, FilesThatCouldNotBeWrittenAreReportedAsErrors) {
  // A directory where one updates-info file belongs: that file alone fails.
  {
    DataWorld w;
    // A directory already holding the name makes this single save fail, and the other 46 of the 47
    // files must still be written.
    fs::create_directories(w.docs() / "updatesInfoV2Android");
    auto result = zorpi::writeAuthoringFiles(zorpi::savedTables(*w.ctx), kRecordsDir, [](const std::string&) {});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.errors, std::vector<std::string>{"cannot write updatesInfoV2Android"});
    EXPECT_EQ(std::count(result.written.begin(), result.written.end(), "updatesInfoV2Android"), 0);
    EXPECT_EQ(result.written.size(), 46u);
  }
  // Files of an earlier run stay on disk, but a run whose saves are refused
  // wrote none of them.
  {
    DataWorld w;
    ASSERT_TRUE(zorpi::writeAuthoringFiles(zorpi::savedTables(*w.ctx), kRecordsDir, [](const std::string&) {}).ok());
    // The first run has left all the files in place, so this run's lists must come from its own
    // saves and not from what exists on disk: none written, 47 errors.
    w.state.tamperDetected = true;
    auto result = zorpi::writeAuthoringFiles(zorpi::savedTables(*w.ctx), kRecordsDir, [](const std::string&) {});
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.written.empty());
    EXPECT_EQ(result.errors.size(), 47u);
  }
}

TEST(Authoring, WarnsForNarratedVariantsWhosePageListsDifferFromThePictures) {
  // Nine pictures against three page lists. es-es has eight entries and is warned about; en-uk has
  // nine, and its repeated last 9 does not count as going down. es-lat has one entry but no
  // narration in zorpiLang, so it is passed over.
  Table record{
      {"id", "0777"},
      {"zorpiLang", {{"es-es", "a.mp3"}, {"en-uk", "b.mp3"}}},
      {"zorpiPageEndLine",
       {{"es-es", {2, 3, 4, 5, 6, 7, 8, 9}}, {"es-lat", {2}}, {"en-uk", {2, 3, 4, 5, 6, 7, 8, 9, 9}}}},
      {"zorpiImages", {"01.jpg", "02.jpg", "03.jpg", "04.jpg", "05.jpg", "06.jpg", "07.jpg", "08.jpg", "09.jpg"}}};
  EXPECT_EQ(zorpi::pageListWarnings(record, "0777"),
            std::vector<std::string>{
                "Warning: number of images and end lines do not match for story 0777 and language es-es"});
  // Only the narration goes, the short page list stays: this shows that zorpiLang decides which
  // variants are checked.
  record["zorpiLang"].erase("es-es");
  EXPECT_TRUE(zorpi::pageListWarnings(record, "0777").empty());
}

TEST(Authoring, TheAppRunsItAsWinAndEndsWithTheAlert) {
  testsupport::TempDir tmp;
  // The 50 frames are just an upper limit; the frame check below expects the run to end by itself
  // at frame 1 at the latest.
  auto run = testsupport::runApp({"--headless", "--frames", "50", "--data-dir", tmp.str("docs"), "--temp-dir",
                                  tmp.str("tmp"), "--set", "createFiles=true", "--set", "platformName=Win",
                                  "--dump-state", tmp.str("dump.json")});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(listDir(tmp.path() / "docs"), expectedAuthoredFiles());
  EXPECT_NE(run.output.find("saving file: 0342.conf"), std::string::npos);
  auto dump = engine::decodeJson(readFile(tmp.path() / "dump.json"));
  ASSERT_TRUE(dump);
  // Has to be an ASSERT, since the next line reads element 0.
  ASSERT_EQ((*dump)["nativeAlerts"].size(), 1u);
  EXPECT_EQ((*dump)["nativeAlerts"][0]["title"], "Guardando Ficheros");
  EXPECT_LE((*dump)["frame"].get<int>(), 1);  // it ends at once
  EXPECT_EQ((*dump)["globalState"]["createFiles"], true);
}

TEST(Authoring, OtherPlatformsOrTheSwitchOffWriteNothing) {
  // Each case meets just one of the two conditions: the switch on with another platform, then Win
  // with the switch left at its default of "false".
  for (std::vector<std::string> extra :
       {std::vector<std::string>{"--set", "createFiles=true", "--set", "platformName=Linux"},
        std::vector<std::string>{"--set", "platformName=Win"}}) {
    testsupport::TempDir tmp;
    std::vector<std::string> args{"--headless",    "--frames",   "3",           "--data-dir",
                                  tmp.str("docs"), "--temp-dir", tmp.str("tmp")};
    args.insert(args.end(), extra.begin(), extra.end());
    auto run = testsupport::runApp(args);
    EXPECT_EQ(run.status, 0) << run.output;
    auto written = listDir(tmp.path() / "docs");
    // Looks for the authored names one by one instead of expecting an empty folder, so other files
    // saved by a normal run do not matter.
    for (const char* authored : {"updatesInfoV2Win", "updatesInfoV2Android", "updatesInfoV2IOS", "zorpiLibrary-v2011"})
      EXPECT_EQ(written.count(authored), 0u) << authored;
  }
}
