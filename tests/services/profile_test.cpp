/*
 * Drives the start-up of a stored profile from an empty folder, from old records and from a
 * damaged file, then checks the record, the catalogue and the saved file. The steps share one
 * record: the first yields it, the middle ones change it in memory, and the last writes it back
 * under "profiles". A test that starts twice therefore passes its state through that file. The
 * smaller tests run single migration steps on hand-made tables and need no files.
 */
#include "services/profile.hpp"

#include <gtest/gtest.h>

#include "tests/support/data_fixture.hpp"

using namespace datatest;

namespace {

constexpr int64_t kNow = 1767225600;

// Runs the start-up steps of the profile as the scene does, without its
// requests (the language and the user-id steps).
Table startUp(DataWorld& w) {
  // The finishing step has to come last because it saves what the earlier steps changed. A change
  // made to the returned record afterwards stays in memory until it is saved separately.
  Table record = zorpi::beginProfileStartup(*w.ctx);
  zorpi::migrateProfile(*w.ctx, record);
  zorpi::ensureSaveStorage(record);
  // An ASSERT macro returns without a value and would not compile in a function that returns a
  // table, so a failure here is recorded and the test goes on.
  EXPECT_TRUE(zorpi::finishProfileStartup(*w.ctx, record, kNow));
  return record;
}

// The const parameter keeps the lookups from inserting missing keys, so the whole path must
// already exist. The result refers into the argument, which has to outlive it.
const Table& welcome(const Table& r) { return r["historyData"]["001"]["tutorials"]["welcomeTour"]; }

}  // namespace

TEST(Profile, FirstStartGivesEveryDefault) {
  DataWorld w;
  w.loadTexts();
  w.shipCatalogue();
  Table r = startUp(w);
  EXPECT_EQ(r["score"]["points"], (Table{{"fantasy", 500}, {"magicInk", 180}}));
  EXPECT_EQ(r["libraryVersion"], "v2010");
  EXPECT_EQ(r["historyData"]["001"]["stats"]["playingTimes"], 2);
  EXPECT_EQ(r["historyData"]["001"]["stats"]["lastStartRewardTime"], kNow);
  // The default list already ends in stage7, and ensureSaveStorage appends one more when it adds
  // the missing setting, which makes eight entries.
  EXPECT_EQ(welcome(r)["remainingStages"],
            (Table{"stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "stage7", "stage7"}));
  EXPECT_EQ(welcome(r)["currentStage"], "none");
  EXPECT_EQ(r["progress"]["level"], 15);
  EXPECT_EQ(r["progress"]["unlockedStories"].size(), 43u);
  EXPECT_EQ(r["progress"]["unlockedStories"][25], "0015");
  EXPECT_FALSE(r["settings"].contains("user"));
  EXPECT_EQ(r["settings"]["saveStorage"], (Table{{"active", 1}, {"mode", "normal"}}));
  EXPECT_EQ(r["settings"]["uiLang"], "auto");
  EXPECT_EQ(r["referralMagicInkPrize"], 200);
  EXPECT_EQ(r["activeStories"], Table::object());
  EXPECT_EQ(r["downloadedStories"], Table::object());
  EXPECT_EQ(r["profiles"], Table::array());
  EXPECT_EQ(r["security"]["lastTime"], 0);
  // The catalogue is unpacked and read; the record is saved.
  ASSERT_TRUE(w.state.zorpiLibrary.is_object());
  EXPECT_EQ(w.state.zorpiLibrary["storiesFiles"].size(), 43u);
  EXPECT_TRUE(fs::exists(w.docs() / "zorpiLibrary-v2010"));
  EXPECT_TRUE(fs::exists(w.docs() / "0015.conf"));
  EXPECT_TRUE(fs::exists(w.docs() / "img0015" / "low-en-01.jpg"));
  EXPECT_TRUE(w.files->isExcludedFromBackup(w.docs() / "0015.conf"));
  // Equality with the returned record shows that the save happened after the last change to it.
  EXPECT_EQ(zorpi::loadTable(*w.ctx, "profiles"), r);
}

TEST(Profile, SecondStartKeepsTheRecordAndCountsTheStart) {
  DataWorld w;
  w.loadTexts();
  w.shipCatalogue();
  Table first = startUp(w);
  first["score"]["points"]["fantasy"] = 42;
  // The second start reads the file, so the edited score would be lost without this save.
  ASSERT_TRUE(zorpi::saveTable(*w.ctx, first, "profiles"));
  // Clearing the catalogue in memory makes the size check at the end prove that the second start
  // loaded it again.
  w.state.zorpiLibrary = nullptr;
  Table second = startUp(w);
  EXPECT_EQ(second["score"]["points"]["fantasy"], 42);
  EXPECT_EQ(second["historyData"]["001"]["stats"]["playingTimes"], 3);
  EXPECT_EQ(welcome(second)["remainingStages"].size(), 8u);  // stage7 is not appended again
  EXPECT_EQ(w.state.zorpiLibrary["storiesFiles"].size(), 43u);
}

// The stored level 3 with its single story becomes level 24 with 24 stories, while the score and
// the unrelated section survive.
TEST(Profile, FirstGenerationRecordsGetTheShippedCatalogueAndTheirProgress) {
  for (const char* version : {"v2002", "initial", "v2001", "v2003", ""}) {
    SCOPED_TRACE(version);
    DataWorld w;
    w.loadTexts();
    w.shipCatalogue();
    Table old{{"score", {{"points", {{"fantasy", 77}, {"magicInk", 3}}}}},
              {"progress", {{"level", 3}, {"unlockedStories", {"0022"}}}},
              {"objects", {{"kept", true}}}};
    // The empty text stands for a record that has no version field at all.
    if (*version) old["libraryVersion"] = version;
    ASSERT_TRUE(zorpi::saveTable(*w.ctx, old, "profiles"));
    Table r = startUp(w);
    EXPECT_EQ(r["libraryVersion"], "v2010");
    EXPECT_EQ(r["progress"]["level"], 24);
    ASSERT_EQ(r["progress"]["unlockedStories"].size(), 24u);
    EXPECT_EQ(r["progress"]["unlockedStories"][23], "0410");
    EXPECT_EQ(r["score"]["points"]["fantasy"], 77);
    EXPECT_EQ(r["objects"]["kept"], true);
  }
}

// The version stays "initial" and the catalogue stays null, yet startUp still expects the last
// step to succeed, so a missing archive does not block the start.
TEST(Profile, AMissingShippedArchiveLeavesNoCatalogue) {
  DataWorld w;
  Table r = startUp(w);
  EXPECT_EQ(r["libraryVersion"], "initial");
  EXPECT_TRUE(w.state.zorpiLibrary.is_null());
}

// An expiry between 11 and 99999 is taken as a length and counted from osTime, so 5000 becomes
// 1700005000. The values 0, 1, 10 and 100000 stay as they are, and so does a full time such as T +
// 86400. A missing firstTime is filled from osTime.
TEST(Profile, GreatBookEntriesOfOlderForms) {
  const int64_t T = 1700000000;
  struct Case {
    int64_t expiry, expected;
  };
  const Case cases[] = {{5000, T + 5000}, {11, T + 11}, {99999, T + 99999}, {0, 0},
                        {1, 1},           {10, 10},     {100000, 100000},   {T + 86400, T + 86400}};
  for (auto& c : cases) {
    Table r{{"activeStories", {{"0015", {{"expiryTime", c.expiry}, {"osTime", T}}}}}};
    zorpi::migrateActiveStories(r);
    EXPECT_EQ(r["activeStories"]["0015"]["expiryTime"], c.expected) << c.expiry;
    EXPECT_EQ(r["activeStories"]["0015"]["firstTime"], T);
    EXPECT_EQ(r["activeStories"]["0015"]["status"], "active");
  }
  // Fields that are already there win over the filled ones, so firstTime stays 5 and the status
  // stays "expired". The index entry is a list and no story, and it is dropped.
  Table kept{{"activeStories",
              {{"__orderedIndex", {"0021"}},
               {"0021", {{"expiryTime", 0}, {"osTime", T}, {"firstTime", 5}, {"status", "expired"}}}}}};
  zorpi::migrateActiveStories(kept);
  EXPECT_FALSE(kept["activeStories"].contains("__orderedIndex"));
  EXPECT_EQ(kept["activeStories"]["0021"]["firstTime"], 5);
  EXPECT_EQ(kept["activeStories"]["0021"]["status"], "expired");
  Table none = Table::object();
  zorpi::migrateActiveStories(none);
  EXPECT_EQ(none["activeStories"], Table::object());
}

// A story with two downloaded variants takes the later time t and expires at t + 86400, here
// 1750086400. Story 0021 already has an entry, which is kept with its expiry of 0, and a name that
// is no story id gets none.
TEST(Profile, DownloadsWithoutRentalsBecomeRentals) {
  const int64_t t = 1750000000;
  Table r{{"activeStories", {{"0021", {{"expiryTime", 0}, {"osTime", 1}}}}},
          {"downloadedStories",
           {{"0015", {{"es-es", t - 100}, {"en-uk", t}}},
            {"0021", {{"bundle", t}}},
            {"../x", {{"bundle", t}}},
            {"0042", {{"bundle", t}}}}}};
  zorpi::migrateActiveStories(r);
  zorpi::rentalsFromDownloads(r);
  EXPECT_EQ(r["activeStories"]["0015"], (Table{{"expiryTime", t + 86400}, {"osTime", t}, {"firstTime", t}}));
  EXPECT_EQ(r["activeStories"]["0042"]["expiryTime"], t + 86400);
  EXPECT_EQ(r["activeStories"]["0021"]["expiryTime"], 0);
  EXPECT_FALSE(r["activeStories"].contains("../x"));
  // The next start gives the new entries their status.
  zorpi::migrateActiveStories(r);
  EXPECT_EQ(r["activeStories"]["0015"]["status"], "active");
  // The new expiry lies far above 99999, so the migration does not mistake it for a length and add
  // osTime a second time.
  EXPECT_EQ(r["activeStories"]["0015"]["expiryTime"], t + 86400);
}

// Presence decides, not the value: a setting with active 0 is left alone. Once it is erased, the
// first call adds it together with stage7, and the second call finds it and appends nothing.
TEST(Profile, MissingSaverSettingIsSwitchedOnOnce) {
  Table r = Table::object();
  zorpi::fillMissingSections(r, {"stage1", "stage2"});
  r["settings"]["saveStorage"] = Table{{"active", 0}, {"mode", "normal"}};
  zorpi::ensureSaveStorage(r);
  EXPECT_EQ(r["settings"]["saveStorage"]["active"], 0);  // present: left alone
  EXPECT_EQ(welcome(r)["remainingStages"], (Table{"stage1", "stage2"}));
  r["settings"].erase("saveStorage");
  zorpi::ensureSaveStorage(r);
  zorpi::ensureSaveStorage(r);
  EXPECT_EQ(r["settings"]["saveStorage"]["active"], 1);
  EXPECT_EQ(welcome(r)["remainingStages"], (Table{"stage1", "stage2", "stage7"}));
}

// A section is filled whole or not at all, so settings holding just a language gain no other
// defaults.
TEST(Profile, PresentSectionsKeepTheirContent) {
  Table r{{"settings", {{"uiLang", "en-uk"}}}, {"score", {{"points", {{"fantasy", 1}}}}}};
  zorpi::fillMissingSections(r, {"stage1"});
  zorpi::fillProgress(r);
  EXPECT_EQ(r["settings"], (Table{{"uiLang", "en-uk"}}));
  EXPECT_EQ(r["score"], (Table{{"points", {{"fantasy", 1}}}}));
  EXPECT_TRUE(r.contains("historyData"));
  EXPECT_EQ(r["progress"]["level"], 15);
  zorpi::startRewardClock(r, kNow);
  EXPECT_EQ(r["historyData"]["001"]["stats"]["lastStartRewardTime"], kNow);
  // A clock that already has a time is not started again, so the call 50 seconds later changes
  // nothing.
  zorpi::startRewardClock(r, kNow + 50);
  EXPECT_EQ(r["historyData"]["001"]["stats"]["lastStartRewardTime"], kNow);
}

TEST(Profile, ATamperedProfileIsNeverReplacedByDefaults) {
  DataWorld w;
  w.loadTexts();
  w.shipCatalogue();
  w.writeRaw("profiles", R"({"value":"{\"score\":{\"points\":{\"fantasy\":90000}}}","stamp":"00"})");
  const std::string before = readFile(w.docs() / "profiles");
  // The steps are called one by one because startUp would expect the last of them to succeed, and
  // here it must refuse to save.
  Table r = zorpi::beginProfileStartup(*w.ctx);
  zorpi::migrateProfile(*w.ctx, r);
  zorpi::ensureSaveStorage(r);
  EXPECT_FALSE(zorpi::finishProfileStartup(*w.ctx, r, kNow));
  EXPECT_EQ(readFile(w.docs() / "profiles"), before);
  EXPECT_EQ(w.openAlerts(), 1u);
}

// The record keeps its own version text although the stories come from the shipped catalogue, so
// the two may disagree after this fallback.
TEST(Profile, AMissingCatalogueOfTheStoredVersionFallsBackToTheShippedOne) {
  DataWorld w;
  w.shipCatalogue();
  ASSERT_TRUE(zorpi::saveTable(*w.ctx, Table{{"libraryVersion", "v2042"}}, "profiles"));
  Table r = zorpi::beginProfileStartup(*w.ctx);
  EXPECT_EQ(r["libraryVersion"], "v2042");
  EXPECT_EQ(w.state.zorpiLibrary["storiesFiles"].size(), 43u);
}
