// Which stories the Spring offers, the surprises it deals and what its cards
// say, as plain data.
#include "menu/deck_model.hpp"

#include <gtest/gtest.h>

#include "engine/io/log.hpp"
#include "services/random_source.hpp"

namespace {

using engine::Table;
using zorpi::CardPlan;
using zorpi::DeckInput;
using zorpi::RandomSource;

// Gives planDeck small hand-made records and compares the cards it returns, then tests the
// surprise, text and counting functions by themselves. Chance enters through RandomSource, whose
// next draws a test can force, so the cases with surprises depend on how many draws the code takes
// and in what order. DeckInput holds pointers to the records and the Book, so these must outlive
// the call to planDeck.
constexpr int64_t kNow = 1767225600;

// Every text names its story and variant, so a text taken from the wrong one would show in a
// comparison.
Table record(const std::string& id, std::vector<std::string> variants) {
  Table r{{"id", id},
          {"zorpiLang", Table::object()},
          {"zorpiTitle", Table::object()},
          {"zorpiDescription", Table::object()}};
  for (auto& v : variants) {
    r["zorpiLang"][v] = "audio" + id + "_" + v + ".mp3";
    r["zorpiTitle"][v] = "title " + id + " " + v;
    r["zorpiDescription"][v] = "about " + id + " " + v;
  }
  return r;
}

// Keeps the deck's order, so the tests that use it check the order of the cards as well.
std::vector<std::string> ids(const std::vector<CardPlan>& deck) {
  std::vector<std::string> out;
  for (auto& c : deck) out.push_back(c.storyId);
  return out;
}

class DeckModel : public ::testing::Test {
 protected:
  // The silencing is global to the engine, so TearDown has to lift it for the tests that follow.
  void SetUp() override { engine::setLogSilenced(true); }
  void TearDown() override { engine::setLogSilenced(false); }
};

TEST_F(DeckModel, WhichStoriesBecomeCards) {
  Table es = record("0015", {"es-es", "es-lat"}), both = record("0021", {"es-es", "en-uk"});
  // A story comes back only when its end is past: kNow - 1 offers it again, kNow itself does not.
  // The values 0 and 1 are also below kNow but are marks, not times, so those stories stay out, as
  // does an entry with no end at all.
  struct Case {
    std::string what;
    Table book;
    std::string interfaceLang;
    std::vector<std::string> cards;
  };
  Table none = Table::object();
  for (const Case& c : {
           Case{"no Book entry", none, "es", {"0015", "0021"}},
           Case{"rented, still running", {{"0015", {{"expiryTime", kNow + 5}}}}, "es", {"0021"}},
           Case{"rented, ends this very second", {{"0015", {{"expiryTime", kNow}}}}, "es", {"0021"}},
           Case{"rented, run out", {{"0015", {{"expiryTime", kNow - 1}}}}, "es", {"0015", "0021"}},
           Case{"permanent", {{"0021", {{"expiryTime", 0}}}}, "es", {"0015"}},
           Case{"film star", {{"0021", {{"expiryTime", 1}}}}, "es", {"0015"}},
           Case{"an entry without an end", {{"0021", {{"status", "active"}}}}, "es", {"0015"}},
           Case{"Spanish-only story, English interface", none, "en", {"0021"}},
       }) {
    DeckInput in;
    in.stories = {{"0015", &es}, {"0021", &both}};
    in.activeStories = &c.book;
    in.now = kNow;
    in.interfaceLang = c.interfaceLang;
    // Story 0015 has Spanish variants only, so the English interface leaves it out, while 0021
    // also has en-uk.
    in.zorpiLang = c.interfaceLang == "en" ? "en-uk" : "es-es";
    RandomSource random(7);
    EXPECT_EQ(ids(zorpi::planDeck(in, random)), c.cards) << c.what;
  }
}

TEST_F(DeckModel, AStoryWithoutItsRecordGetsNoCard) {
  Table es = record("0015", {"es-es"});
  DeckInput in;
  // The null pointer stands for a story whose record could not be had; it is passed over and the
  // rest of the deck is still planned.
  in.stories = {{"0015", &es}, {"0099", nullptr}};
  RandomSource random(3);
  EXPECT_EQ(ids(zorpi::planDeck(in, random)), (std::vector<std::string>{"0015"}));
}

TEST_F(DeckModel, ACardsCoverFollowsTheVariantsLanguage) {
  // The record has neither es-lat nor en-us, the variants asked for below. A card is made all the
  // same, and its cover goes by language: low-01 for Spanish, low-en-01 for English.
  Table both = record("0021", {"es-es", "en-uk"});
  for (auto [variant, interfaceLang, picture] :
       {std::tuple{"es-lat", "es", "img0021/low-01.jpg"}, std::tuple{"en-us", "en", "img0021/low-en-01.jpg"}}) {
    DeckInput in;
    in.stories = {{"0021", &both}};
    in.zorpiLang = variant;
    in.interfaceLang = interfaceLang;
    RandomSource random(3);
    auto deck = zorpi::planDeck(in, random);
    ASSERT_EQ(deck.size(), 1u);
    EXPECT_EQ(deck[0].picture, picture);
    EXPECT_EQ(deck[0].pictureDir, engine::BaseDir::Documents);
    EXPECT_EQ(deck[0].titles, both["zorpiTitle"]);
  }
}

// Surprise cards only once more than two stories were started, and never two
// in a row, whatever the draws say.
TEST_F(DeckModel, SurpriseCardsAfterTwoStartsNeverAdjacent) {
  // All records are made before any address is taken, since a growing vector moves its elements
  // and would leave the pointers in DeckInput dangling.
  std::vector<Table> records;
  for (int i = 0; i < 30; ++i) records.push_back(record("00" + std::to_string(10 + i), {"es-es"}));
  // 2 and 3 stand on either side of the limit.
  for (int started : {0, 2, 3, 20}) {
    DeckInput in;
    for (auto& r : records) in.stories.emplace_back(r["id"].get<std::string>(), &r);
    in.startedStories = started;
    RandomSource random(11);
    // Every roll for a surprise card comes out below 0.1.
    for (int i = 0; i < 400; ++i) random.force(0.05);
    auto deck = zorpi::planDeck(in, random);
    int surprises = 0;
    for (size_t i = 0; i < deck.size(); ++i) {
      if (!deck[i].isSurpriseCard()) continue;
      ++surprises;
      // The test for i == 0 comes first, so i - 1 cannot wrap around.
      ASSERT_TRUE(i == 0 || !deck[i - 1].isSurpriseCard()) << "two in a row at " << i << ", " << started << " started";
      EXPECT_EQ(deck[i].pictureDir, engine::BaseDir::Resource);
    }
    // Even when every roll succeeds there is one surprise card to each of the 30 stories, so 60
    // cards in all.
    EXPECT_EQ(surprises, started > 2 ? 30 : 0) << started << " started";
  }
}

TEST_F(DeckModel, TheThreeSurpriseCards) {
  Table story = record("0015", {"es-es"});
  struct Case {
    double pick;
    std::string picture, titleEs, titleEn;
  };
  for (const Case& c : {Case{0.1, "surprise-box3.jpg", "¡Sorpresa!", "Surprise!"},
                        Case{0.5, "surprise-fantasy3.jpg", "Fantasía", "Fantasy"},
                        Case{0.9, "surprise-magic-ink3.jpg", "Tinta Mágica", "Magic Ink"}}) {
    DeckInput in;
    in.stories = {{"0015", &story}};
    // Three is the lowest count that lets a surprise card in.
    in.startedStories = 3;
    RandomSource random(5);
    // The story card's surprise (three draws), the roll, the kind, then that card's surprise.
    random.force({0.5, 0.5, 0.9, 0.0, c.pick, 0.5, 0.5, 0.5, 0.5});
    auto deck = zorpi::planDeck(in, random);
    ASSERT_EQ(deck.size(), 2u);
    const CardPlan& s = deck[1];
    EXPECT_EQ(s.storyId, "special");
    EXPECT_EQ(s.picture, c.picture);
    // The titles are filled in for all five variants, two Spanish and three English, whichever the
    // player uses.
    for (const char* v : {"es-es", "es-lat"}) EXPECT_EQ(s.titles[v], c.titleEs);
    for (const char* v : {"en-us", "en-us-b", "en-uk"}) EXPECT_EQ(s.titles[v], c.titleEn);
    EXPECT_NE(s.surprise.surpriseType, "none");
  }
}

TEST(DeckSurprise, WhatASurpriseGives) {
  // The first two draws set the small amounts of a story card, fantasy 1 to 25 and magic ink 1 to
  // 10; a draw of 0.5 gives 13 and 6. For "special" the third draw picks the type and a fourth the
  // amount, whereas "fantasy" and "magicInk" need no pick and use the third for the amount: 0.5
  // between 200 and 500 gives 350.
  struct Case {
    std::string kind;
    std::vector<double> draws;
    int stages;
    std::string type;
    int fantasy, magicInk;
  };
  for (const Case& c : {
           Case{"special", {0, 0, 0.2}, 0, "repeat", 100, 0},
           Case{"special", {0, 0, 0.5, 0.0}, 0, "fantasy", 200, 0},
           Case{"special", {0, 0, 0.5, 0.9999}, 0, "fantasy", 500, 0},
           Case{"special", {0, 0, 0.7, 0.0}, 0, "magicInk", 100, 30},
           Case{"special", {0, 0, 0.7, 0.9999}, 0, "magicInk", 100, 70},
           Case{"fantasy", {0, 0, 0.5}, 0, "fantasy", 350, 0},
           Case{"magicInk", {0, 0, 0.5}, 0, "magicInk", 100, 50},
           // A story card's small surprise: one time in five, once the tour is well advanced.
           Case{"normal", {0.0, 0.9999, 0.2}, 6, "normal", 1, 10},
           Case{"normal", {0.9999, 0.0, 0.19}, 7, "normal", 25, 1},
           Case{"normal", {0.5, 0.5, 0.21}, 6, "none", 13, 6},
           Case{"normal", {0.5, 0.5, 0.0}, 5, "none", 13, 6},
       }) {
    RandomSource random(1);
    for (double d : c.draws) random.force(d);
    auto s = zorpi::drawSurprise(c.kind, random, c.stages);
    EXPECT_EQ(s.surpriseType, c.type) << c.kind;
    EXPECT_EQ(s.extraStoryId, "");
    // The points matter only when there is a surprise, so rows of type "none" end here.
    if (c.type == "none") continue;
    EXPECT_EQ(s.fantasyPoints, c.fantasy) << c.kind;
    EXPECT_EQ(s.magicInkPoints, c.magicInk) << c.kind;
    // No forced value may be left, which fixes the number of draws; planDeck's tests count on it.
    EXPECT_EQ(random.forcedLeft(), 0u) << c.kind;
  }
}

TEST(DeckTexts, TheTitleFallsBackThroughTheVariants) {
  Table titles{{"es-lat", "Lat"}, {"en-uk", "UK"}, {"es", "Plain"}};
  Table descriptions{{"es-lat", "lat text"}, {"en-uk", "uk text"}};
  // The variant asked for comes first, then es-lat ahead of en-uk, even for en-us. The description
  // is taken from the key that gave the title and has no fallback of its own: a title found under
  // "es" has an empty description here, although es-lat has one. With no known key, both become
  // the error text.
  struct Case {
    Table titles;
    std::string zorpiLang, title, description;
  };
  for (const Case& c : {Case{titles, "en-uk", "UK", "uk text"}, Case{titles, "es-es", "Lat", "lat text"},
                        Case{titles, "en-us", "Lat", "lat text"}, Case{{{"es", "Plain"}}, "en-us", "Plain", ""},
                        Case{{{"en-us-b", "B"}}, "es-es", "B", ""},
                        Case{{{"fr", "Non"}}, "es-es", "incorrect config file", "incorrect config file"},
                        Case{Table::object(), "es-es", "incorrect config file", "incorrect config file"}}) {
    auto t = zorpi::cardTexts(c.titles, descriptions, c.zorpiLang);
    EXPECT_EQ(t.title, c.title) << c.zorpiLang << " " << c.titles.dump();
    EXPECT_EQ(t.description, c.description);
  }
}

TEST(DeckTexts, ProfileCounts) {
  // The stages are counted by the length of their list, here 2.
  Table profile{{"historyData",
                 {{"001",
                   {{"stats", {{"startedStories", {{"totalCount", 4}}}}},
                    {"tutorials", {{"welcomeTour", {{"stages", {"stage1", "stage2"}}}}}}}}}}};
  EXPECT_EQ(zorpi::startedStoryCount(profile), 4);
  EXPECT_EQ(zorpi::welcomeStagesDone(profile), 2);
  // A new profile lacks the whole path, and an empty one may be an array; both count as 0 rather
  // than fail.
  EXPECT_EQ(zorpi::startedStoryCount(Table::object()), 0);
  EXPECT_EQ(zorpi::welcomeStagesDone(Table::array()), 0);
  EXPECT_EQ(zorpi::surpriseMessageKey("repeat"), "surpriseRepeat");
  EXPECT_EQ(zorpi::surpriseMessageKey("magicInk"), "surpriseMagicInk");
}

}  // namespace
