/*
 * Steps the runtime by hand and checks what one frame() call does: the order of its stages, and
 * how the listener list copes with changes and throws while it is being walked. Callbacks write
 * into locals that are compared once the frames have run. Time is virtual and moves by a fixed
 * step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/runtime.hpp"

using namespace engine;
using testsupport::makeRuntime;

TEST(FrameListeners, AddedDuringDispatchRunsNextFrame) {
  auto rt = makeRuntime();
  std::vector<std::pair<long, char>> log;
  rt->frames.add([&](const FrameEvent& e) {
    log.push_back({e.frame, 'a'});
    // Frame numbers start at 1. The new listener must miss the frame that adds it, so no {1, 'b'}
    // is expected.
    if (e.frame == 1) rt->frames.add([&](const FrameEvent& f) { log.push_back({f.frame, 'b'}); });
  });
  rt->frame();
  rt->frame();
  std::vector<std::pair<long, char>> expected{{1, 'a'}, {2, 'a'}, {2, 'b'}};
  EXPECT_EQ(log, expected);
}

TEST(FrameListeners, RemovalDuringDispatchIsSafe) {
  auto rt = makeRuntime();
  int a = 0, b = 0, c = 0;
  // Captured by reference, so idB can be filled in after the first listener is registered and
  // still be right when that one runs.
  int idB = 0, idA = 0;
  idA = rt->frames.add([&](const FrameEvent&) {
    ++a;
    rt->frames.remove(idA);  // removes itself
    rt->frames.remove(idB);  // and a later one, before it runs
  });
  idB = rt->frames.add([&](const FrameEvent&) { ++b; });
  rt->frames.add([&](const FrameEvent&) { ++c; });
  rt->frame();
  rt->frame();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(rt->frames.size(), 1u);
}

TEST(FrameLoop, OrderInsideAFrame) {
  auto rt = makeRuntime();
  std::vector<std::string> order;
  auto r = rt->display.newRect(nullptr, 0, 0, 1, 1);
  rt->pollEvents = [&] { order.push_back("input"); };
  rt->addPump([&](int) {
    order.push_back("network");
    return 0;
  });
  // A zero delay and a zero tween time both come due in the first frame, so one frame() shows
  // every stage.
  rt->timers.performWithDelay(0, [&] { order.push_back("timer"); });
  TweenParams p;
  p.props = {{"x", 1}};
  p.time = 0;
  p.onComplete = [&](DisplayObject*) { order.push_back("tween"); };
  rt->tweens.to(r, p);
  rt->frames.add([&](const FrameEvent&) { order.push_back("listener"); });
  rt->render = [&] { order.push_back("render"); };
  rt->frame();
  std::vector<std::string> expected{"input", "network", "timer", "tween", "listener", "render"};
  EXPECT_EQ(order, expected);
}

TEST(FrameLoop, VirtualClockMovesOneFrameAtATime) {
  auto rt = makeRuntime();
  for (int i = 0; i < 24; ++i) rt->frame();
  EXPECT_DOUBLE_EQ(rt->clock.ms(), 1000.0);
  auto* v = rt->clock.virtualSource();
  ASSERT_NE(v, nullptr);
  // The 1000 ms already run still count: 1800000000 s + 0.75 s + 1 s.
  v->setStart(1800000000, 750);
  EXPECT_DOUBLE_EQ(rt->clock.wall(), 1800000001.75);
  EXPECT_EQ(rt->clock.wallWhole(), 1800000001);
}

TEST(FrameLoop, ListenerExceptionDoesNotStopTheFrame) {
  auto rt = makeRuntime();
  rt->errors.setSwallowAll(true);
  int later = 0;
  rt->frames.add([](const FrameEvent&) { throw std::runtime_error("bad"); });
  rt->frames.add([&](const FrameEvent&) { ++later; });
  rt->frame();
  rt->frame();
  EXPECT_EQ(later, 2);
  EXPECT_EQ(rt->errors.errorCount(), 2);
}
