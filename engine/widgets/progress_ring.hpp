#pragma once
#include <memory>

#include "engine/core/tweens.hpp"
#include "engine/display/display_object.hpp"

namespace engine {

class Runtime;

struct ProgressRingOptions {
  double radius = 100;
  Color bgColor{0.8f, 0.8f, 0.8f, 1};
  Color ringColor{0.2f, 0.6f, 1, 1};
  double ringDepth = 0.25;  // thickness of the ring as a fraction of the radius
  Color strokeColor{0, 0, 0, 1};
  double strokeWidth = 0;
  double time = 10000;  // ms for a full ring
  double position = 0;  // start, 0 to 1 (clockwise from the top)
};

// A ring-shaped progress indicator: a disc of the background colour and, over
// it, an arc of the ring colour from the top, clockwise, as far as the
// position. goTo() animates the arc to a position over a time (by default the
// share of a full ring's time that the distance makes).
class ProgressRing : public Group {
 public:
  static std::shared_ptr<ProgressRing> create(Runtime& rt, Group* parent, ProgressRingOptions opts);

  void goTo(double position, double timeMs = -1);
  void setPosition(double position);  // at once, stopping an animation
  double position() const { return position_; }
  bool isAnimating() const { return tween_.isActive(); }
  void pause() { tween_.pause(); }
  void resume() { tween_.resume(); }

  static constexpr int kSegments = 120;  // arc points of a full ring

 private:
  explicit ProgressRing(Runtime& rt) : rt_(rt) {}
  void redraw();

  Runtime& rt_;
  ProgressRingOptions opts_;
  double position_ = 0;
  std::shared_ptr<LineObject> arc_;
  TweenHandle tween_;
};

}  // namespace engine
