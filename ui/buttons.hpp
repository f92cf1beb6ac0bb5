#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/input/events.hpp"
#include "engine/runtime.hpp"
#include "services/random_source.hpp"
#include "state/global_state.hpp"

namespace zorpi {

// The standard handling of picture buttons and the small display effects that
// every screen shares: press and release animations, the blink step, the
// sliding backdrop, the sparkle and random names.
//
// Fields kept on the objects (in their property bag):
//   "touchFunction"  ButtonAction, run 300 ms after a release
//   "animated"       bool, true from a press until its release has ended
//   "blinkTimer"     bool, false while a blink step runs, true when it ended
// Options of one blink step; either may be given alone.
struct BlinkOptions {
  double minAlpha = 0.3;
  double scaleDelta = 0.05;
};

class ButtonKit {
 public:
  using ButtonAction = std::function<void(const engine::ObjectPtr&, const engine::TouchEvent&)>;
  ButtonKit(engine::Runtime& rt, GlobalState& state, RandomSource& random) : rt_(rt), state_(state), random_(random) {}

  // The button convention: touch = touchPreprocess, touchFunction = action.
  void makeButton(const engine::ObjectPtr& obj, ButtonAction action);
  // The touch listener of picture buttons; always reports the touch handled.
  bool touchPreprocess(const engine::ObjectPtr& obj, const engine::TouchEvent& e);

  engine::ObjectPtr animatePress(const engine::ObjectPtr& obj);
  engine::ObjectPtr animateRelease(const engine::ObjectPtr& obj);

  // One step of a blink; callers chain the steps when "blinkTimer" is true.
  void zorpiBlink(const engine::ObjectPtr& obj, double timeMs, BlinkOptions opts = {});

  engine::GroupPtr buildScrollingBackground();
  void flare(const engine::ObjectPtr& obj);
  // Random letters and digits; nothing for a length below 1.
  std::optional<std::string> randomString(int length = 1);

  // A press shrinks every button by this many units of its unscaled width.
  static constexpr double kPressShrinkUnits = 0.04 * 300;
  static constexpr double kActionDelayMs = 300;

 private:
  double pressStep(const engine::DisplayObject& o) const;

  engine::Runtime& rt_;
  GlobalState& state_;
  RandomSource& random_;
};

// Flags in an object's property bag.
bool flagOf(engine::DisplayObject& o, const std::string& key);
void setFlag(engine::DisplayObject& o, const std::string& key, bool v);

}  // namespace zorpi
