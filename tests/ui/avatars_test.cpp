/*
 * Checks how saved characters become avatars, how the two kinds of avatar ring are laid out, and
 * what a tap on an avatar opens. Most tests store characters in a fresh UiWorld, build a ring from
 * the profile, and compare its children with positions worked out here by the same trigonometry.
 * Tests that follow a tap or a story start register LoadingScene under the target scene's name and
 * read back the parameters it was opened with. Child indices and profile ids count from 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/native/photo_picker.hpp"
#include "tests/support/runtime.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "ui/display_util.hpp"

using engine::Table;
using testsupport::writePng;
using uitest::UiWorld;

namespace {
// 4.135, the costume scale stored with each character; the rings show avatars at its inverse,
// about 0.242.
const double kDisfrazScale = 827.0 / 200;

// A profile with `n` characters, each with its captured picture in the documents directory.
Table storeCharacters(UiWorld& w, int n) {
  Table list = Table::array();
  for (int i = 1; i <= n; ++i) {
    std::string file = "zorpi42_char" + std::to_string(i) + ".png";
    // The capture is as large as the world's window in pixels, so its size follows the UiWorld it
    // is stored for.
    EXPECT_TRUE(
        writePng(w.ctx->pathFor(file, engine::BaseDir::Documents), w.rt->area.pixelWidth, w.rt->area.pixelHeight));
    // The costume number equals the character's place in the list, so character 2 wears
    // profile_d0002.png.
    list.push_back({{"imageFilename", file},
                    {"disfrazId", i},
                    {"imageWidth", 400},
                    {"imageHeight", 300},
                    {"imageScale", 1.2},
                    {"imageRotation", 10},
                    {"imageX", 500},
                    {"imageY", 400},
                    {"disfrazScale", kDisfrazScale},
                    {"deviceHeight", 827}});
  }
  // Replaces the stored list on a repeated call, and the table returned is read back from the
  // saved profile rather than the one built here.
  w.saveProfile(500, 180, {{"profiles", list}, {"settings", {{"uiLang", "auto"}}}});
  return w.profile();
}

// Stands in for the real target scenes. The parameters are static because the scene manager owns
// the scene object; they also outlive a world, so a value from an earlier case stays until another
// scene is created.
struct LoadingScene : engine::Scene {
  static inline nlohmann::ordered_json lastParams;
  void create(engine::SceneEvent& e) override { lastParams = e.params; }
};

// A story thumbnail of 300 by 215 units at scale 1.5, which makes 450 by 322.5 on screen. The ring
// tests rely on both the unscaled and the scaled size.
engine::ObjectPtr card(UiWorld& w, const std::string& storyId) {
  auto c = w.rt->display.newRect(nullptr, 0, 0, 300, 215);
  c->xScale = c->yScale = 1.5;
  c->props["storyId"] = storyId;
  return c;
}

// The story has no es-lat recording, so a player set to es-lat has to be given es-es.
std::shared_ptr<Table> storyRecord() {
  return std::make_shared<Table>(Table{{"zorpiLang", {{"es-es", "0171-es.mp3"}, {"en-uk", "0171-uk.mp3"}}}});
}
}  // namespace

TEST(Avatars, CostumeFileNames) {
  EXPECT_EQ(zorpi::buildDisfrazFilename(7, "base"), "profile_d0007.png");
  EXPECT_EQ(zorpi::buildDisfrazFilename(24, "mask"), "profilemask_d0024.png");
  EXPECT_EQ(zorpi::buildDisfrazFilename(1, "base"), "profile_d0001.png");
  // An unknown kind gives no name at all rather than a wrong one.
  EXPECT_FALSE(zorpi::buildDisfrazFilename(7, "thumb"));
}

TEST(Avatars, ACharacterIsDrawnWhereTheEditorShowedIt) {
  for (int pw : {1170, 2340}) {  // a window of twice the pixels draws the capture at half scale
    // Keeps the shape of the 1170 by 827 screen: 2340 pixels wide gives 1654 high.
    UiWorld w(pw, pw * 827 / 1170);
    storeCharacters(w, 2);
    auto g = w.ui->avatars.displayProfileAvatar(2);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->parent()) << "not inserted anywhere";
    ASSERT_EQ(g->numChildren(), 2);
    auto pic = std::static_pointer_cast<engine::ImageObject>(g->child(1));
    auto costume = std::static_pointer_cast<engine::ImageObject>(g->child(2));
    EXPECT_EQ(pic->file, "zorpi42_char2.png");
    EXPECT_EQ(pic->dir, engine::BaseDir::Documents);
    // The middle of the 1170 by 827 screen. The stored imageX of 500 and imageY of 400 are not
    // applied, because the capture already shows the picture as it was placed.
    EXPECT_DOUBLE_EQ(pic->x, 585);
    EXPECT_DOUBLE_EQ(pic->y, 413.5);
    // 1 for the 1170 pixel window and 0.5 for the 2340 one, so the capture covers the same width
    // in both.
    EXPECT_NEAR(pic->xScale, 1170.0 / pw, 1e-3);
    EXPECT_NEAR(pic->contentWidth() * pic->xScale, w.rt->area.screenWidth(), 1);
    EXPECT_EQ(costume->file, "profile_d0002.png");
    EXPECT_DOUBLE_EQ(costume->x, 585);
    EXPECT_DOUBLE_EQ(costume->xScale, kDisfrazScale);
    ASSERT_TRUE(g->mask);
    EXPECT_EQ(g->mask->file, "profilemask_d0002.png");
    // Mask and costume share position and scale; if one moved alone, the cut-out would no longer
    // fit the costume.
    EXPECT_DOUBLE_EQ(g->mask->x, 585);
    EXPECT_DOUBLE_EQ(g->mask->y, 413.5);
    EXPECT_DOUBLE_EQ(g->mask->scaleX, kDisfrazScale);
    EXPECT_DOUBLE_EQ(g->x, 0);
    EXPECT_DOUBLE_EQ(g->y, 0);
  }
  UiWorld w;
  storeCharacters(w, 1);
  // With one character stored, ids 0 and 2 lie just outside the valid range and give no group.
  EXPECT_FALSE(w.ui->avatars.displayProfileAvatar(0));
  EXPECT_FALSE(w.ui->avatars.displayProfileAvatar(2));
}

TEST(Avatars, TheSavedCharacterShowsEvenThroughAnOlderCopy) {
  UiWorld w;
  auto old = std::make_shared<Table>(storeCharacters(w, 1));
  storeCharacters(w, 2);  // saved after the caller loaded its copy
  (*old)["profiles"].push_back(Table::object());
  // The old copy now has two entries, the second of them empty. Both avatars still appear, so the
  // second one's picture has to come from the saved profile.
  auto ring = w.ui->avatars.buildAvatarGroup(old);
  ASSERT_EQ(ring.ring->numChildren(), 2);
}

TEST(Avatars, BackstageRing) {
  for (int n : {0, 1, 3}) {
    UiWorld w;
    auto profiles = std::make_shared<Table>(storeCharacters(w, n));
    auto ring = w.ui->avatars.buildAvatarGroup(profiles);
    // No characters give an empty ring, not a null one.
    ASSERT_EQ(ring.ring->numChildren(), n);
    EXPECT_FALSE(ring.backdrop);
    for (int i = 0; i < n; ++i) {
      auto cell = std::static_pointer_cast<engine::Group>(ring.ring->child(i + 1));
      ASSERT_EQ(cell->numChildren(), 2);
      auto frame = std::static_pointer_cast<engine::ImageObject>(cell->child(1));
      auto avatar = cell->child(2);
      // Characters are spread evenly from 0 degrees: three of them stand at 0, 120 and 240.
      double s = 1 / kDisfrazScale, angle = i * 360.0 / n, rad = angle * M_PI / 180;
      EXPECT_EQ(frame->file, "starMirror-v2.png");
      EXPECT_DOUBLE_EQ(frame->xScale, 0.8);
      EXPECT_DOUBLE_EQ(frame->x, 1.5 * frame->width * s);
      EXPECT_DOUBLE_EQ(frame->y, 0.75 * frame->height * s);
      EXPECT_EQ(avatar->propOr<int>("profileId", 0), i + 1);
      EXPECT_DOUBLE_EQ(avatar->propOr<double>("storedScale", 0), s);
      EXPECT_DOUBLE_EQ(avatar->propOr<double>("angle", -1), angle);
      EXPECT_DOUBLE_EQ(avatar->xScale, s);
      double A = zorpi::ownWidth(*avatar), B = zorpi::ownHeight(*avatar);
      // The cells lie on an ellipse with half-axes of 526.5 and about 272.9 units, each moved back
      // by a share of the avatar's drawn size.
      EXPECT_NEAR(cell->x, 0.45 * 1170 * std::cos(rad) - 0.45 * A * s, 1e-9);
      EXPECT_NEAR(cell->y, 0.33 * 827 * std::sin(rad) - 0.55 * B * s, 1e-9);
      // Cells further down are drawn larger, as if nearer: a y of -165.4 gives scale 0.8, and a y
      // of 0 gives 1.
      EXPECT_NEAR(cell->xScale, 1 + cell->y / 827, 1e-9);
    }
  }
}

TEST(Avatars, BackstageAvatarOpensTheEditorOrExplainsTheMissingLibrary) {
  for (bool library : {true, false}) {
    UiWorld w;
    auto picker = std::make_unique<engine::PhotoPicker>(*w.rt, library ? w.dir.string() : "");
    zorpi::UiPlatform platform;
    platform.photos = picker.get();
    // The interface has to be rebuilt for the avatars to get this photo picker, and before the
    // ring is built from it.
    w.rebuildUi(platform);
    w.rt->scenes.registerScene("customizing", [] { return std::make_unique<LoadingScene>(); });
    auto ring = w.ui->avatars.buildAvatarGroup(std::make_shared<Table>(storeCharacters(w, 2)));
    // Taps go through the display, so the ring must be on the stage, and placed, before the
    // avatar's bounds are measured.
    w.rt->display.stage().overlay->insert(ring.ring);
    ring.ring->x = 585;
    ring.ring->y = 413;
    auto second = std::static_pointer_cast<engine::Group>(ring.ring->child(2))->child(2);
    engine::Bounds b = second->contentBounds();
    w.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    w.runFor(250);
    EXPECT_NE(w.rt->scenes.currentName(), "customizing") << "the action waits 300 ms";
    // 350 ms after the tap, past the 300 ms wait.
    w.runFor(100);
    if (library) {
      EXPECT_EQ(w.rt->scenes.currentName(), "customizing");
      EXPECT_EQ(LoadingScene::lastParams["profileId"], 2);
      EXPECT_EQ(w.rt->scenes.requests().back().effect, "slideLeft");
    } else {
      EXPECT_NE(w.rt->scenes.currentName(), "customizing");
      auto msg = w.ui->messages.currentMessage();
      ASSERT_TRUE(msg);
      EXPECT_EQ(msg->propOr<std::string>("style", ""), "flying");
    }
  }
}

TEST(Avatars, FilmStarRing) {
  struct Case {
    int characters;
    bool displayMode;
    int children;
  };
  // The ring holds the card's rectangle, the empty avatar in display mode, and a frame and avatar
  // per character: 1 + 1 + 2 * 3 = 8 for the last case.
  for (Case c : {Case{0, true, 2}, Case{1, true, 4}, Case{1, false, 3}, Case{3, true, 8}}) {
    UiWorld w;
    auto profiles = std::make_shared<Table>(storeCharacters(w, c.characters));
    zorpi::RingOptions o;
    o.avatarAction = "startPersonalizedStory";
    o.thumbObject = card(w, "0171");
    o.zorpiStory = storyRecord();
    if (c.displayMode) o.displayMode = "hideAll";
    auto ring = w.ui->avatars.buildAvatarGroup(profiles, o);
    ASSERT_EQ(ring.ring->numChildren(), c.children) << c.characters << " " << c.displayMode;
    auto rect = ring.ring->child(1);
    // The card's size with its 1.5 scale included: 300 * 1.5.
    EXPECT_DOUBLE_EQ(rect->width, 450);
    EXPECT_DOUBLE_EQ(rect->height, 322.5);
    EXPECT_DOUBLE_EQ(rect->alpha, 0.1);
    EXPECT_EQ(bool(ring.backdrop), c.displayMode);
    EXPECT_EQ(bool(ring.shade), c.displayMode);
    if (c.displayMode) {
      auto none = std::static_pointer_cast<engine::ImageObject>(ring.ring->child(2));
      EXPECT_EQ(none->file, "noAvatar.png");
      EXPECT_NEAR(none->height * none->yScale, 0.2 * w.rt->area.screenHeight(), 1e-9);
      EXPECT_DOUBLE_EQ(ring.backdrop->width, 2 * 1170);
      EXPECT_FALSE(ring.backdrop->parent());
      EXPECT_DOUBLE_EQ(ring.shade->alpha, 0.7);
      EXPECT_FALSE(ring.shade->hasTouchListeners());
    }
    // The offsets below use the card's unscaled size, unlike the rectangle above.
    double T = 300, U = 215;
    for (int i = 0; i < c.characters; ++i) {
      // The empty avatar takes the second place in display mode and pushes the characters back by
      // one.
      int first = c.displayMode ? 3 : 2;
      auto frame = ring.ring->child(first + 2 * i);
      auto avatar = ring.ring->child(first + 2 * i + 1);
      // Display mode starts one step further round: three characters stand at 120, 240 and 360
      // degrees instead of 0, 120 and 240.
      double angle = (c.displayMode ? i + 1 : i) * 360.0 / c.characters, rad = angle * M_PI / 180;
      EXPECT_NEAR(avatar->x, 0.55 * T * std::cos(rad) - 0.25 * T, 1e-9);
      EXPECT_NEAR(avatar->y, 0.55 * U * std::sin(rad) - 0.25 * U, 1e-9);
      EXPECT_NEAR(frame->x, avatar->x + 0.26 * T, 1e-9);
      EXPECT_NEAR(frame->y, avatar->y + 0.25 * U, 1e-9);
      EXPECT_DOUBLE_EQ(avatar->xScale, 1 / kDisfrazScale);
    }
    if (c.characters == 1 && c.displayMode) {
      // At 360 degrees: the same place as at 0.
      EXPECT_NEAR(ring.ring->child(4)->x, 0.3 * T, 1e-9);
      // For a card height of 215 this is -53.75, as the sine at 360 degrees adds nothing.
      EXPECT_NEAR(ring.ring->child(4)->y, -0.25 * U, 1e-9);
    }
  }
}

// Runs the whole path from a tap on the ring to the loading scene, once with a character and once
// with the empty avatar.
TEST(Avatars, PickingAStarOpensTheStoryWithIt) {
  for (bool empty : {false, true}) {
    UiWorld w;
    w.state.zorpiLang = "es-lat";
    w.rt->scenes.registerScene("loading", [] { return std::make_unique<LoadingScene>(); });
    auto profiles = std::make_shared<Table>(storeCharacters(w, 2));
    zorpi::RingOptions o;
    o.avatarAction = "startPersonalizedStory";
    o.thumbObject = card(w, "0171");
    o.zorpiStory = storyRecord();
    o.displayMode = "hideAll";
    w.state.bookFocus = true;
    auto ring = w.ui->avatars.buildAvatarGroup(profiles, o);
    w.rt->display.stage().overlay->insert(ring.ring);
    ring.ring->x = 585;
    ring.ring->y = 413;
    // The empty avatar, or the second character (at 360 degrees, on the right).
    // (The empty avatar is tapped where no character's picture overlaps it.)
    if (empty)
      w.tap(585 + 60, 413 - 70);
    else
      w.tap(*ring.ring->child(6));
    // Long enough for the 300 ms the action waits after the release.
    w.runFor(400);
    ASSERT_EQ(w.rt->scenes.currentName(), "loading");
    auto& p = LoadingScene::lastParams;
    // The empty avatar leaves the key out instead of sending 0, so the scene can tell that no
    // character was chosen.
    EXPECT_EQ(p.contains("profileId"), !empty);
    if (!empty) {
      EXPECT_EQ(p["profileId"], 2);
    }
    // The state asked for es-lat, and es-es is the story's variant of the same language.
    EXPECT_EQ(p["lang"], "es-es");
    EXPECT_EQ(p["loadingAction"], "load");
    EXPECT_EQ(w.state.storyId, "0171");
    EXPECT_FALSE(w.state.bookFocus);
    auto started = w.profile()["historyData"]["001"]["stats"]["startedStories"];
    // The world is new in each pass, so exactly one start is counted.
    EXPECT_EQ(started["totalCount"], 1);
    EXPECT_EQ(started["currentList"], Table::array({"0171"}));
    EXPECT_EQ(w.rt->scenes.requests().back().effect, "slideLeft");
    EXPECT_EQ(w.rt->scenes.requests().back().time, 500);
  }
}

TEST(Avatars, TheStoryVariant) {
  struct Case {
    std::vector<std::string> variants;
    std::string current, uiLang, picked, lang;
  };
  // An exact match wins, then a variant of the same language, ignoring case: EN-US finds en-uk.
  // With no such variant the current language stays, even if the story lacks it. A uiLang other
  // than auto sets the story's language but not the state's, as in the last case.
  for (const Case& c :
       {Case{{"es-es", "en-uk"}, "es-es", "auto", "es-es", "es-es"},
        Case{{"es-lat", "en-us"}, "es-es", "auto", "es-lat", "es-lat"},
        Case{{"es-es", "es-lat"}, "es-lat", "auto", "es-lat", "es-lat"},
        Case{{"en-us-b", "en-uk"}, "en-us", "auto", "en-us-b", "en-us-b"},
        Case{{"en-uk"}, "EN-US", "auto", "en-uk", "en-uk"}, Case{{"es-es"}, "en-us", "auto", "en-us", "en-us"},
        Case{{"es-es"}, "en-uk", "en-us-b", "en-uk", "en-us-b"}}) {
    UiWorld w;
    w.rt->scenes.registerScene("loading", [] { return std::make_unique<LoadingScene>(); });
    w.state.zorpiLang = c.current;
    Table story = {{"zorpiLang", Table::object()}};
    for (auto& v : c.variants) story["zorpiLang"][v] = v + ".mp3";
    Table profiles = {{"settings", {{"uiLang", c.uiLang}}}};
    // Writes the chosen language into the story passed in as well as into the state.
    EXPECT_TRUE(w.ui->avatars.viewStory(story, card(w, "0022"), profiles));
    EXPECT_EQ(w.state.zorpiLang, c.picked) << c.current;
    EXPECT_EQ(story["lang"], c.lang) << c.current;
    // No frame runs after viewStory, so the scene must already have been created inside that call.
    EXPECT_EQ(LoadingScene::lastParams["lang"], c.lang);
  }
}
