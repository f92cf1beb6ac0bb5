// A profile this version created keeps its progress even when its first
// start could not unpack the shipped catalogue and stored "initial".
#include <gtest/gtest.h>

#include "tests/support/data_fixture.hpp"
#include "services/profile.hpp"

using namespace datatest;

namespace {

constexpr int64_t kNow = 1767225600;

// Plays one start of the app in the order the steps need: begin, migrate, add storage, finish.
// Clearing zorpiLibrary first imitates a new process, so a catalogue found afterwards was loaded
// by this start.
Table startUp(DataWorld& w) {
  w.state.zorpiLibrary = nullptr;
  Table record = zorpi::beginProfileStartup(*w.ctx);
  zorpi::migrateProfile(*w.ctx, record);
  zorpi::ensureSaveStorage(record);
  EXPECT_TRUE(zorpi::finishProfileStartup(*w.ctx, record, kNow));
  return record;
}

TEST(ProfileGeneration, ANewProfileWhoseCatalogueFailedKeepsItsProgress) {
  for (bool archiveLater : {true, false}) {
    SCOPED_TRACE(archiveLater ? "the archive is there at the next start" : "still no archive");
    DataWorld w;
    w.loadTexts();
    Table first = startUp(w);  // no shipped archive: nothing to unpack
    EXPECT_EQ(first["libraryVersion"], "initial");
    // This mark, not libraryVersion, tells the new profile from an old one: both can say
    // "initial", but only an unmarked one counts as first generation.
    EXPECT_EQ(first[zorpi::kCreatedWithLibraryField], zorpi::kShippedLibraryVersion);
    EXPECT_EQ(first["progress"]["unlockedStories"].size(), 43u);
    EXPECT_FALSE(zorpi::isFirstGenerationProfile(first));

    if (archiveLater) w.shipCatalogue();
    Table second = startUp(w);
    // "initial" makes the second start try the unpacking again, and the version moves on only if
    // the archive is there.
    EXPECT_EQ(second["libraryVersion"], archiveLater ? "v2010" : "initial");
    EXPECT_EQ(second["progress"]["level"], 15);
    EXPECT_EQ(second["progress"]["unlockedStories"], first["progress"]["unlockedStories"]);
    EXPECT_EQ(w.state.zorpiLibrary.is_object(), archiveLater);
    EXPECT_EQ(zorpi::loadTable(*w.ctx, "profiles"), second);
  }
}

// Two separate questions. Unpacking goes by libraryVersion alone, whereas first generation also
// needs the mark to be absent: "initial" with the mark is unpacked again but is not first
// generation.
TEST(ProfileGeneration, WhoCountsAsFirstGeneration) {
  struct Case {
    Table record;
    bool firstGeneration, unpack;
  };
  const std::string mark = zorpi::kCreatedWithLibraryField;
  for (const Case& c : {
           Case{Table::object(), true, true},  // an old record without a version
           Case{{{"libraryVersion", "initial"}}, true, true},
           Case{{{"libraryVersion", "v2002"}}, true, true},
           Case{{{"libraryVersion", "v2010"}}, false, false},
           Case{{{"libraryVersion", "v2011"}}, false, false},
           Case{{{"libraryVersion", "initial"}, {mark, "v2010"}}, false, true},
           Case{{{mark, "v2010"}}, false, true},
           Case{{{"libraryVersion", "v2010"}, {mark, "v2010"}}, false, false},
       }) {
    auto start = zorpi::beginProfile(c.record);
    EXPECT_EQ(zorpi::isFirstGenerationProfile(c.record), c.firstGeneration) << c.record.dump();
    EXPECT_EQ(start.unpack, c.unpack) << c.record.dump();
    // None of the records above has "progress", so where it appears beginProfile added it, and it
    // does so just for the first generation.
    EXPECT_EQ(start.record.contains("progress"), c.firstGeneration) << c.record.dump();
  }
  // No file at all: a new record of this version.
  auto fresh = zorpi::beginProfile(std::nullopt);
  EXPECT_TRUE(fresh.unpack);
  // A fresh record carries the mark from the outset, so a failed unpacking cannot make it look old
  // later.
  EXPECT_EQ(fresh.record[mark], zorpi::kShippedLibraryVersion);
}

}  // namespace
