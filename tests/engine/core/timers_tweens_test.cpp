/*
 * Runs timers and tweens on a clock that moves only when frames are stepped, so callback times and
 * end values can be worked out beforehand. Callbacks write into locals, runUntil steps frames up
 * to a clock time, and the assertions then read the locals or the animated object. The times given
 * to runUntil are absolute, so later calls in a test carry on from earlier ones. The last tests
 * cover the manager, which pauses, resumes and cancels its own timers and tweens as a set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/easing.hpp"
#include "tests/support/runtime.hpp"

using namespace engine;
using testsupport::makeRuntime;
using testsupport::runUntil;

TEST(Timers, IterationCounts) {
  struct Case {
    int iterations;
    double runMs;
    int expected;
  };
  // 100 ms timers: once, three times, and for ever (0 and -1).
  for (Case c : {Case{1, 1000, 1}, Case{3, 1000, 3}, Case{0, 1000, 10}, Case{-1, 550, 5}}) {
    auto rt = makeRuntime();
    int fired = 0;
    rt->timers.performWithDelay(
        100, [&](const TimerEvent& e) { fired = e.count; }, c.iterations);
    // Ten calls in 1000 ms require repeats to be counted from the due time. Counted from the frame
    // that fired, they would come every 125 ms, which gives 8. At 550 ms the sixth call, due at
    // 600, is still ahead.
    runUntil(*rt, c.runMs);
    EXPECT_EQ(fired, c.expected) << "iterations " << c.iterations;
  }
}

TEST(Timers, FiresOnFirstFrameAtOrAfterDueTime) {
  auto rt = makeRuntime();
  double firedAt = -1;
  rt->timers.performWithDelay(100, [&] { firedAt = rt->clock.ms(); });
  runUntil(*rt, 500);
  // Frames fall every 41.67 ms: the first at or after 100 ms is the third.
  EXPECT_NEAR(firedAt, 125.0, 1e-6);
}

TEST(Timers, PauseResumeOneHandleKeepsRemainingTime) {
  auto rt = makeRuntime();
  double firedAt = -1;
  auto h = rt->timers.performWithDelay(500, [&] { firedAt = rt->clock.ms(); });
  runUntil(*rt, 200);  // 208.3: about 291.7 ms left
  h.pause();
  EXPECT_TRUE(h.isPaused());
  runUntil(*rt, 2000);
  EXPECT_LT(firedAt, 0);
  h.resume();
  runUntil(*rt, 3000);
  // The remaining 291.67 ms end right on a frame (7 x 41.67 after 2000), where rounding may decide
  // between that frame and the next. The upper bound therefore leaves room for one more frame.
  EXPECT_GE(firedAt, 2000 + 291.0);
  EXPECT_LE(firedAt, 2000 + 291.7 + 42);
}

TEST(Timers, CancelDuringOwnCallbackStopsRepeats) {
  auto rt = makeRuntime();
  int fired = 0;
  // Declared before the timer is made, because the callback captures the handle by reference and
  // uses it when it fires.
  TimerHandle h;
  h = rt->timers.performWithDelay(
      50,
      [&] {
        if (++fired == 2) h.cancel();
      },
      0);
  runUntil(*rt, 2000);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(h.isActive());
}

TEST(Timers, CallbackCancellingAnotherDueTimerWins) {
  auto rt = makeRuntime();
  bool secondRan = false;
  TimerHandle second;
  // Both timers, due at 100 and 101 ms, fall into the frame at 125 ms. The second is already due
  // when it is cancelled, so the cancellation must be noticed between the two calls.
  rt->timers.performWithDelay(100, [&] { second.cancel(); });
  second = rt->timers.performWithDelay(101, [&] { secondRan = true; });
  runUntil(*rt, 1000);
  EXPECT_FALSE(secondRan);
}

TEST(Timers, ThrowingCallbackGoesToErrorHook) {
  auto rt = makeRuntime();
  std::string seen;
  rt->errors.setHandler([&](const std::string& m) {
    seen = m;
    return true;
  });
  int after = 0;
  rt->timers.performWithDelay(10, [] { throw std::runtime_error("boom"); });
  rt->timers.performWithDelay(20, [&] { ++after; });
  runUntil(*rt, 200);
  // Both timers are due in the first frame, at 41.67 ms, so the throw must not end the pass over
  // the timers that are left.
  EXPECT_EQ(seen, "boom");
  EXPECT_EQ(after, 1);
}

TEST(Tweens, AbsoluteAndRelativeEndExactly) {
  auto rt = makeRuntime();
  auto r = rt->display.newRect(nullptr, 10, 20, 100, 50);
  bool done = false;
  TweenParams p;
  p.props = {{"x", 300}, {"rotation", 90}};
  p.time = 400;
  p.easing = easing::outQuad;
  p.onComplete = [&](DisplayObject*) { done = true; };
  rt->tweens.to(r, p);
  TweenParams rel;
  // Relative amounts are added to the starting values: 20 - 7.5 = 12.5 for y and 1 + 0.25 = 1.25
  // for xScale.
  rel.props = {{"y", -7.5}, {"xScale", 0.25}};
  rel.time = 333;
  rt->tweens.by(r, rel);
  runUntil(*rt, 1000);
  EXPECT_TRUE(done);
  // Exact comparison is intended. Neither 400 nor 333 ms falls on a frame, so the last step has to
  // land on the target rather than overshoot or stop near it.
  EXPECT_EQ(r->x, 300);
  EXPECT_EQ(r->rotation, 90);
  EXPECT_EQ(r->y, 12.5);
  EXPECT_EQ(r->xScale, 1.25);
}

TEST(Tweens, RelativeStartsFromValueAtStartNotCreation) {
  auto rt = makeRuntime();
  auto r = rt->display.newRect(nullptr, 0, 0, 10, 10);
  TweenParams p;
  p.props = {{"x", 10}};
  p.delay = 200;
  p.time = 100;
  p.delta = true;
  rt->tweens.to(r, p);
  r->x = 50;  // moved before the delay ends
  runUntil(*rt, 1000);
  // The start is read when the delay runs out: 50 + 10 = 60. Read at creation, it would have given
  // 10.
  EXPECT_EQ(r->x, 60);
}

TEST(Tweens, EveryEasingEndsExactlyAtTarget) {
  const char* names[] = {"linear",       "inQuad",   "outQuad",   "inOutQuad",  "inCubic",   "outCubic",
                         "inOutCubic",   "inExpo",   "outExpo",   "inOutExpo",  "inSine",    "outSine",
                         "inOutSine",    "inBack",   "outBack",   "inOutBack",  "inElastic", "outElastic",
                         "inOutElastic", "inBounce", "outBounce", "inOutBounce"};
  for (const char* n : names) {
    auto e = easing::byName(n);
    // The ends must be exact for every curve. The usual exponential formula 2^(10(t - 1)) gives
    // about 0.001 at t = 0, so such a curve needs its end points pinned.
    EXPECT_EQ(e(0.0), 0.0) << n;
    EXPECT_EQ(e(1.0), 1.0) << n;
    auto rt = makeRuntime();
    auto r = rt->display.newRect(nullptr, 0, 0, 10, 10);
    TweenParams p;
    p.props = {{"y", 123.456}};
    p.time = 250;
    p.easing = e;
    rt->tweens.to(r, p);
    runUntil(*rt, 500);
    EXPECT_EQ(r->y, 123.456) << n;
  }
}

TEST(Tweens, AlphaTargetBeyondOneIsClampedOnAssignment) {
  // Aiming at alpha 5 over 3000 ms from 0 reaches full opacity at 600 ms.
  auto rt = makeRuntime();
  auto r = rt->display.newRect(nullptr, 0, 0, 10, 10);
  r->alpha = 0;
  TweenParams p;
  p.props = {{"alpha", 5}};
  p.time = 3000;
  rt->tweens.to(r, p);
  runUntil(*rt, 300);
  EXPECT_NEAR(static_cast<double>(r->alpha), 5 * 333.333 / 3000, 0.001);  // frame at 333 ms
  runUntil(*rt, 700);
  EXPECT_EQ(static_cast<double>(r->alpha), 1.0);
  // The limit belongs to the assignment to alpha, not to the tween, so a direct write is held to
  // 0..1 as well.
  r->alpha = -2;
  EXPECT_EQ(static_cast<double>(r->alpha), 0.0);
}

TEST(Tweens, RemovedObjectEndsWithoutCallback) {
  auto rt = makeRuntime();
  auto g = rt->display.newGroup();
  auto r = rt->display.newRect(g.get(), 0, 0, 10, 10);
  bool completed = false;
  TweenParams p;
  p.props = {{"x", 100}};
  p.time = 200;
  p.onComplete = [&](DisplayObject*) { completed = true; };
  rt->tweens.to(r, p);
  runUntil(*rt, 100);
  double xAtRemoval = r->x;
  g->removeSelf();  // the child goes with its group
  runUntil(*rt, 500);
  EXPECT_FALSE(completed);
  // The local pointer keeps the rectangle readable after removal; x must stay where the last step
  // before the removal left it.
  EXPECT_EQ(r->x, xAtRemoval);
  EXPECT_EQ(rt->tweens.size(), 0u);
}

TEST(Tweens, PauseAndResumeOneHandle) {
  auto rt = makeRuntime();
  auto r = rt->display.newRect(nullptr, 0, 0, 10, 10);
  TweenParams p;
  p.props = {{"x", 100}};
  p.time = 1000;
  auto h = rt->tweens.to(r, p);
  runUntil(*rt, 500);
  h.pause();
  double frozen = r->x;
  runUntil(*rt, 3000);
  EXPECT_EQ(r->x, frozen);
  h.resume();
  // Half of the 1000 ms was left at the pause, so after resuming at 3000 the tween ends at 3500:
  // not yet done at 3400, done by 3600.
  runUntil(*rt, 3400);
  EXPECT_LT(r->x, 100);
  runUntil(*rt, 3600);
  EXPECT_EQ(r->x, 100);
}

TEST(Manager, PauseAllAndCancelAllLeavePlainTimersAndTweensAlone) {
  auto rt = makeRuntime();
  auto r = rt->display.newRect(nullptr, 0, 0, 10, 10);
  auto q = rt->display.newRect(nullptr, 0, 0, 10, 10);
  int managed = 0, plain = 0;
  rt->manager.timer(
      100, [&] { ++managed; }, 0);
  rt->timers.performWithDelay(
      100, [&] { ++plain; }, 0);
  TweenParams p;
  p.props = {{"x", 1000}};
  // The managed tween runs for 1000 ms, rests for 500 and runs for 500 more, so it is cancelled
  // with 500 ms to go and stays short of 1000. The plain one runs through to its target.
  p.time = 2000;
  rt->manager.to(r, p);
  rt->tweens.to(q, p);
  runUntil(*rt, 1000);
  rt->manager.pauseAll();
  int managedAtPause = managed, plainAtPause = plain;
  double rx = r->x, qx = q->x;
  runUntil(*rt, 1500);
  EXPECT_EQ(managed, managedAtPause);
  EXPECT_GT(plain, plainAtPause);
  EXPECT_EQ(r->x, rx);
  EXPECT_GT(q->x, qx);
  rt->manager.resumeAll();
  runUntil(*rt, 2000);
  EXPECT_GT(managed, managedAtPause);
  rt->manager.cancelAll();
  int managedAtCancel = managed;
  runUntil(*rt, 4000);
  EXPECT_EQ(managed, managedAtCancel);
  EXPECT_EQ(q->x, 1000);
  EXPECT_LT(r->x, 1000);
}

TEST(Manager, DropFinishedForgetsEndedEntries) {
  auto rt = makeRuntime();
  rt->manager.timer(10, [] {});
  rt->manager.timer(
      10, [] {}, 0);
  runUntil(*rt, 200);
  // The one-shot timer has fired but still counts until dropFinished() is called; the endless one
  // stays after it.
  EXPECT_EQ(rt->manager.timerCount(), 2u);
  rt->manager.dropFinished();
  EXPECT_EQ(rt->manager.timerCount(), 1u);
}

TEST(Manager, TimerMadeAfterCancelAllIsNotCaught) {
  // A scene's exit cancels everything; the next scene's paused timers live on.
  auto rt = makeRuntime();
  int fired = 0;
  // Called with nothing to cancel: it must act on the entries present at that moment and leave no
  // state behind that stops a later timer.
  rt->manager.cancelAll();
  auto h = rt->manager.timer(100, [&] { ++fired; });
  h.pause();
  rt->frame();
  h.resume();
  runUntil(*rt, 500);
  EXPECT_EQ(fired, 1);
}
