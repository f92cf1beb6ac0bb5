/*
 * Carries out small system requests, keeping the current value of each setting and a log of
 * requests as text. The activity indicator is the one with a life of its own: a display group plus
 * a frame listener that turns it, created and removed together. A non-null spinner_ is what marks
 * it as on.
 */
#include "engine/native/system_ui.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/native/drawing.hpp"
#include "engine/runtime.hpp"

namespace engine {

// Takes the wheel and its frame listener down through rt_, so the Runtime must still be usable
// here.
SystemUi::~SystemUi() { setActivityIndicator(false); }

void SystemUi::requestExit() {
  requests_.push_back("exit");
  rt_.requestExit(0);
}

void SystemUi::setActivityIndicator(bool on) {
  // Repeated calls stop here; otherwise a second "on" would lose the first listener's id, and an
  // "off" without a wheel would use a null spinner_.
  if (on == activityIndicator()) return;
  requests_.push_back(std::string("activityIndicator ") + (on ? "true" : "false"));
  if (!on) {
    rt_.frames.remove(spinListener_);
    spinListener_ = 0;
    spinner_->removeSelf();
    spinner_.reset();
    return;
  }
  Display& d = rt_.display;
  spinner_ = d.newGroup(d.stage().system.get());
  spinner_->name = "activityIndicator";
  native_drawing::addTouchBlocker(rt_, *spinner_, 0.0);
  GroupPtr wheel = d.newGroup(spinner_.get());
  wheel->x = rt_.area.contentWidth / 2;
  wheel->y = rt_.area.contentHeight / 2;
  auto back = d.newRoundedRect(wheel.get(), 0, 0, 120, 120, 20);
  back->fill = Paint::solid({0, 0, 0, 0.6f});
  for (int i = 0; i < 12; ++i) {  // twelve spokes fading round the wheel
    // The angle runs from the top: i = 3 gives a quarter turn, so position (30, 0) and rotation
    // 90, which points the spoke outward.
    double a = i * M_PI / 6;
    auto spoke = d.newRoundedRect(wheel.get(), 30 * std::sin(a), -30 * std::cos(a), 8, 22, 4);
    spoke->rotation = i * 30;
    spoke->fill = Paint::solid({1, 1, 1, 1});
    spoke->alpha = 0.25 + 0.75 * i / 11.0;
  }
  // The listener holds the wheel weakly, so it neither keeps it alive nor touches it once it is
  // gone.
  std::weak_ptr<Group> weak = wheel;
  spinListener_ = rt_.frames.add([weak](const FrameEvent& e) {
    // Turns in steps of one spoke, 30 degrees every 83 ms: at 250 ms that is step 3, or 90
    // degrees.
    if (auto w = weak.lock()) w->rotation = std::fmod(std::floor(e.timeMs / 83.0) * 30.0, 360.0);
  });
}

void SystemUi::setIdleTimer(bool enabled) {
  idleTimer_ = enabled;
  requests_.push_back(std::string("idleTimer ") + (enabled ? "true" : "false"));
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (enabled)
      SDL_EnableScreenSaver();
    else
      SDL_DisableScreenSaver();
  }
}

void SystemUi::setStatusBar(const std::string& mode) {
  statusBar_ = mode;
  requests_.push_back("statusBar " + mode);
}

void SystemUi::setSystemUiVisibility(const std::string& mode) {
  uiMode_ = mode;
  requests_.push_back("systemUiVisibility " + mode);
}

nlohmann::ordered_json SystemUi::dump() const {
  return {{"activityIndicator", activityIndicator()},
          {"idleTimer", idleTimer_},
          {"statusBar", statusBar_},
          {"systemUiVisibility", uiMode_},
          {"requests", requests_}};
}

}  // namespace engine
