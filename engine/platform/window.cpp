/*
 * Starts SDL video, opens one window and turns its events into runtime input. Opening must succeed
 * before polling, which asks the window for its sizes. A mouse position passes from window
 * coordinates to pixels and then to content coordinates before it is sent as a touch, and keys are
 * sent under lower-case or app-specific names.
 */
#include "engine/platform/window.hpp"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "engine/runtime.hpp"

namespace engine {

Window::~Window() {
  // The window goes before the video subsystem it depends on. Each part is released only if open()
  // got that far.
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::open(Runtime& rt, const std::string& title, int width, int height, bool headless, std::string& error) {
  headless_ = headless;
  if (headless) {
    const char* drivers[] = {"offscreen", "dummy"};
    for (const char* d : drivers) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, d);
      // In SDL an environment variable outranks a hint of normal priority, so a driver already set
      // there has to be overwritten too.
      setenv("SDL_VIDEODRIVER", d, 1);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        driver_ = d;
        break;
      }
    }
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
    const char* d = SDL_GetCurrentVideoDriver();
    driver_ = d ? d : "";
  }
  // An empty driver name marks failure for both branches above.
  if (driver_.empty()) {
    error = std::string("cannot start video: ") + SDL_GetError();
    return false;
  }
  // Set before the window is created, so the destructor also shuts SDL down when that creation
  // fails.
  sdlStarted_ = true;
  Uint32 flags = headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    error = std::string("cannot open window: ") + SDL_GetError();
    return false;
  }
  rt.area.setWindowSize(width, height);
  if (!headless) SDL_DisableScreenSaver();
  return true;
}

std::string Window::keyNameFor(int key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "back";
    case SDLK_MENU:
    case SDLK_APPLICATION:
    case SDLK_F10: return "menu";
    case SDLK_VOLUMEUP: return "volumeUp";
    case SDLK_VOLUMEDOWN: return "volumeDown";
    default: break;
  }
  // Other keys use SDL's own name in lower case, so "Space" becomes "space"; a key SDL has no name
  // for gives an empty string.
  std::string n = SDL_GetKeyName(static_cast<SDL_Keycode>(key));
  for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n;
}

void Window::pollEvents(Runtime& rt) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: rt.requestExit(0); break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          int pw = 0, ph = 0;
          // The area is kept in pixels, while the event's own size is in window coordinates, so
          // the size is asked for again.
          SDL_GetWindowSizeInPixels(window_, &pw, &ph);
          rt.area.setWindowSize(pw, ph);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        // Motion counts only while the left button is held; hovering and the other buttons produce
        // no touches.
        if (ev.type == SDL_MOUSEMOTION && !(ev.motion.state & SDL_BUTTON_LMASK)) break;
        if (ev.type != SDL_MOUSEMOTION && ev.button.button != SDL_BUTTON_LEFT) break;
        int wx = ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x;
        int wy = ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y;
        // Window coordinates to pixels (high-density displays), then content.
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        // In a window 800 wide with 1600 pixels, x = 100 becomes pixel 200.
        double px = wx * static_cast<double>(pw) / ww, py = wy * static_cast<double>(ph) / wh;
        const char* phase = ev.type == SDL_MOUSEBUTTONDOWN ? "began" : ev.type == SDL_MOUSEBUTTONUP ? "ended" : "moved";
        rt.input.touch(phase, rt.area.toContentX(px), rt.area.toContentY(py), 0, rt.clock.ms());
        break;
      }
      case SDL_KEYDOWN:
        // Auto-repeat is dropped, so holding a key gives a single "down".
        if (!ev.key.repeat) rt.input.key("down", keyNameFor(ev.key.keysym.sym));
        break;
      case SDL_KEYUP: rt.input.key("up", keyNameFor(ev.key.keysym.sym)); break;
      default: break;
    }
  }
}

}  // namespace engine
