// A card that names no story opens nothing and writes nothing: the story
// opened before it is not opened again or counted as started once more.
#include <gtest/gtest.h>

#include <any>

#include "tests/ui/ui_fixture.hpp"

using engine::Table;
using uitest::UiWorld;

namespace {

// viewStory accepts a card only if its storyId property holds a std::string. A number, a C string,
// a missing property and a missing card all return false, and the state, the story, the profile
// and the scene requests stay as they were.
TEST(ViewStoryCard, ACardWithoutATextStoryIdOpensNothing) {
  struct Case {
    const char* what;
    std::optional<std::any> storyId;  // nothing: no card at all
    bool withCard;
  };
  // std::any goes by the exact type stored: "0171" kept as a const char* is not a std::string,
  // although the text itself names a story.
  for (const Case& c : {Case{"a number", std::any(171), true}, Case{"a C string", std::any("0171"), true},
                        Case{"no storyId", std::nullopt, true}, Case{"no card", std::nullopt, false}}) {
    SCOPED_TRACE(c.what);
    UiWorld w;
    w.rt->scenes.registerScene("loading", [] { return std::make_unique<engine::Scene>(); });
    w.state.storyId = "0022";  // the story opened before
    w.state.zorpiLang = "en-us";
    w.state.bookFocus = true;
    Table profiles = {{"settings", {{"uiLang", "auto"}}}};
    Table story = {{"zorpiLang", {{"en-uk", "0171-uk.mp3"}}}};
    engine::ObjectPtr card;
    if (c.withCard) {
      card = w.rt->display.newRect(nullptr, 0, 0, 300, 215);
      if (c.storyId) card->props["storyId"] = *c.storyId;
    }
    const size_t requests = w.rt->scenes.requests().size();

    EXPECT_FALSE(w.ui->avatars.viewStory(story, card, profiles));
    w.runFor(200);
    EXPECT_EQ(w.state.storyId, "0022");
    EXPECT_EQ(w.state.zorpiLang, "en-us");
    EXPECT_TRUE(w.state.bookFocus);
    EXPECT_FALSE(story.contains("lang"));
    EXPECT_FALSE(story.contains("loadingAction"));
    EXPECT_FALSE(profiles.contains("historyData"));
    // Nothing was saved beforehand, so a profile found here could only have been written by
    // viewStory.
    EXPECT_FALSE(w.ctx->files.exists("profiles", engine::BaseDir::Documents));
    EXPECT_EQ(w.rt->scenes.requests().size(), requests);
  }
}

// The card's 0171 takes the place of 0022, is listed as started in the stored profile, and the
// loading scene is requested. The story exists in en-uk only, so that is the language chosen
// although the state says en-us.
TEST(ViewStoryCard, ACardWithItsStoryIdOpensThatStory) {
  UiWorld w;
  w.rt->scenes.registerScene("loading", [] { return std::make_unique<engine::Scene>(); });
  w.state.storyId = "0022";
  w.state.zorpiLang = "en-us";
  Table profiles = {{"settings", {{"uiLang", "auto"}}}};
  Table story = {{"zorpiLang", {{"en-uk", "0171-uk.mp3"}}}};
  auto card = w.rt->display.newRect(nullptr, 0, 0, 300, 215);
  // Wrapped in std::string on purpose: the bare literal would be stored as a pointer and refused,
  // as in the test above.
  card->props["storyId"] = std::string("0171");
  EXPECT_TRUE(w.ui->avatars.viewStory(story, card, profiles));
  EXPECT_EQ(w.state.storyId, "0171");
  EXPECT_EQ(story["lang"], "en-uk");
  EXPECT_EQ(w.profile()["historyData"]["001"]["stats"]["startedStories"]["currentList"], Table::array({"0171"}));
  ASSERT_FALSE(w.rt->scenes.requests().empty());
  EXPECT_EQ(w.rt->scenes.requests().back().name, "loading");
}

}  // namespace
