/*
 * Checks the helpers that work on JSON tables, and the rule for story ids. The ordered walk is
 * tested through a callback that records keys, changes entries or stops the walk, and the table is
 * then inspected for traces left behind. Cloning and shuffling are judged by what happens to the
 * values: a copy must not share them, and a shuffle must keep them all.
 */
#include "services/table_ops.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/data/json.hpp"
#include "services/random_source.hpp"

using engine::Table;

namespace {

// Returns the keys in the order orderedPairs() visits them. The callback's true means "go on", so
// the walk runs to its end.
std::vector<std::string> walk(Table& t) {
  std::vector<std::string> seen;
  zorpi::orderedPairs(t, [&](const std::string& k, Table&) {
    seen.push_back(k);
    return true;
  });
  return seen;
}

}  // namespace

TEST(OrderedPairs, AscendingFirstTimeAndNothingWrittenIntoTheTable) {
  Table book{{"0030", {{"firstTime", 30}}}, {"0010", {{"firstTime", 10}}}, {"0020", {{"firstTime", 20}}}};
  const Table before = book;
  EXPECT_EQ(walk(book), (std::vector<std::string>{"0010", "0020", "0030"}));
  EXPECT_EQ(book, before);
  EXPECT_FALSE(book.contains("__orderedIndex"));
}

// Only a, b and c carry a numeric firstTime. In d it is absent, in e it is the text "20", and f is
// a bare number with no members at all.
TEST(OrderedPairs, TiesAreEachVisitedOnceAndUntimedEntriesSkipped) {
  Table book{{"a", {{"firstTime", 20}}}, {"b", {{"firstTime", 10}}},   {"c", {{"firstTime", 20}}},
             {"d", {{"osTime", 5}}},     {"e", {{"firstTime", "20"}}}, {"f", 7}};
  auto seen = walk(book);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "b");
  // The order of a and c, both at 20, is left open, so they are sorted before the comparison; only
  // b, at 10, has a fixed place.
  std::vector<std::string> tied(seen.begin() + 1, seen.end());
  std::sort(tied.begin(), tied.end());
  EXPECT_EQ(tied, (std::vector<std::string>{"a", "c"}));
}

TEST(OrderedPairs, EmptyOrUnorderedTablesEndAtOnce) {
  // The loop variable is a copy because walk() takes a non-const reference, which the elements of
  // an initializer list cannot give.
  for (Table t : {Table::object(), Table{{"x", {{"status", "active"}}}}, Table::array(), Table(3)})
    EXPECT_TRUE(walk(t).empty());
}

TEST(OrderedPairs, AWalkCanStopEarlyAndChangeEntries) {
  Table book{{"0002", {{"firstTime", 2}}}, {"0001", {{"firstTime", 1}}}, {"0003", {{"firstTime", 3}}}};
  std::vector<std::string> seen;
  zorpi::orderedPairs(book, [&](const std::string& k, Table& entry) {
    seen.push_back(k);
    entry["status"] = "expired";
    // False after the second key ends the walk: the size is 1 on the first call and 2 on the
    // second. The entry is changed before that answer, so 0002 is marked and 0003 is never
    // reached.
    return seen.size() < 2;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"0001", "0002"}));
  EXPECT_EQ(book["0001"]["status"], "expired");
  EXPECT_FALSE(book["0003"].contains("status"));
  EXPECT_FALSE(book.contains("__orderedIndex"));
}

TEST(ClonTable, CopiesAreIndependent) {
  Table stages{"stage1", "stage2"};
  Table holder{{"first", stages}, {"second", stages}};
  Table copy = zorpi::clonTable(holder);
  // Both members were built from the same list, so a copy that shared it would show the new
  // element under "second" or in the source.
  copy["first"].push_back("stage3");
  EXPECT_EQ(copy["second"].size(), 2u);
  EXPECT_EQ(holder["first"].size(), 2u);
  EXPECT_EQ(zorpi::clonTable(Table(5)), Table(5));
  EXPECT_EQ(zorpi::clonTable(Table("text")), Table("text"));
}

TEST(ShuffleTable, KeepsTheValuesAndMovesThem) {
  zorpi::RandomSource random(7);
  Table list = Table::array();
  for (int i = 1; i <= 20; ++i) list.push_back(i);
  Table& same = zorpi::shuffleTable(list, random);
  EXPECT_EQ(&same, &list);
  std::vector<int> values = list.get<std::vector<int>>();
  std::vector<int> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(20);
  for (int i = 0; i < 20; ++i) expected[size_t(i)] = i + 1;
  EXPECT_EQ(sorted, expected);
  // Sorting proved that no value was lost; this proves that the order changed.
  EXPECT_NE(values, expected);

  // An object is shuffled too: its size stays, and the values still add up to 1 + 2 + 3.
  Table map{{"a", 1}, {"b", 2}, {"c", 3}};
  zorpi::shuffleTable(map, random);
  EXPECT_EQ(map.size(), 3u);
  int sum = 0;
  for (auto& [k, v] : map.items()) sum += v.get<int>();
  EXPECT_EQ(sum, 6);
}

TEST(StoryIds, OnlyFourDigitsNameFiles) {
  // Length and content both count: "015" and "00015" have the wrong number of digits, while "00a5"
  // and "15.0" have four characters that are not all digits. Ids name files, so "../x" and "0015/"
  // must fail as well.
  const std::map<std::string, bool> cases{{"0015", true},   {"9999", true},  {"015", false}, {"00015", false},
                                          {"../x", false},  {"00a5", false}, {"", false},    {"15.0", false},
                                          {"0015/", false}, {" 015", false}};
  for (auto& [id, ok] : cases) EXPECT_EQ(zorpi::isStoryId(id), ok) << "\"" << id << "\"";
}
