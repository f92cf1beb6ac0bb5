// A catalogue may map a story id to a record of another name: any plain name
// is kept and its record is read; ids stay four digits.
#include <gtest/gtest.h>

#include "tests/support/data_fixture.hpp"
#include "services/story_record.hpp"

using namespace datatest;

namespace {

// Sanitizing drops a bad pair and keeps the rest of the list, so one mixed table can test every
// row at once.
TEST(CatalogueNames, PlainRecordNamesAreKept) {
  struct Case {
    std::string id;
    Table base;
    bool kept;
  };
  // Each row holds an id, a record name and whether the pair survives. "cuento-16_b" passes with
  // its hyphen and underscore, while a dot, slash, space, accented letter, empty string or the
  // number 23 drops the pair. The last three rows have acceptable names but ids that are not
  // exactly four digits.
  const Case cases[] = {
      {"0015", "0015", true},      {"0016", "cuento-16_b", true}, {"0017", "TheFleaCircus", true},
      {"0018", "0018", true},      {"0019", "../0019", false},    {"0020", "a.conf", false},
      {"0021", "sub/0021", false}, {"0022", "", false},           {"0023", 23, false},
      {"0024", "ñandú", false},    {"0025", "a b", false},        {"abcd", "0015", false},
      {"015", "0015", false},      {"00150", "00150", false},
  };
  Table files = Table::object();
  for (auto& c : cases) files[c.id] = c.base;
  Table list = zorpi::sanitizeStoriesList(Table{{"storiesFiles", files}, {"zorpiFlags", {{"es-es", "es.png"}}}});
  for (auto& c : cases) {
    EXPECT_EQ(list["storiesFiles"].contains(c.id), c.kept) << c.id << " -> " << c.base.dump();
    if (c.kept) {
      EXPECT_EQ(list["storiesFiles"][c.id], c.base);
    }
  }
  EXPECT_EQ(list["zorpiFlags"], (Table{{"es-es", "es.png"}}));
}

TEST(CatalogueNames, AStoryUnderAnotherRecordNameIsReadThroughTheCatalogue) {
  DataWorld w;
  Table record{{"id", "0342"}, {"zorpiImages", {"01.jpg"}}};
  ASSERT_TRUE(zorpi::saveTable(*w.ctx, record, "circo-pulgas.conf"));
  // The table name is "zorpiLibrary-" plus the version, which is how the lookup with "v2099" below
  // finds it.
  ASSERT_TRUE(zorpi::saveTable(
      *w.ctx, Table{{"storiesList", {{"storiesFiles", {{"0342", "circo-pulgas"}}}, {"zorpiFlags", Table::object()}}}},
      "zorpiLibrary-v2099"));
  auto list = zorpi::getZorpiLibrary(*w.ctx, "storiesList", "v2099");
  ASSERT_TRUE(list);
  ASSERT_EQ((*list)["storiesFiles"]["0342"], "circo-pulgas");
  EXPECT_EQ(zorpi::storyRecordFileName("circo-pulgas"), "circo-pulgas.conf");
  EXPECT_EQ(zorpi::loadStoryRecord(*w.ctx, (*list)["storiesFiles"]["0342"].get<std::string>()), record);
  // The loader gets the raw name as well, because it must refuse such names itself and not count
  // on a list that was sanitized earlier.
  for (const char* unsafe : {"../circo-pulgas", "circo.pulgas", "", "/etc/passwd"}) {
    EXPECT_EQ(zorpi::storyRecordFileName(unsafe), "") << unsafe;
    EXPECT_FALSE(zorpi::loadStoryRecord(*w.ctx, unsafe)) << unsafe;
  }
}

}  // namespace
