#pragma once
// The main menu in a whole app run from launch, offline, headless on the
// virtual clock; "loading" is a stand-in that records its visits and, when
// it is given no story, comes straight back to a menu built afresh.
#include <optional>
#include <string>
#include <vector>

#include "menu/cards_view.hpp"
#include "menu/focus_views.hpp"
#include "menu/main_menu_scene.hpp"
#include "menu/menu_visit.hpp"
#include "menu/spring_view.hpp"
#include "services/profile.hpp"
#include "services/random_source.hpp"
#include "services/story_record.hpp"
#include "services/texts.hpp"
#include "tests/app/startup/startup_fixture.hpp"
#include "tests/support/runtime.hpp"

namespace menutest {

using engine::Table;

constexpr int64_t kLaunchSecond = 1767225600;

// What the stand-in loading scene saw when it was built.
struct LoadingVisit {
  Table params;
  double ms = 0;
  Table profileOnDisk;
};

class MenuTest : public startuptest::StartupTest {
 public:
  void SetUp() override {
    StartupTest::SetUp();
    loadingVisits.clear();
  }

  // A profile of the current form with these balances, starts and Book
  // entries (and welcome-tour stages done); the start-up completes the rest.
  static Table profileWith(int started, double fantasy = 500, double magicInk = 180, Table book = Table::object(),
                           int stagesDone = 0) {
    std::vector<std::string> stages;
    for (int i = 1; i <= 7; ++i) stages.push_back("stage" + std::to_string(i));
    Table history = zorpi::defaultHistoryData(stages);
    history["001"]["stats"]["startedStories"]["totalCount"] = started;
    for (int i = 0; i < stagesDone; ++i)
      history["001"]["tutorials"]["welcomeTour"]["stages"].push_back(stages[static_cast<size_t>(i)]);
    Table score = zorpi::defaultScore();
    score["points"] = {{"fantasy", fantasy}, {"magicInk", magicInk}};
    return Table{{"libraryVersion", "v2010"},
                 {"score", score},
                 {"historyData", history},
                 {"activeStories", book},
                 {"security", {{"lastTime", 0}}}};
  }

  // Launches offline (after saving `profile` when given) and runs until the
  // menu has been entered. `beforeMenu` runs once the start is under way,
  // before the menu is built.
  void openMenu(std::optional<Table> profile = std::nullopt, const std::function<void()>& beforeMenu = nullptr) {
    if (profile) saveProfileBeforeLaunch(*profile);
    launch(how(false));
    prepare();
    if (beforeMenu) beforeMenu();
    ASSERT_TRUE(runUntil([&] { return menuEntered(); }, 10000)) << "the menu never came";
  }
  bool menuEntered() {
    return rt().scenes.currentName() == "zorpiMainMenu" && !rt().scenes.isTransitioning() && menuScene() &&
           menuScene()->visit();
  }

  // After a launch: the stand-in loading scene, and no drawing (these tests
  // read the display tree and the state; the binary run draws and shoots).
  void prepare() {
    registerLoadingStandIn();
    rt().render = nullptr;
  }

  void registerLoadingStandIn() {
    struct LoadingStandIn : engine::Scene {
      explicit LoadingStandIn(MenuTest& t) : test(t) {}
      void create(engine::SceneEvent& e) override {
        test.loadingVisits.push_back({e.params, test.rt().clock.ms(), test.profileOnDisk()});
        if (!e.params.is_object() || e.params.empty()) {
          test.state().thisIsASettingsChange = false;
          test.rt().scenes.gotoScene("zorpiMainMenu", engine::GotoOptions{"crossFade", 500, {}});
        }
      }
      MenuTest& test;
    };
    rt().scenes.registerScene("loading", [this] { return std::make_unique<LoadingStandIn>(*this); });
  }

  zorpi::MainMenuScene* menuScene() { return dynamic_cast<zorpi::MainMenuScene*>(rt().scenes.current()); }
  zorpi::MenuVisit& visit() { return *menuScene()->visit(); }
  zorpi::Spring& spring() { return *visit().spring; }
  zorpi::SpringMotion& motion() { return spring().model().motion; }
  Table menuDump() { return rt().dumpState()["screens"]["mainMenu"]; }

  void touchAt(const std::string& phase, double x, double y) { rt().input.touch(phase, x, y, 0, rt().clock.ms()); }
  void tapAt(double x, double y) {
    touchAt("began", x, y);
    frame();
    touchAt("ended", x, y);
  }
  void tap(const engine::DisplayObject& o) {
    engine::Point c = testsupport::centre(o);
    tapAt(c.x, c.y);
  }
  // A finger across the wheel, one move a frame; `releaseDraw` is forced
  // on the random source just before the release.
  void swipe(double fromX, double toX, double y = 300, std::optional<double> releaseDraw = std::nullopt) {
    const int moves = 6;
    touchAt("began", fromX, y);
    for (int i = 1; i <= moves; ++i) {
      frame();
      touchAt("moved", fromX + (toX - fromX) * i / moves, y);
    }
    frame();
    if (releaseDraw) ctx().random->force(*releaseDraw);
    touchAt("ended", toX, y);
  }

  void enterSpring() {
    tap(*spring().captionBox);  // always part of the small Spring, whatever its cards do
    runForMs(600);
    ASSERT_TRUE(state().rouletteFocus);
  }
  // Pays the start and waits out the reveal.
  void startSpring() {
    tap(*spring().startButton);
    ASSERT_TRUE(runUntil([&] { return motion().isActive; }, 3000)) << "the Spring did not start";
  }
  // Launches the spin and runs until it stops; the ticks it made.
  int spin(std::optional<double> releaseDraw = std::nullopt) {
    // The instructions take every touch while they show.
    EXPECT_TRUE(runUntil([&] { return state().messageStatus == "cancel"; }, 5000));
    // From the front card, which the finger always finds.
    engine::Point c = testsupport::centre(*spring().frontCard()->group);
    swipe(c.x, c.x + 400, c.y, releaseDraw);
    EXPECT_TRUE(motion().isImpulsed);
    EXPECT_TRUE(runUntil([&] { return !motion().isActive; }, 30000)) << "the spin never stopped";
    return motion().rotationsCounter.value_or(0);
  }

  // Every text shown anywhere on the stage.
  std::string stageTexts() {
    std::string out;
    startuptest::collectTexts(*rt().display.stage().root, out);
    return out;
  }
  bool hasNamed(const std::string& name) { return rt().display.stage().root->findByName(name) != nullptr; }

  std::vector<LoadingVisit> loadingVisits;
};

}  // namespace menutest
