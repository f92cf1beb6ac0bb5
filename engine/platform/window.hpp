#pragma once
#include <string>

struct SDL_Window;

namespace engine {

class Runtime;

// The SDL window and its event pump. Headless runs use SDL's offscreen video
// driver (falling back to the dummy one), so no display is needed. Mouse
// buttons become touches (id 0); Escape is "back", Menu and F10 are "menu".
class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Returns false with a message when SDL cannot start.
  bool open(Runtime& rt, const std::string& title, int width, int height, bool headless, std::string& error);
  // Feeds pending window events into the runtime's input; also answers quit.
  void pollEvents(Runtime& rt);
  SDL_Window* sdlWindow() const { return window_; }
  bool headless() const { return headless_; }
  const std::string& videoDriver() const { return driver_; }

  // Maps SDL key names to the app's key names.
  static std::string keyNameFor(int sdlKeycode);

 private:
  SDL_Window* window_ = nullptr;
  bool headless_ = false;
  bool sdlStarted_ = false;
  std::string driver_;
};

}  // namespace engine
