#pragma once
// A headless runtime on the virtual clock and the helpers tests drive it with:
// running frames, touching the screen, and small pictures to show.
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "engine/runtime.hpp"

namespace testsupport {

// The options of a headless run: no window, and time only moves frame by frame.
inline engine::RuntimeOptions headlessOptions() {
  engine::RuntimeOptions o;
  o.headless = true;
  o.virtualClock = true;
  return o;
}

inline std::unique_ptr<engine::Runtime> makeRuntime() { return std::make_unique<engine::Runtime>(headlessOptions()); }

// Runs frames until the app clock reaches ms.
inline void runUntil(engine::Runtime& rt, double ms) {
  while (rt.clock.ms() + 1e-9 < ms) rt.frame();
}

// Runs frames as long as the next one still ends before ms.
inline void runBefore(engine::Runtime& rt, double ms) {
  while (rt.clock.ms() + engine::Runtime::kFrameMs + 1e-9 < ms) rt.frame();
}

inline void touch(engine::Runtime& rt, const std::string& phase, double x, double y, long id = 0) {
  rt.input.touch(phase, x, y, id, rt.clock.ms());
}

inline void tapAt(engine::Runtime& rt, double x, double y) {
  touch(rt, "began", x, y);
  touch(rt, "ended", x, y);
}

// The middle of an object's bounds on the screen.
inline engine::Point centre(const engine::DisplayObject& o) {
  engine::Bounds b = o.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// A plain PNG of the given size.
inline bool writePng(const std::string& path, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace testsupport
