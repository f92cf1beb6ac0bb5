#pragma once
#include <vector>

#include "engine/display/geometry.hpp"

namespace engine {

// A Bézier curve over its control points; its degree is one less than their
// number (four points make the usual cubic).
class BezierCurve {
 public:
  explicit BezierCurve(std::vector<Point> controls) : controls_(std::move(controls)) {}
  static BezierCurve cubic(Point p0, Point p1, Point p2, Point p3) { return BezierCurve({p0, p1, p2, p3}); }

  // The point at t in [0, 1] (clamped), by de Casteljau's construction, which
  // stays exact at the ends: t = 0 gives the first control point, t = 1 the last.
  Point at(double t) const;
  // count points at t = 1/count, 2/count, ..., 1 (count >= 1), or from t = 0
  // when includeStart is set (count + 1 points).
  std::vector<Point> samples(int count, bool includeStart = false) const;
  const std::vector<Point>& controls() const { return controls_; }
  int degree() const { return static_cast<int>(controls_.size()) - 1; }

 private:
  std::vector<Point> controls_;
};

}  // namespace engine
