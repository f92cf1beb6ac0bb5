#include "engine/scene/scene_scope.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/runtime_link.hpp"
#include "engine/io/log.hpp"
#include "engine/testing/loopback_server.hpp"
#include "tests/engine/audio/audio_files.hpp"
#include "tests/support/runtime.hpp"
#include "tests/support/temp_dir.hpp"

using namespace engine;
using testsupport::makeRuntime;
using testsupport::runUntil;

namespace {

#if ENGINE_HAS_LOOPBACK_SERVER

using Counts = std::map<std::string, int>;

// A runtime with an HTTP client and an audio system wired into its scenes,
// a loopback server that answers late, and a short sound.
struct World {
  LoopbackServer server;
  testsupport::TempDir dir;
  audio::AudioSystem audio;
  HttpClient http;
  std::unique_ptr<Runtime> rt = makeRuntime();
  audio::ClipPtr clip;
  Listeners<int> progress;  // a service's listener list
  ObjectPtr button;         // outside every scene's view

  World() {
    setLogSilenced(true);
    LoopbackReply late;
    late.body = "late";
    late.delayMs = 150;
    server.on("/late", late);
    EXPECT_TRUE(server.start());
    rt->addPump([this](int maxWaitMs) { return http.pump(maxWaitMs); });
    audio::attachToRuntime(*rt, audio);
    rt->scenes.wire(&http, &audio);
    std::string tone = (dir / "tone.wav").string();
    EXPECT_TRUE(testaudio::writeTone(tone, 200));
    clip = audio.loadSound(tone).clip;
    button = rt->display.newRect(nullptr, 100, 100, 60, 60);
    rt->scenes.registerScene("other", [] { return std::make_unique<Scene>(); });
  }
  ~World() {
    rt->scenes.shutdown();
    setLogSilenced(false);
  }
  // What the user and the services do: touch the button, press a key, report progress.
  void stimulate() {
    testsupport::tapAt(*rt, 100, 100);
    testsupport::touch(*rt, "began", 600, 400);
    testsupport::touch(*rt, "ended", 600, 400);
    rt->input.key("down", "back");
    progress.notify(1);
  }
};

// Starts one piece of every kind of work through one of its scopes; each
// callback counts under its kind.
class BusyScene : public Scene {
 public:
  BusyScene(World& w, Counts& counts, bool untilDestroyed, std::function<void()>& guarded)
      : w_(w), counts_(counts), untilDestroyed_(untilDestroyed), guarded_(guarded) {}

  void create(SceneEvent&) override {
    SceneScope& s = untilDestroyed_ ? untilDestroy() : scope();
    auto count = [this](const char* kind) { return [this, kind] { ++counts_[kind]; }; };
    s.timer(100, count("timer"), 0);
    s.managedTimer(100, count("managed timer"), 0);
    auto dot = w_.rt->display.newCircle(view.get(), 10, 10, 5);
    TweenParams p;
    p.props = {{"x", 500}};
    p.time = 300;
    p.onComplete = [this](DisplayObject*) { ++counts_["tween"]; };
    s.tween(dot, p);
    p.onComplete = [this](DisplayObject*) { ++counts_["managed tween"]; };
    s.managedTween(dot, p);
    p.onComplete = [this](DisplayObject*) { ++counts_["value tween"]; };
    s.tweenValue(
        0, 1, [](double) {}, p);
    s.onFrame([this](const FrameEvent&) { ++counts_["frame"]; });
    s.onTouch(w_.button, [this](TouchEvent&) { return ++counts_["touch"], false; });
    s.onTap(w_.button, [this](TapEvent&) { return ++counts_["tap"], false; });
    s.onAnyTouch([this](TouchEvent&) { return ++counts_["any touch"], false; });
    s.onKey([this](KeyEvent&) { return ++counts_["key"], false; });
    s.listen(w_.progress, [this](const int&) { ++counts_["progress"]; });
    HttpRequest request;
    request.url = w_.server.url("/late");
    s.send(request, [this](const HttpResponse& r) { counts_["reply"] += r.body == "late"; });
    s.download(request, w_.dir / "late.bin", [this](const DownloadEvent& e) {
      counts_["download"] += e.phase == DownloadPhase::Ended && e.status == 200;
    });
    audio::PlayOptions sound;
    sound.onComplete = [this](const audio::CompletionEvent&) { ++counts_["sound"]; };
    EXPECT_TRUE(s.play(w_.clip, sound));
    guarded_ = s.guard([this] { ++counts_["guarded"]; });
    s.onClose([this] { ++counts_["closed"]; });
  }

 private:
  World& w_;
  Counts& counts_;
  bool untilDestroyed_;
  std::function<void()>& guarded_;  // a guarded call handed out, as to a service
};

const std::vector<std::string> kKinds = {"timer",    "managed timer", "tween",    "managed tween", "value tween",
                                         "frame",    "touch",         "tap",      "any touch",     "key",
                                         "progress", "reply",         "download", "sound",         "guarded"};

struct LeaveCase {
  const char* effect;
  bool untilDestroyed;  // the work went through untilDestroy(), not scope()
};

class LeftScene : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeftScene, GetsNoCallbackOnceItsScopeHasClosed) {
  const LeaveCase& c = GetParam();
  World w;
  Counts counts;
  std::function<void()> guarded;
  w.rt->scenes.registerScene("busy", [&] { return std::make_unique<BusyScene>(w, counts, c.untilDestroyed, guarded); });
  w.rt->scenes.gotoScene("busy");
  w.rt->scenes.gotoScene("other", GotoOptions{c.effect, 400, {}});
  EXPECT_EQ(counts["closed"], c.untilDestroyed ? 0 : 1);
  if (!c.untilDestroyed) {
    // Cancelled, not merely silenced: no transfer runs on, no timer waits.
    EXPECT_EQ(w.http.active(), 0);
    w.rt->frame();
    EXPECT_EQ(w.rt->timers.size(), 0u);
  }

  // Long enough for every kind to come due: the transition, the late replies, the sound.
  runUntil(*w.rt, 1200);
  w.stimulate();
  guarded();
  runUntil(*w.rt, 1300);
  for (const auto& kind : kKinds) {
    if (c.untilDestroyed)
      EXPECT_GT(counts[kind], 0) << kind << " should outlive the exit, effect \"" << c.effect << "\"";
    else
      EXPECT_EQ(counts[kind], 0) << kind << " ran after the exit, effect \"" << c.effect << "\"";
  }

  // Destroying the scene closes what was kept until then.
  w.rt->scenes.removeAll();
  EXPECT_EQ(counts["closed"], 1);
  Counts before = counts;
  w.stimulate();
  guarded();
  runUntil(*w.rt, 2000);
  EXPECT_EQ(counts, before);
}

INSTANTIATE_TEST_SUITE_P(Transitions, LeftScene,
                         ::testing::Values(LeaveCase{"", false}, LeaveCase{"crossFade", false},
                                           LeaveCase{"slideLeft", false}, LeaveCase{"slideRight", false},
                                           LeaveCase{"slideDown", false}, LeaveCase{"", true},
                                           LeaveCase{"crossFade", true}, LeaveCase{"slideLeft", true}),
                         [](const auto& info) {
                           std::string effect = *info.param.effect ? info.param.effect : "noEffect";
                           return effect + (info.param.untilDestroyed ? "_untilDestroy" : "_scope");
                         });

// A scene whose `step` runs in create, to build callbacks that leave it.
class StepScene : public Scene {
 public:
  explicit StepScene(std::function<void(Scene&)> step) : step_(std::move(step)) {}
  void create(SceneEvent&) override { step_(*this); }

 private:
  std::function<void(Scene&)> step_;
};

TEST(SceneScope, CallbacksDueInTheFrameThatLeavesTheSceneDoNotRun) {
  World w;
  std::vector<std::string> ran;
  auto leave = [&] { w.rt->scenes.gotoScene("other"); };
  w.rt->scenes.registerScene("due", [&] {
    return std::make_unique<StepScene>([&](Scene& s) {
      // Two timers due in the same frame, two key listeners asked for the same key,
      // two frame listeners: the first of each leaves the scene.
      s.scope().timer(100, [&] { ran.push_back("timer 1"), leave(); });
      s.scope().timer(100, [&] { ran.push_back("timer 2"); });
    });
  });
  w.rt->scenes.gotoScene("due");
  runUntil(*w.rt, 200);
  EXPECT_EQ(ran, (std::vector<std::string>{"timer 1"}));

  ran.clear();
  w.rt->scenes.registerScene("keys", [&] {
    return std::make_unique<StepScene>([&](Scene& s) {
      s.scope().onKey([&](KeyEvent&) { return ran.push_back("key 1"), false; });
      s.scope().onKey([&](KeyEvent&) { return ran.push_back("key 2"), leave(), false; });  // asked first
      s.scope().onFrame([&](const FrameEvent&) { ran.push_back("frame 1"), leave(); });
      s.scope().onFrame([&](const FrameEvent&) { ran.push_back("frame 2"); });
    });
  });
  w.rt->scenes.gotoScene("keys");
  w.rt->input.key("down", "back");
  EXPECT_EQ(ran, (std::vector<std::string>{"key 2"}));
  w.rt->scenes.gotoScene("keys");
  ran.clear();
  w.rt->frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"frame 1"}));

  // A short answer arrives whole in one pump: began, progress and ended come
  // together, and the scene leaves on the first of them.
  LoopbackReply quick;
  quick.body = "quick";
  w.server.on("/quick", quick);
  ran.clear();
  w.rt->scenes.registerScene("fetching", [&] {
    return std::make_unique<StepScene>([&](Scene& s) {
      HttpRequest r;
      r.url = w.server.url("/quick");
      s.scope().download(r, w.dir / "quick.bin", [&](const DownloadEvent& e) {
        ran.push_back(phaseName(e.phase));
        leave();
      });
    });
  });
  w.rt->scenes.gotoScene("fetching");
  runUntil(*w.rt, w.rt->clock.ms() + 1000);
  EXPECT_EQ(ran, (std::vector<std::string>{"began"}));
}

TEST(SceneScope, ClosingFromItsOwnCallbackIsSafeAndAClosedScopeStartsNothing) {
  World w;
  const ScopeServices services{&w.rt->timers, &w.rt->tweens, &w.rt->manager, &w.rt->frames,
                               &w.rt->input,  &w.http,       &w.audio};
  SceneScope scope(services);
  int closings = 0, after = 0;
  scope.onClose([&] { ++closings; });
  scope.timer(50, [&] {
    scope.close();
    scope.close();  // twice is once
    // Started from the closed scope: refused.
    EXPECT_FALSE(scope.timer(10, [&] { ++after; }));
    TweenParams move;
    move.props = {{"x", 1}};
    EXPECT_FALSE(scope.managedTween(w.button, move));
    EXPECT_EQ(scope.onFrame([&](const FrameEvent&) { ++after; }), 0);
    EXPECT_EQ(scope.listen(w.progress, [&](const int&) { ++after; }), 0);
    HttpRequest r;
    r.url = w.server.url("/late");
    EXPECT_EQ(scope.send(r, [&](const HttpResponse&) { ++after; }), 0u);
    EXPECT_FALSE(scope.play(w.clip));
  });
  runUntil(*w.rt, 500);
  w.progress.notify(1);
  EXPECT_FALSE(scope.isOpen());
  EXPECT_EQ(closings, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(w.progress.size(), 0u);
  EXPECT_EQ(w.http.active(), 0);
  // A call asked of a closed scope to run on closing runs at once.
  scope.onClose([&] { ++closings; });
  EXPECT_EQ(closings, 2);
}

TEST(SceneScope, WorkRemovedByHandStaysRemoved) {
  World w;
  const ScopeServices services{&w.rt->timers, &w.rt->tweens, &w.rt->manager, &w.rt->frames, &w.rt->input};
  SceneScope scope(services);
  int frames = 0, keys = 0, touches = 0;
  int frame = scope.onFrame([&](const FrameEvent&) { ++frames; });
  int key = scope.onKey([&](KeyEvent&) { return ++keys, true; });
  int touch = scope.onTouch(w.button, [&](TouchEvent&) { return ++touches, true; });
  w.rt->frame();
  scope.removeFrameListener(frame);
  scope.removeInputListener(key);
  scope.removeObjectListener(w.button, touch);
  w.rt->frame();
  w.rt->input.key("down", "back");
  testsupport::tapAt(*w.rt, 100, 100);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(touches, 0);
  EXPECT_FALSE(w.button->hasTouchListeners());
  // Without an HTTP client or audio system wired, the scope says so.
  EXPECT_FALSE(scope.hasHttp());
  EXPECT_EQ(scope.send(HttpRequest{}, [](const HttpResponse&) {}), 0u);
  EXPECT_FALSE(scope.play(w.clip));
}

#endif  // ENGINE_HAS_LOOPBACK_SERVER

TEST(Listeners, RemovalWhileNotifyingAndAfterTheListIsGone) {
  auto list = std::make_unique<Listeners<int>>();
  std::vector<std::string> heard;
  int second = 0;
  list->add([&](const int& v) {
    heard.push_back("first " + std::to_string(v));
    list->remove(second);
    list->add([&](const int& w) { heard.push_back("added " + std::to_string(w)); });
  });
  second = list->add([&](const int&) { heard.push_back("second"); });
  list->notify(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1"}));
  EXPECT_EQ(list->size(), 2u);
  auto remover = list->remover(1);
  remover();
  list->notify(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "added 2"}));
  list.reset();
  remover();  // harmless once the list is gone
}

}  // namespace
