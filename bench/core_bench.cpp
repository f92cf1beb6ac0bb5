/*
 * Measures a frame update and a hit test on the same kind of busy scene: 50 groups of 20
 * rectangles, with tweens and timers added. Each benchmark builds its own runtime before its loop,
 * so the setup is not timed.
 */
#include <benchmark/benchmark.h>

#include "engine/runtime.hpp"

using namespace engine;

namespace {
std::unique_ptr<Runtime> busyRuntime(std::vector<ObjectPtr>& objects) {
  RuntimeOptions o;
  o.headless = o.virtualClock = true;
  auto rt = std::make_unique<Runtime>(o);
  auto root = rt->display.newGroup(rt->display.stage().scenes.get());
  for (int g = 0; g < 50; ++g) {
    auto group = rt->display.newGroup(root.get());
    group->x = g * 20;
    group->rotation = g;
    for (int i = 0; i < 20; ++i) {
      // Steps of 10 and 5 against a size of 30 by 20 make neighbours in a group overlap.
      auto r = rt->display.newRect(group.get(), i * 10, i * 5, 30, 20);
      r->addTouchListener([](TouchEvent&) { return false; });
      objects.push_back(r);
    }
  }
  for (int i = 0; i < 200; ++i) {
    TweenParams p;
    p.props = {{"x", 1000}, {"alpha", 0.2}};
    p.time = 1e9;  // never ends during the benchmark
    p.easing = easing::inOutQuad;
    // Every fifth object is tweened; the last index is 199 * 5 = 995, within the 1,000.
    rt->tweens.to(objects[static_cast<size_t>(i * 5)], p);
  }
  for (int i = 0; i < 100; ++i)
    rt->timers.performWithDelay(
        50 + i, [] {}, 0);
  return rt;
}
}  // namespace

// One frame's update (no drawing): 1,000 objects, 200 tweens, 100 timers.
static void BM_FrameUpdate(benchmark::State& state) {
  std::vector<ObjectPtr> objects;
  auto rt = busyRuntime(objects);
  for (auto _ : state) rt->frame();
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

// Hit testing a touch through the same 1,000 objects.
static void BM_HitTest(benchmark::State& state) {
  std::vector<ObjectPtr> objects;
  auto rt = busyRuntime(objects);
  double x = 0;
  for (auto _ : state) {
    // The point moves through 7, 14 and on to 1106, then restarts at 0.
    x = x > 1100 ? 0 : x + 7;
    benchmark::DoNotOptimize(rt->input.hitTest(x, 300));
  }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);
