// Scene lines and the page pictures drawn from them.
#include <gtest/gtest.h>

#include <set>

#include "engine/data/crypto.hpp"
#include "tools/assetgen/art.hpp"
#include "tools/assetgen/page_scene.hpp"

namespace {

using assetgen::Figure;
using assetgen::Place;
using assetgen::TimeOfDay;

// Checks the reading of scene lines by its results and error texts, and the drawing by the
// pictures it gives. Pictures are compared through a hash of their 8-bit pixels, so equal means
// equal in every byte, while a single differing pixel is enough to make two of them distinct.
// Scenes reach the drawing functions through the real parser, so a line that no longer reads fails
// the picture tests too. The transparency and cover tests also look at single pixels, where the
// position on the page matters.
std::string fingerprint(const assetgen::Canvas& c) {
  const auto px = c.rgba8();
  return engine::sha1Hex(std::string_view(reinterpret_cast<const char*>(px.data()), px.size()));
}

// A line that does not parse fails the test, yet the caller gets a default scene and goes on, so
// one bad word does not hide the rest of a loop.
assetgen::PageScene scene(const std::string& line) {
  std::string error;
  auto s = assetgen::parsePageScene(line, error);
  EXPECT_TRUE(s) << line << ": " << error;
  return s.value_or(assetgen::PageScene{});
}

TEST(SceneLine, ReadsPlaceTimeAndFigures) {
  // Spaces around the words do not matter, but an empty figure, as after a trailing comma, is
  // refused. The error is compared only where no scene is expected.
  struct Case {
    const char* line;
    std::optional<assetgen::PageScene> scene;
    const char* error;  // part of the reason
  } cases[] = {
      {"sky, night: star, moon, owl",
       assetgen::PageScene{Place::sky, TimeOfDay::night, {Figure::star, Figure::moon, Figure::owl}}, ""},
      {"  bedroom ,dusk:teddy ", assetgen::PageScene{Place::bedroom, TimeOfDay::dusk, {Figure::teddy}}, ""},
      {"attic, day: cat", std::nullopt, "unknown place"},
      {"sky, noon: cat", std::nullopt, "unknown time"},
      {"sky, day: unicorn", std::nullopt, "unknown figure"},
      {"sky, day: cat, dog, fox, owl", std::nullopt, "more than 3"},
      {"sky, day:", std::nullopt, "missing"},
      {"sky, day: cat,", std::nullopt, "missing"},
      {"sky day cat", std::nullopt, "is not"},
      {"", std::nullopt, "is not"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto got = assetgen::parsePageScene(c.line, error);
    EXPECT_EQ(got, c.scene) << c.line;
    if (!c.scene) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
    }
  }
}

TEST(SceneLine, EveryWordReadsBackInItsCanonicalSpelling) {
  // The sizes are fixed numbers, so a new word has to be counted here. The 21 x 3 place and time
  // pairs and the 42 figures make 105 lines read and written back.
  EXPECT_EQ(assetgen::placeWords().size(), 21u);
  EXPECT_EQ(assetgen::timeWords().size(), 3u);
  EXPECT_EQ(assetgen::figureWords().size(), 42u);
  for (auto place : assetgen::placeWords())
    for (auto time : assetgen::timeWords()) {
      const std::string line = std::string(place) + ", " + std::string(time) + ": ball";
      EXPECT_EQ(assetgen::sceneLine(scene(line)), line);
    }
  for (auto figure : assetgen::figureWords()) {
    const std::string line = "park, day: " + std::string(figure);
    EXPECT_EQ(assetgen::sceneLine(scene(line)), line);
  }
}

// Each word of the vocabularies shows: no two places, times or figures give
// the same picture.
TEST(StoryPage, EveryPlaceTimeAndFigureIsDrawn) {
  // Story, page, size and the rest of the line stay the same within a call, so the word alone can
  // alter the picture. insert() reports false for a hash already in the set; each call starts with
  // an empty set, so words are compared within their own vocabulary.
  auto distinct = [](const std::vector<std::string_view>& words, auto lineOf) {
    std::set<std::string> seen;
    for (auto word : words) {
      const auto picture = assetgen::drawStoryPage("0015", 2, scene(lineOf(std::string(word))), 160, 110);
      EXPECT_TRUE(seen.insert(fingerprint(picture)).second) << word << " looks like another word";
    }
  };
  distinct(assetgen::placeWords(), [](const std::string& w) { return w + ", day: child"; });
  distinct(assetgen::timeWords(), [](const std::string& w) { return "meadow, " + w + ": child"; });
  distinct(assetgen::figureWords(), [](const std::string& w) { return "meadow, day: " + w; });
}

TEST(StoryPage, SameStoryPageAndSceneGiveTheSamePicture) {
  const auto line = scene("forest, dusk: fox, owl, rabbit");
  const std::string once = fingerprint(assetgen::drawStoryPage("0342", 3, line, 200, 138));
  EXPECT_EQ(fingerprint(assetgen::drawStoryPage("0342", 3, line, 200, 138)), once);
  // Changing only the page, then only the story id, must change the picture under the same scene.
  EXPECT_NE(fingerprint(assetgen::drawStoryPage("0342", 4, line, 200, 138)), once);
  EXPECT_NE(fingerprint(assetgen::drawStoryPage("0343", 3, line, 200, 138)), once);
}

TEST(StoryPage, AClearSkyLetsTheBackgroundThroughAndNothingElse) {
  struct Case {
    const char* line;
    bool clear;
    bool clearAtTheTop;  // indoors the sky shows only through the window
  } cases[] = {{"meadow, day: girl", false, false},
               {"meadow, day: girl", true, true},
               {"bedroom, night: boy, bed", true, false}};
  for (const auto& c : cases) {
    const auto page = assetgen::drawStoryPage("0189", 1, scene(c.line), 160, 110, c.clear);
    int clearTop = 0, clearBottom = 0, clear = 0;
    for (int x = 0; x < page.width(); ++x) {
      // Each comparison adds 0 or 1, so these count pixels with alpha below one half, in the rows
      // one in from the top and bottom edges: 1 and 108 of 110.
      clearTop += page.at(x, 1).a < 0.5f;
      clearBottom += page.at(x, page.height() - 2).a < 0.5f;
    }
    // The whole page is counted too, because the bedroom has clear pixels though its top row has
    // none.
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) clear += page.at(x, y).a < 0.5f;
    EXPECT_EQ(clear > 0, c.clear) << c.line;
    EXPECT_EQ(clearTop > 0, c.clearAtTheTop) << c.line;
    EXPECT_EQ(clearBottom, 0) << c.line << ": the ground stays opaque";
  }
}

TEST(StoryCover, IsTheFirstPageWithItsBand) {
  const auto first = scene("sky, night: star, moon");
  const auto cover = assetgen::drawStoryCover("0015", first, 390, 276);
  EXPECT_EQ(cover.width(), 390);
  EXPECT_EQ(cover.height(), 276);
  EXPECT_EQ(fingerprint(assetgen::drawStoryCover("0015", first, 390, 276)), fingerprint(cover));
  // Above the band the cover is the page itself.
  const auto page = assetgen::drawStoryPage("0015", 1, first, 390, 276);
  // Thirty samples along row 40, from x = 0 to x = 377.
  for (int x = 0; x < 390; x += 13) {
    const auto a = cover.at(x, 40), b = page.at(x, 40);
    EXPECT_FLOAT_EQ(a.r, b.r);
    EXPECT_FLOAT_EQ(a.g, b.g);
  }
}

}  // namespace
