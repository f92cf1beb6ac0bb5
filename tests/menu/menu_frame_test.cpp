// The hub's frame in a whole app run: what entering builds and removes, the
// two views and how the child zooms in and out of them, the back button, the
// Android keys, the first-frame jumps and what exit leaves behind.
#include "engine/audio/music.hpp"
#include "menu/menu_screen.hpp"
#include "menu/scroll_music.hpp"
#include "state/platform_services.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace menutest {
namespace {

const std::string& musicPlaying(MenuTest& t) {
  static std::string file;
  file = t.menuDump()["music"].get<std::string>();
  file = file.substr(file.find_last_of('/') + 1);
  return file;
}

TEST_F(MenuTest, EnteringBuildsTheHubAndTakesTheSplashAway) {
  // Whatever an earlier scene left in the flags, both views start at rest.
  openMenu(std::nullopt, [&] { state().rouletteFocus = state().bookFocus = true; });
  EXPECT_FALSE(state().loadingIcon);
  EXPECT_FALSE(state().startingSplash);
  EXPECT_TRUE(rt().display.stage().underlay->children().empty());
  EXPECT_FALSE(state().rouletteFocus);
  EXPECT_FALSE(state().bookFocus);
  zorpi::MenuVisit& v = visit();
  EXPECT_EQ(v.springGroup->name, "rouletteMenuGroup");
  EXPECT_EQ(v.bookGroup->name, "topBookGroup");
  EXPECT_DOUBLE_EQ(v.springGroup->xScale, 0.2);
  EXPECT_DOUBLE_EQ(v.bookGroup->xScale, 0.2);
  EXPECT_FALSE(v.backButton->isVisible);
  EXPECT_EQ(v.backButton->name, "widgetButton:backButton");
  ASSERT_TRUE(spring().startButton);
  EXPECT_EQ(v.menuState.fontName, "Aclonica");
  EXPECT_EQ(v.storyRecords.size(), 43u);
  EXPECT_EQ(spring().model().cardCount(), 43) << "every story narrated in Spanish";
  // A child who never started a story meets the Spring standing still.
  EXPECT_FALSE(motion().idleDrift);
  EXPECT_EQ(musicPlaying(*this), "happy-vibes-compressed.mp3");
  auto& ui = ctx().platform->systemUi;
  EXPECT_EQ(ui.statusBar(), "hidden");
  EXPECT_TRUE(ui.idleTimer()) << "the screen may sleep in the menu";
  for (const char* purged : {"loading", "zorpiScene", "zorpiSceneB", "starting", "startingSplash"})
    EXPECT_FALSE(rt().scenes.exists(purged)) << purged;
  // The cards stand apart from the build on, not stacked during the fade-in.
  const auto& cards = v.deck->cards();
  EXPECT_NE(cards[0].group->x, cards[1].group->x);
  Table dump = menuDump();
  EXPECT_EQ(dump["visit"]["spring"]["cards"].size(), 43u);
  EXPECT_EQ(dump["visit"]["menuState"]["firstLaunchRotations"], 132);
}

// Each toggle: the flags, what shows, the music and where the view ends up.
TEST_F(MenuTest, TheFourToggles) {
  openMenu();
  zorpi::MenuVisit& v = visit();
  auto& area = rt().area;
  struct Step {
    std::string what;
    std::function<void()> act;
    bool spring, book, backShown, springShown, bookShown;
    std::string music;
    double springScale, bookScale;
  };
  for (const Step& s : {
           Step{"the Spring zooms in", [&] { tap(*v.springGroup); }, true, false, true, true, false, "music-box.mp3", 1,
                0.2},
           Step{"the back button leaves it", [&] { tap(*v.backButton); }, false, false, false, true, true,
                "happy-vibes-compressed.mp3", 0.2, 0.2},
           Step{"the Book zooms in", [&] { tap(*v.bookGroup); }, false, true, true, false, true,
                "cinematic-christmas-compress.mp3", 0.2, 0.7},
           Step{"the back button leaves it", [&] { tap(*v.backButton); }, false, false, false, true, true,
                "happy-vibes-compressed.mp3", 0.2, 0.2},
       }) {
    s.act();
    runForMs(1200);  // the button's 400 ms, the tween and the music's cross-fade
    EXPECT_EQ(state().rouletteFocus, s.spring) << s.what;
    EXPECT_EQ(state().bookFocus, s.book) << s.what;
    EXPECT_EQ(v.backButton->isVisible, s.backShown) << s.what;
    EXPECT_EQ(v.springGroup->isVisible, s.springShown) << s.what;
    EXPECT_EQ(v.bookGroup->isVisible, s.bookShown) << s.what;
    EXPECT_EQ(musicPlaying(*this), s.music) << s.what;
    auto& audio = ctx().platform->audio;
    // The loop before has faded out and stopped; the new one plays at full.
    int active = 0;
    for (int c : {engine::audio::BackgroundMusic::kChannelA, engine::audio::BackgroundMusic::kChannelB})
      if (audio.isActive(c)) {
        ++active;
        EXPECT_DOUBLE_EQ(audio.volume(c), 1.0) << s.what;
      }
    EXPECT_EQ(active, 1) << s.what;
    EXPECT_NEAR(v.springGroup->xScale, s.springScale, 1e-9) << s.what;
    EXPECT_NEAR(v.bookGroup->xScale, s.bookScale, 1e-9) << s.what;
  }
  // Zoomed in the Spring fills the screen; the Book stands in the middle.
  tap(*v.springGroup);
  runForMs(600);
  EXPECT_DOUBLE_EQ(v.springGroup->x, 0);
  EXPECT_DOUBLE_EQ(v.springGroup->y, 0);
  tap(*v.backButton);
  runForMs(1000);
  EXPECT_DOUBLE_EQ(v.springGroup->x, (state().w - area.screenWidth()) / 2);
  EXPECT_DOUBLE_EQ(v.springGroup->y, 0.1 * state().h);
}

// Entering the Spring from the Book: the Book leaves first (flag cleared, to
// its corner at once), and the Spring follows 600 ms later.
TEST_F(MenuTest, TheSpringEnteredFromTheBook) {
  openMenu();
  zorpi::MenuVisit& v = visit();
  state().zorpiGoto = "greatBook";
  runForMs(600);
  ASSERT_TRUE(state().bookFocus);
  state().zorpiGoto = "roulette";
  frame();
  EXPECT_FALSE(state().bookFocus);
  EXPECT_TRUE(state().rouletteFocus);
  EXPECT_FALSE(v.bookGroup->isVisible);
  EXPECT_TRUE(v.backButton->isVisible);
  runForMs(520);
  EXPECT_DOUBLE_EQ(v.bookGroup->xScale, 0.2) << "the Book is back in its corner";
  EXPECT_DOUBLE_EQ(v.springGroup->xScale, 0.2) << "the Spring waits for the Book";
  runForMs(620);
  EXPECT_DOUBLE_EQ(v.springGroup->xScale, 1);
  // One back is all it takes to be on the hub again.
  tap(*v.backButton);
  runForMs(1000);
  EXPECT_FALSE(state().rouletteFocus);
  EXPECT_FALSE(state().bookFocus);
  EXPECT_TRUE(v.bookGroup->isVisible);
  EXPECT_FALSE(v.backButton->isVisible);
  EXPECT_EQ(musicPlaying(*this), "happy-vibes-compressed.mp3");
}

TEST_F(MenuTest, GoBackPerState) {
  struct Case {
    std::string what;
    std::function<void(MenuTest&)> into;
    bool spring, book, settingsShown;
    size_t loadingVisits;
  };
  auto openSettings = [](MenuTest& t, bool changed) {
    // A settings panel as the settings screen leaves it open.
    auto panel = t.rt().display.newGroup(&t.visit().view());
    t.visit().settingsPanel = panel;
    t.state().thisIsASettingsChange = changed;
  };
  for (const Case& c : {
           Case{"the hub", [](MenuTest&) {}, false, false, false, 0},
           Case{"the Spring in focus", [](MenuTest& t) { t.enterSpring(); }, false, false, false, 0},
           Case{"the Book in focus", [](MenuTest& t) { t.state().zorpiGoto = "greatBook"; }, false, false, false, 0},
           Case{"the Spring started",
                [](MenuTest& t) {
                  t.enterSpring();
                  t.startSpring();
                },
                true, false, false, 0},
           Case{"the settings open", [&](MenuTest& t) { openSettings(t, false); }, false, false, false, 0},
           Case{"the settings open after a language change", [&](MenuTest& t) { openSettings(t, true); }, false, false,
                false, 1},
       }) {
    SCOPED_TRACE(c.what);
    openMenu();
    c.into(*this);
    runForMs(1100);
    int visitsBefore = menuDump()["visits"];
    zorpi::goBack(visit(), "ended");
    runForMs(1100);
    EXPECT_EQ(state().rouletteFocus, c.spring);
    EXPECT_EQ(state().bookFocus, c.book);
    ASSERT_EQ(loadingVisits.size(), c.loadingVisits);
    if (c.loadingVisits) {
      EXPECT_TRUE(loadingVisits[0].params.is_null()) << "no story goes with it";
      EXPECT_FALSE(state().thisIsASettingsChange);
      EXPECT_EQ(menuDump()["visits"], visitsBefore + 1) << "a menu built afresh";
    } else if (visit().settingsPanel) {
      EXPECT_EQ(visit().settingsPanel->isVisible, c.settingsShown);
      EXPECT_TRUE(visit().springGroup->isVisible);
      EXPECT_TRUE(visit().bookGroup->isVisible);
    }
    shell.reset();
  }
}

TEST_F(MenuTest, AndroidKeys) {
  extraSettings = {{zorpi::setting::kPlatformName, "Android"}};
  openMenu();
  int settingsAsked = 0;
  visit().hooks.showSettings = [&] { ++settingsAsked; };
  auto key = [&](const std::string& name, const std::string& phase) {
    rt().input.key(phase, name);
    frame();
  };
  // A message waiting: the back key closes only the message.
  ASSERT_TRUE(visit().showMessage("Hola", "flying"));
  key("back", "down");
  key("back", "up");
  runForMs(200);
  EXPECT_EQ(state().messageStatus, "cancel");
  EXPECT_FALSE(rt().exitRequested());
  // A menu-key release without a back press does nothing; after one it asks for the settings.
  key("menu", "up");
  EXPECT_EQ(settingsAsked, 0);
  key("back", "down");
  key("menu", "up");
  EXPECT_EQ(settingsAsked, 1);
  // With the Spring in focus the back key leaves it.
  enterSpring();
  key("back", "down");
  key("back", "up");
  runForMs(600);
  EXPECT_FALSE(state().rouletteFocus);
  EXPECT_FALSE(rt().exitRequested());
  // On the bare hub it ends the app.
  key("back", "down");
  key("back", "up");
  EXPECT_TRUE(rt().exitRequested());
  auto& requests = ctx().platform->systemUi.requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "exit"), 1);
}

TEST_F(MenuTest, NoAndroidKeysElsewhere) {
  openMenu();
  rt().input.key("down", "back");
  rt().input.key("up", "back");
  frame();
  EXPECT_FALSE(rt().exitRequested());
}

// Arriving with zorpiGoto, the view opens on the first frame after enter.
TEST_F(MenuTest, ZorpiGotoOnTheFirstFrame) {
  for (auto [target, spring, book] : {std::tuple{"roulette", true, false}, std::tuple{"greatBook", false, true}}) {
    SCOPED_TRACE(target);
    launch(how(false));
    prepare();
    state().zorpiGoto = target;
    // The frame that delivers enter runs the menu's per-frame work too.
    ASSERT_TRUE(runUntil([&] { return menuEntered(); }, 10000));
    EXPECT_EQ(state().rouletteFocus, spring);
    EXPECT_EQ(state().bookFocus, book);
    EXPECT_EQ(state().zorpiGoto, "");
    shell.reset();
  }
}

TEST_F(MenuTest, ZorpiModeStoryOpensTheDevelopersStory) {
  launch(how(false));
  prepare();
  state().zorpiMode = "story";
  state().sceneId = 4;
  ASSERT_TRUE(runUntil([&] { return !loadingVisits.empty(); }, 10000));
  EXPECT_EQ(state().storyId, "0171");
  EXPECT_EQ(state().zorpiLang, "es-es");
  EXPECT_EQ(state().sceneId, 1);
  const Table& record = loadingVisits[0].params;
  EXPECT_EQ(record["id"], "0171");
  EXPECT_EQ(record["lang"], "es-es");
  EXPECT_EQ(record["loadingAction"], "load");
  EXPECT_EQ(rt().scenes.requests().back().effect, "slideLeft");
}

// After exit: the first page for every story, both views at rest, none of
// the menu's per-frame work, and the scroll-reading music paused on channel 20.
TEST_F(MenuTest, ExitLeavesOnlyThePausedScrollMusic) {
  extraSettings = {{zorpi::setting::kPlatformName, "Android"}};
  openMenu();
  enterSpring();
  size_t listeners = rt().frames.size();
  state().sceneId = 7;
  auto& card = visit().deck->cards()[0];
  ASSERT_TRUE(zorpi::openCardStory(visit(), card.plain, "ended"));
  ASSERT_EQ(loadingVisits.size(), 1u);
  EXPECT_EQ(state().sceneId, 1);
  EXPECT_FALSE(state().rouletteFocus);
  EXPECT_FALSE(state().bookFocus);
  EXPECT_EQ(rt().frames.size(), listeners - 2) << "the Spring's frame and gotoDirectly are gone";
  EXPECT_TRUE(state().timerStash.empty());
  EXPECT_TRUE(state().transitionStash.empty());
  EXPECT_EQ(rt().manager.timerCount() + rt().manager.tweenCount(), 0u);
  auto& audio = ctx().platform->audio;
  EXPECT_TRUE(audio.isActive(zorpi::ScrollMusic::kChannel));
  EXPECT_TRUE(audio.isPaused(zorpi::ScrollMusic::kChannel));
  EXPECT_DOUBLE_EQ(audio.volume(zorpi::ScrollMusic::kChannel), 0.5);
  EXPECT_EQ(state().controlBackgroundMusicForScrollReading, "pause");
  for (int c : {engine::audio::BackgroundMusic::kChannelA, engine::audio::BackgroundMusic::kChannelB})
    EXPECT_FALSE(audio.isActive(c)) << "the hub's music stopped";
  // The back key is no longer the menu's.
  rt().input.key("down", "back");
  rt().input.key("up", "back");
  EXPECT_FALSE(rt().exitRequested());
}

// Every visit after another scene starts from fresh stashes and menu state.
TEST_F(MenuTest, EachVisitStartsAfresh) {
  openMenu();
  enterSpring();
  startSpring();
  ASSERT_TRUE(motion().isActive);
  rt().scenes.gotoScene("loading");  // the stand-in comes straight back
  ASSERT_TRUE(runUntil([&] { return menuEntered() && menuDump()["visits"] == 2; }, 5000));
  EXPECT_FALSE(motion().isActive);
  EXPECT_FALSE(motion().isImpulsed);
  EXPECT_TRUE(visit().menuState.enterFrameListeners);
  EXPECT_EQ(state().messageStatus, "cancel");
}

}  // namespace
}  // namespace menutest
