/*
 * Draws a ring that fills clockwise over a disc and animates it with a tween. setPosition() and
 * goTo() both cancel the running tween first, so a single source changes position_ at a time, and
 * each change ends in redraw(), which rebuilds the arc from position_ and the options. The tween's
 * callbacks hold the ring weakly and do nothing once it is gone or removed.
 */
#include "engine/widgets/progress_ring.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime.hpp"

namespace engine {

std::shared_ptr<ProgressRing> ProgressRing::create(Runtime& rt, Group* parent, ProgressRingOptions opts) {
  std::shared_ptr<ProgressRing> r(new ProgressRing(rt));
  r->name = "progressRing";
  r->opts_ = opts;
  Display& d = rt.display;
  auto disc = d.newCircle(r.get(), 0, 0, opts.radius);
  disc->fill = Paint::solid(opts.bgColor);
  disc->strokeColor = opts.strokeColor;
  disc->strokeWidth = opts.strokeWidth;
  d.place(parent, r);
  // Comes after the disc, because this first redraw creates the arc, which must lie above it.
  r->setPosition(opts.position);
  return r;
}

void ProgressRing::setPosition(double position) {
  tween_.cancel();
  position_ = std::clamp(position, 0.0, 1.0);
  redraw();
}

void ProgressRing::goTo(double position, double timeMs) {
  position = std::clamp(position, 0.0, 1.0);
  tween_.cancel();
  // A negative time stands for the distance's share of a full ring: 0.25 to 0.75 at 10000 ms takes
  // 5000. No distance gives 0 and ends in setPosition().
  if (timeMs < 0) timeMs = std::abs(position - position_) * opts_.time;
  if (timeMs <= 0) {
    setPosition(position);
    return;
  }
  std::weak_ptr<ProgressRing> weak = std::static_pointer_cast<ProgressRing>(shared_from_this());
  TweenParams p;
  p.time = timeMs;
  p.onComplete = [weak, position](DisplayObject*) {
    if (auto r = weak.lock(); r && !r->isRemoved()) {
      r->position_ = position;  // the exact end
      r->redraw();
    }
  };
  tween_ = rt_.tweens.value(
      position_, position,
      [weak](double v) {
        if (auto r = weak.lock(); r && !r->isRemoved()) {
          r->position_ = v;
          r->redraw();
        }
      },
      p);
}

void ProgressRing::redraw() {
  // The arc runs along the middle of the ring's depth, as thick as the depth.
  const double depth = opts_.radius * std::clamp(opts_.ringDepth, 0.0, 1.0);
  const double mid = opts_.radius - depth / 2;
  auto pointAt = [&](double fraction) {
    double a = fraction * 2 * M_PI;  // clockwise from the top, y downwards
    return Point{mid * std::sin(a), -mid * std::cos(a)};
  };
  Point first = pointAt(0);
  if (!arc_) {
    arc_ = rt_.display.newLine(this, first.x, first.y, first.x, first.y);
    arc_->strokeColor = opts_.ringColor;
    arc_->strokeWidth = depth;
    arc_->name = "progressArc";
  }
  // Half a ring takes 60 chords; rounding up gives even 0.001 one chord, and 0 hides the arc.
  int steps = static_cast<int>(std::ceil(position_ * kSegments));
  arc_->isVisible = steps >= 1;
  arc_->points.assign(1, Point{0, 0});
  for (int i = 1; i <= steps; ++i) {
    Point p = pointAt(position_ * i / steps);
    arc_->points.push_back({p.x - first.x, p.y - first.y});
  }
}

}  // namespace engine
