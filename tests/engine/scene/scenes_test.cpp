/*
 * Checks the order in which scene changes call create, enter, exit and destroy, with and without a
 * transition effect. Logging scenes append each call to a log owned by the test's Fixture, as
 * strings such as "exit a". A test usually makes its opening visits, clears the log, asks for the
 * change under test and compares the log at once, then again after runUntil has carried the frames
 * past the transition time. Later tests call back into the scene manager from inside create, where
 * the change that built the scene is still under way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/runtime.hpp"

using namespace engine;
using testsupport::makeRuntime;
using testsupport::runUntil;

namespace {
// Records every event with the scene's name.
class LoggingScene : public Scene {
 public:
  LoggingScene(std::vector<std::string>& log, Runtime& rt) : log_(log), rt_(rt) {}
  void create(SceneEvent& e) override {
    // Params are logged only when they hold "n": a visit with {{"n", 7}} logs "create b n=7", a
    // plain one "create b".
    log_.push_back("create " + e.name + (e.params.contains("n") ? " n=" + e.params["n"].dump() : ""));
    rt_.display.newRect(view.get(), 10, 10, 10, 10);
  }
  void enter(SceneEvent& e) override { log_.push_back("enter " + e.name); }
  void exit(SceneEvent& e) override { log_.push_back("exit " + e.name); }
  void destroy(SceneEvent& e) override { log_.push_back("destroy " + e.name); }

 private:
  std::vector<std::string>& log_;
  Runtime& rt_;
};

struct Fixture {
  std::unique_ptr<Runtime> rt = makeRuntime();
  std::vector<std::string> log;
  Fixture() {
    // One factory serves all three names. A scene learns its name from the event, so the log still
    // tells them apart.
    for (const char* n : {"a", "b", "c"})
      rt->scenes.registerScene(n, [this] { return std::make_unique<LoggingScene>(log, *rt); });
  }
};
}  // namespace

// Exit and create run inside the gotoScene call itself; only enter waits for the effect to finish.
TEST(Scenes, OldExitBeforeNewCreateAndEnterAfterTransition) {
  for (const char* effect : {"crossFade", "slideLeft", "slideRight", "slideDown"}) {
    Fixture f;
    f.rt->scenes.gotoScene("a");
    f.log.clear();
    GotoOptions o;
    o.effect = effect;
    o.time = 500;
    o.params = {{"n", 7}};
    f.rt->scenes.gotoScene("b", o);
    EXPECT_EQ(f.log, (std::vector<std::string>{"exit a", "create b n=7"})) << effect;
    EXPECT_TRUE(f.rt->scenes.isTransitioning());
    // 400 falls inside the 500 ms transition, so the log must still hold just the two early
    // entries; 600 is past its end.
    runUntil(*f.rt, 400);
    EXPECT_EQ(f.log.size(), 2u) << effect;
    runUntil(*f.rt, 600);
    EXPECT_EQ(f.log.back(), "enter b") << effect;
    EXPECT_FALSE(f.rt->scenes.isTransitioning());
    EXPECT_EQ(f.rt->scenes.currentName(), "b");
  }
}

// With no effect, enter has run by the time gotoScene returns, without a single frame.
TEST(Scenes, NoEffectEntersAtOnce) {
  Fixture f;
  f.rt->scenes.gotoScene("a");
  EXPECT_EQ(f.log, (std::vector<std::string>{"create a", "enter a"}));
}

TEST(Scenes, TouchesBlockedDuringTransition) {
  Fixture f;
  f.rt->scenes.gotoScene("a");
  int touches = 0;
  // The rectangle is given no parent, so it lies outside both scenes' views: the block must cover
  // the whole display, not only the scenes that are changing.
  auto r = f.rt->display.newRect(nullptr, 100, 100, 50, 50);
  r->addTouchListener([&](TouchEvent&) { return ++touches > 0; });
  GotoOptions o;
  o.effect = "crossFade";
  o.time = 300;
  f.rt->scenes.gotoScene("b", o);
  f.rt->input.touch("began", 100, 100, 0, 0);
  EXPECT_EQ(touches, 0);
  runUntil(*f.rt, 400);
  f.rt->input.touch("began", 100, 100, 0, 0);
  EXPECT_EQ(touches, 1);
}

// Leaving a scene keeps its instance, so a and b still exist while c is shown. An instance goes
// when its name is visited again, or when it is purged, removed or reloaded.
TEST(Scenes, EachVisitBuildsAfreshAndPurgeAndRemoveAll) {
  Fixture f;
  f.rt->scenes.gotoScene("a");
  f.rt->scenes.gotoScene("b");
  f.rt->scenes.gotoScene("c");
  EXPECT_TRUE(f.rt->scenes.exists("a"));
  f.log.clear();
  f.rt->scenes.gotoScene("a");  // the old instance of a goes first
  EXPECT_EQ(f.log, (std::vector<std::string>{"exit c", "destroy a", "create a", "enter a"}));
  f.log.clear();
  f.rt->scenes.purgeScene("b");
  f.rt->scenes.purgeScene("a");  // the current scene is never purged
  EXPECT_EQ(f.log, (std::vector<std::string>{"destroy b"}));
  f.log.clear();
  // removeAll spares the current scene: c is destroyed, and the one view left on the stage is a's.
  f.rt->scenes.removeAll();
  EXPECT_EQ(f.log, (std::vector<std::string>{"destroy c"}));
  EXPECT_EQ(f.rt->display.stage().scenes->numChildren(), 1);
  f.log.clear();
  // A reload takes the old instance all the way down before it creates the new one, so two
  // instances of a never overlap.
  f.rt->scenes.reloadScene();
  EXPECT_EQ(f.log, (std::vector<std::string>{"exit a", "destroy a", "create a", "enter a"}));
}

// An unregistered name makes gotoScene return false and leaves the current scene alone, with no
// exit call. The request is still recorded, as entry 1 after the visit to a, with done left false.
TEST(Scenes, UnknownSceneIsRecordedAndIgnored) {
  Fixture f;
  f.rt->scenes.gotoScene("a");
  EXPECT_FALSE(f.rt->scenes.gotoScene("nowhere", GotoOptions{"crossFade", 1000, {}}));
  EXPECT_EQ(f.rt->scenes.currentName(), "a");
  ASSERT_EQ(f.rt->scenes.requests().size(), 2u);
  EXPECT_EQ(f.rt->scenes.requests()[1].name, "nowhere");
  EXPECT_FALSE(f.rt->scenes.requests()[1].done);
  EXPECT_EQ(f.log.back(), "enter a");
}

// This works only because the old scene's exit comes before the new scene's create. In the reverse
// order cancelAll would take the new timer too, and the count would stay 0.
TEST(Scenes, ExitCancellingManagerDoesNotCatchTheNewScenesTimers) {
  auto rt = makeRuntime();
  int newSceneFired = 0;
  struct Leaving : Scene {
    Runtime& rt;
    explicit Leaving(Runtime& r) : rt(r) {}
    // The manager belongs to the runtime and is shared by the scenes, so this cancels everything
    // it holds, whichever scene started it.
    void exit(SceneEvent&) override { rt.manager.cancelAll(); }
  };
  struct Arriving : Scene {
    Runtime& rt;
    int& fired;
    Arriving(Runtime& r, int& f) : rt(r), fired(f) {}
    void create(SceneEvent&) override {
      // Paused so that its 100 ms do not run down during the 200 ms transition; enter resumes it.
      rt.manager.timer(100, [this] { ++fired; }).pause();
    }
    void enter(SceneEvent&) override { rt.manager.resumeAll(); }
  };
  rt->scenes.registerScene("old", [&] { return std::make_unique<Leaving>(*rt); });
  rt->scenes.registerScene("new", [&] { return std::make_unique<Arriving>(*rt, newSceneFired); });
  rt->scenes.gotoScene("old");
  rt->scenes.gotoScene("new", GotoOptions{"crossFade", 200, {}});
  runUntil(*rt, 1000);
  EXPECT_EQ(newSceneFired, 1);
}

// The second request comes 100 ms into a 500 ms slide. The slide is completed on the spot, so b
// gets its enter before its exit, and c's own enter is still to come.
TEST(Scenes, RequestDuringTransitionFinishesTheRunningOne) {
  Fixture f;
  f.rt->scenes.gotoScene("a");
  f.rt->scenes.gotoScene("b", GotoOptions{"slideLeft", 500, {}});
  runUntil(*f.rt, 100);
  f.log.clear();
  f.rt->scenes.gotoScene("c", GotoOptions{"crossFade", 500, {}});
  EXPECT_EQ(f.log, (std::vector<std::string>{"enter b", "exit b", "create c"}));
}

namespace {
// A scene whose create runs `onCreate` (a removeAll, a change straight on).
class CreatingScene : public LoggingScene {
 public:
  CreatingScene(std::vector<std::string>& log, Runtime& rt, std::function<void()> onCreate)
      : LoggingScene(log, rt), onCreate_(std::move(onCreate)) {}
  void create(SceneEvent& e) override {
    // Logged before the callback runs, so "create" precedes whatever the callback sets off.
    LoggingScene::create(e);
    onCreate_();
  }

 private:
  std::function<void()> onCreate_;
};
}  // namespace

TEST(Scenes, RemoveAllInCreateKeepsTheSceneSlidingOutUntilItHasLeft) {
  for (const char* effect : {"crossFade", "slideLeft", "slideRight", "slideDown"}) {
    Fixture f;
    f.rt->scenes.registerScene(
        "cleaning", [&f] { return std::make_unique<CreatingScene>(f.log, *f.rt, [&f] { f.rt->scenes.removeAll(); }); });
    // Visiting c and then a leaves one older scene and one about to slide out, which removeAll has
    // to treat differently.
    f.rt->scenes.gotoScene("c");
    f.rt->scenes.gotoScene("a");
    f.log.clear();
    f.rt->scenes.gotoScene("cleaning", GotoOptions{effect, 500, {}});
    // The scene left before stays on screen for the slide; older ones go at once.
    EXPECT_EQ(f.log, (std::vector<std::string>{"exit a", "create cleaning", "destroy c"})) << effect;
    EXPECT_TRUE(f.rt->scenes.exists("a")) << effect;
    // The two views are those of a, on its way out, and of the new scene.
    EXPECT_EQ(f.rt->display.stage().scenes->numChildren(), 2) << effect;
    runUntil(*f.rt, 250);
    EXPECT_TRUE(f.rt->scenes.exists("a")) << effect;
    runUntil(*f.rt, 600);
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"exit a", "create cleaning", "destroy c", "destroy a", "enter cleaning"}))
        << effect;
    EXPECT_FALSE(f.rt->scenes.exists("a")) << effect;
    EXPECT_EQ(f.rt->display.stage().scenes->numChildren(), 1) << effect;
  }
}

// The purge is put off, not refused: a exists right after the call and is gone by 600. With "enter
// b" as the last entry, a was destroyed before b entered.
TEST(Scenes, PurgeOfTheSceneSlidingOutWaitsForTheEndOfTheTransition) {
  Fixture f;
  f.rt->scenes.gotoScene("a");
  f.rt->scenes.gotoScene("b", GotoOptions{"slideLeft", 500, {}});
  f.rt->scenes.purgeScene("a");
  EXPECT_TRUE(f.rt->scenes.exists("a"));
  runUntil(*f.rt, 600);
  EXPECT_FALSE(f.rt->scenes.exists("a"));
  EXPECT_EQ(f.log.back(), "enter b");
}

// A gotoScene called from create is held until the outer change is set up. The scene in between
// therefore still gets its enter and exit, in order, before c is created.
TEST(Scenes, ChangeAskedInCreateRunsOnceTheChangeUnderWayIsSetUp) {
  struct Case {
    const char* effect;  // of both changes
    std::vector<std::string> atOnce, atEnd;
  };
  // atOnce is the log when the outer gotoScene returns, atEnd what the transition to c adds by
  // 600. Without an effect c has already entered, so nothing is added.
  const std::vector<Case> cases = {
      {"", {"exit a", "create straight", "enter straight", "exit straight", "create c", "enter c"}, {}},
      {"crossFade", {"exit a", "create straight", "enter straight", "exit straight", "create c"}, {"enter c"}},
      {"slideLeft", {"exit a", "create straight", "enter straight", "exit straight", "create c"}, {"enter c"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    GotoOptions onward{c.effect, 500, {{"n", 2}}};
    f.rt->scenes.registerScene("straight", [&f, onward] {
      return std::make_unique<CreatingScene>(f.log, *f.rt, [&f, onward] { f.rt->scenes.gotoScene("c", onward); });
    });
    f.rt->scenes.gotoScene("a");
    f.log.clear();
    std::vector<std::string> expected = c.atOnce;
    // Entry 4 is "create c"; the suffix shows that the params of the held request reach the scene.
    expected[4] = "create c n=2";
    EXPECT_TRUE(f.rt->scenes.gotoScene("straight", GotoOptions{c.effect, 500, {}}));
    EXPECT_EQ(f.log, expected) << c.effect;
    EXPECT_EQ(f.rt->scenes.currentName(), "c") << c.effect;
    runUntil(*f.rt, 600);
    expected.insert(expected.end(), c.atEnd.begin(), c.atEnd.end());
    EXPECT_EQ(f.log, expected) << c.effect;
    EXPECT_FALSE(f.rt->scenes.isTransitioning()) << c.effect;
    // The effects must leave the view at rest, fully opaque and at x 0, even though the first
    // transition was cut short.
    auto& shown = *f.rt->scenes.current()->view;
    EXPECT_EQ(shown.alpha, 1.0) << c.effect;
    EXPECT_EQ(shown.x, 0) << c.effect;
    // The three requests are a, straight and c: one made inside create is recorded like the
    // others.
    ASSERT_EQ(f.rt->scenes.requests().size(), 3u);
    EXPECT_EQ(f.rt->scenes.requests()[2].name, "c");
    EXPECT_EQ(f.rt->scenes.requests()[2].params, (nlohmann::ordered_json{{"n", 2}}));
  }
}
