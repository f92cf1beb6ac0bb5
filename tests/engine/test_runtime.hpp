#pragma once
#include <memory>

#include "engine/runtime.hpp"

namespace enginetest {

// A runtime on the virtual clock, as headless runs use.
inline std::unique_ptr<engine::Runtime> makeRuntime() {
  engine::RuntimeOptions o;
  o.headless = true;
  o.virtualClock = true;
  return std::make_unique<engine::Runtime>(o);
}

// Runs frames until the app clock reaches ms.
inline void runUntil(engine::Runtime& rt, double ms) {
  while (rt.clock.ms() + 1e-9 < ms) rt.frame();
}

}  // namespace enginetest
