/*
 * Checks how story records are read: which subtitle cues belong to a page, which fields and file
 * names a record yields, and whether the shipped records load after being written by the authoring
 * step. Cue ranges come from a list with the last cue of each page.
 */
#include "services/story_record.hpp"

#include <gtest/gtest.h>

#include "app/authoring.hpp"
#include "tests/support/data_fixture.hpp"

using namespace datatest;

// A page starts one after the previous page's last cue, so page 2 of this list runs from 2 + 1 = 3
// to 9. Page 9 would start at 41, beyond its end, and is held at 40.
TEST(StoryRecord, PagesToCues) {
  const Table e{2, 9, 12, 17, 22, 30, 36, 40, 40};
  struct Case {
    int page, first, last;
  };
  for (auto c : {Case{1, 1, 2}, Case{2, 3, 9}, Case{8, 37, 40}, Case{9, 40, 40}}) {
    auto r = zorpi::pageCues(e, c.page);
    ASSERT_TRUE(r) << c.page;
    EXPECT_EQ(r->first, c.first) << c.page;
    EXPECT_EQ(r->last, c.last) << c.page;
  }
  auto last = zorpi::pageCues(Table{2, 9, 14, 21, 29, 39, 47, 51, 52}, 9);
  EXPECT_EQ(last->first, 52);
  EXPECT_EQ(last->last, 52);
  auto one = zorpi::pageCues(Table{1, 4}, 1);
  EXPECT_EQ(one->first, 1);
  EXPECT_EQ(one->last, 1);
  // A list short of the page shows the previous page's last cue again.
  auto shortList = zorpi::pageCues(Table{2, 9}, 3);
  EXPECT_EQ(shortList->first, 9);
  EXPECT_EQ(shortList->last, 9);
  // One page past the list is still answered, but not one further on.
  EXPECT_FALSE(zorpi::pageCues(Table{2, 9}, 5));
  EXPECT_FALSE(zorpi::pageCues(Table{2}, 0));
  EXPECT_FALSE(zorpi::pageCues(Table("x"), 1));
}

TEST(StoryRecord, FieldsAndNames) {
  Table r{
      {"id", "0189"}, {"zorpiLang", {{"es-es", "audio0189__es_cas_qx__x.mp3"}}}, {"zorpiImages", {"01.png", "02.png"}}};
  EXPECT_EQ(zorpi::narratedVariants(r), std::vector<std::string>{"es-es"});
  EXPECT_TRUE(zorpi::narrates(r, "es-es"));
  EXPECT_FALSE(zorpi::narrates(r, "en-uk"));
  EXPECT_EQ(zorpi::pageCount(r), 2);
  EXPECT_FALSE(zorpi::needsBackground(r));
  r["needsBackground"] = "no";
  EXPECT_TRUE(zorpi::needsBackground(r));  // any value counts
  EXPECT_EQ(zorpi::subtitleFileFor("audio0189__es_cas_qx__x.mp3"), "audio0189__es_cas_qx__x.srt");
  EXPECT_EQ(zorpi::storyRecordFileName("0189"), "0189.conf");
  // An id that would leave the folder gives an empty name.
  EXPECT_EQ(zorpi::storyRecordFileName("../0189"), "");
}

TEST(StoryRecord, EveryShippedRecordIsSoundAndLoadsAfterAuthoring) {
  DataWorld w;
  for (auto& entry : fs::directory_iterator(kRecordsDir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json" || name == "catalogue.json") continue;
    std::string error;
    auto record = zorpi::readRecordSource(kRecordsDir, entry.path().stem().string(), error);
    ASSERT_TRUE(record) << error;
    auto problems = zorpi::recordProblems(*record);
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
  }
  auto tables = zorpi::savedTables(*w.ctx);
  zorpi::writeCatalogueAndRecords(tables, kRecordsDir, "v2011", [](const std::string&) {});
  auto record = zorpi::loadStoryRecord(*w.ctx, "0342");
  ASSERT_TRUE(record);
  EXPECT_EQ(zorpi::pageCount(*record), 15);
  EXPECT_FALSE(zorpi::loadStoryRecord(*w.ctx, "0133"));  // not listed, so not written
  // The id is matched as text, so its leading zero counts.
  EXPECT_FALSE(zorpi::loadStoryRecord(*w.ctx, "342"));
}
