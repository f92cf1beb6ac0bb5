// Saving one page's placement in a story whose page list was stored as a JSON
// list keeps every other page of it.
#include <gtest/gtest.h>

#include "services/character_records.hpp"

using engine::Table;
using zorpi::AvatarPlacement;

namespace {

Table placed(double x) { return AvatarPlacement{x, 2 * x, 1, 1, 0}.toTable(); }

TEST(PlacementList, SavingOnePageKeepsTheOthers) {
  // Page n of the list is at position n - 1: pages 1 (no character), 2 and 4
  // (placed), 3 (a hole in the list).
  const Table list = Table::array({Table::object(), placed(10), nullptr, placed(40)});
  struct Case {
    int page;
    std::optional<AvatarPlacement> placement;
  };
  for (const Case& c : {Case{2, AvatarPlacement{99, 98, 2, 2, 45}}, Case{1, AvatarPlacement{7, 8, 1, 1, 0}},
                        Case{3, std::nullopt}, Case{6, AvatarPlacement{60, 61, 1, 1, 0}}}) {
    Table custom = {{"0342", list}, {"0015", Table::array({placed(1)})}};
    zorpi::setPlacement(custom, "0342", c.page, c.placement);
    SCOPED_TRACE(c.page);
    // The page saved reads back as saved.
    auto saved = zorpi::placementFor(custom, "0342", c.page);
    ASSERT_EQ(saved.has_value(), c.placement.has_value());
    if (c.placement) {
      EXPECT_EQ(saved->toTable(), c.placement->toTable());
    }
    // Every other page of the list reads as before.
    for (int page = 1; page <= 4; ++page) {
      if (page == c.page) continue;
      auto before = zorpi::placementFor(Table{{"0342", list}}, "0342", page);
      auto after = zorpi::placementFor(custom, "0342", page);
      ASSERT_EQ(after.has_value(), before.has_value()) << "page " << page;
      if (before) {
        EXPECT_EQ(after->toTable(), before->toTable()) << "page " << page;
      }
    }
    // The page with no character keeps its empty record; the hole stays absent.
    if (c.page != 1) {
      EXPECT_EQ(custom["0342"]["1"], Table::object());
    }
    if (c.page != 3) {
      EXPECT_FALSE(custom["0342"].contains("3"));
    }
    // Another story is left as it was, list form included.
    EXPECT_EQ(custom["0015"], Table::array({placed(1)}));
  }
}

}  // namespace
