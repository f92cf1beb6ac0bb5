// A page list that goes down: the page at the drop has no cue range, the
// page after it keeps its own, and the authoring check names the drop.
#include <gtest/gtest.h>

#include "app/authoring.hpp"
#include "tests/support/data_fixture.hpp"
#include "services/story_record.hpp"

using namespace datatest;

namespace {

TEST(CueDrop, ThePageAtTheDropHasNoRange) {
  std::string error;
  auto record = zorpi::readRecordSource(kRecordsDir, "0342", error);
  ASSERT_TRUE(record) << error;
  const Table& british = (*record)["zorpiPageEndLine"]["en-uk"];  // ... 71, 86, 80, 111 ...
  struct Case {
    int page;
    std::optional<std::pair<int, int>> range;
  };
  for (const Case& c : {Case{8, {{63, 71}}}, Case{9, {{72, 86}}}, Case{10, std::nullopt}, Case{11, {{81, 111}}},
                        Case{12, {{112, 116}}}}) {
    auto r = zorpi::pageCues(british, c.page);
    ASSERT_EQ(r.has_value(), c.range.has_value()) << "page " << c.page;
    if (!r) continue;
    EXPECT_EQ(r->first, c.range->first) << "page " << c.page;
    EXPECT_EQ(r->last, c.range->second) << "page " << c.page;
    EXPECT_LE(r->first, r->last) << "page " << c.page;
  }
  // The same story's other variants never go down, so every page has a range.
  for (const char* variant : {"es-es", "en-us", "en-us-b"})
    for (int page = 1; page <= 15; ++page)
      EXPECT_TRUE(zorpi::pageCues((*record)["zorpiPageEndLine"][variant], page)) << variant << " " << page;
}

TEST(CueDrop, TheAuthoringCheckNamesEachDropOfANarratedVariant) {
  const Table pictures = Table::array({"01.jpg", "02.jpg", "03.jpg", "04.jpg"});
  struct Case {
    Table list;
    bool narrated;
    std::vector<std::string> warnings;
  };
  const std::string drop = "Warning: end lines go down at page ";
  const std::string mismatch = "Warning: number of images and end lines do not match for story 0777 and language en-uk";
  for (const Case& c : {
           Case{{2, 5, 9, 9}, true, {}},  // level at the end: fine
           Case{{2, 9, 5, 12}, true, {drop + "3 for story 0777 and language en-uk"}},
           Case{{9, 2, 12, 3},
                true,
                {drop + "2 for story 0777 and language en-uk", drop + "4 for story 0777 and language en-uk"}},
           Case{{2, 9, 5}, true, {mismatch, drop + "3 for story 0777 and language en-uk"}},
           Case{{2, 9, 5, 12}, false, {}},  // not narrated: nothing reads it
       }) {
    Table record{{"id", "0777"}, {"zorpiImages", pictures}, {"zorpiPageEndLine", {{"en-uk", c.list}}}};
    record["zorpiLang"] = c.narrated ? Table{{"en-uk", "b.mp3"}} : Table::object();
    EXPECT_EQ(zorpi::pageListWarnings(record, "0777"), c.warnings) << c.list.dump();
  }
}

}  // namespace
