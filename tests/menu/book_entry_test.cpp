// What a write into the Great Book stores.
#include "menu/book_entry.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Table;

// Writes entries into a profile at a fixed time and checks what is stored for each kind of write.
// An expiryTime of 0 marks a permanent story and 1 a film-star one; a rental gets the present time
// plus 80000. A later write keeps the first firstTime, and 0 outlasts every other write tried
// here, while 1 gives way to a rental.
constexpr int64_t kNow = 1767225600;

TEST(BookEntry, WhatAWriteStores) {
  struct Case {
    std::string what, action;
    Table before;  // the story's entry before the write, null for none
    int64_t expiry, firstTime;
  };
  for (const Case& c : {
           Case{"a rental from the Spring", "tempWrite", nullptr, kNow + 80000, kNow},
           Case{"a film-star story", "makePersonalizable", nullptr, 1, kNow},
           Case{"a permanent story", "permanentWrite", nullptr, 0, kNow},
           Case{"a rental again after its end",
                "tempWrite",
                {{"expiryTime", kNow - 50}, {"firstTime", 1700000000}, {"status", "expired"}},
                kNow + 80000,
                1700000000},
           Case{"a permanent story stays permanent", "tempWrite", {{"expiryTime", 0}, {"firstTime", 5}}, 0, 5},
           Case{"a permanent story made a film star", "makePersonalizable", {{"expiryTime", 0}}, 0, kNow},
           Case{"a film-star story written again", "tempWrite", {{"expiryTime", 1}, {"firstTime", 9}}, kNow + 80000, 9},
       }) {
    // The old lastTime of 3 shows that a write also moves the profile's own clock to kNow.
    Table profile{{"activeStories", Table::object()}, {"security", {{"lastTime", 3}}}};
    if (!c.before.is_null()) profile["activeStories"]["0015"] = c.before;
    ASSERT_TRUE(zorpi::writeBookEntry(profile, "0015", c.action, kNow)) << c.what;
    const Table& e = profile["activeStories"]["0015"];
    EXPECT_EQ(e["expiryTime"], c.expiry) << c.what;
    EXPECT_EQ(e["firstTime"], c.firstTime) << c.what;
    EXPECT_EQ(e["osTime"], kNow) << c.what;
    EXPECT_EQ(e["status"], "active") << c.what;
    EXPECT_EQ(profile["security"]["lastTime"], kNow) << c.what;
  }
}

TEST(BookEntry, ASurpriseCardStoresNothing) {
  Table profile{{"activeStories", Table::object()}, {"security", {{"lastTime", 3}}}};
  Table before = profile;
  EXPECT_FALSE(zorpi::writeBookEntry(profile, "special", "tempWrite", kNow));
  // Comparing whole profiles also proves that lastTime was left at 3.
  EXPECT_EQ(profile, before);
}

TEST(BookEntry, AProfileWithoutABookGetsOne) {
  // There is no "security" member either, so the write has to create it, and to turn the empty
  // array into a map keyed by story id.
  Table profile = Table::object();
  profile["activeStories"] = Table::array();  // as an encoder that cannot tell an empty map writes it
  ASSERT_TRUE(zorpi::writeBookEntry(profile, "0021", "tempWrite", kNow));
  EXPECT_EQ(profile["activeStories"]["0021"]["expiryTime"], kNow + 80000);
  EXPECT_EQ(profile["security"]["lastTime"], kNow);
}

}  // namespace
