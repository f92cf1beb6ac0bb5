/*
 * Evaluates a curve by blending neighbouring control points until one is left, and samples it at
 * evenly spaced t.
 */
#include "engine/physics/bezier.hpp"

#include <algorithm>

namespace engine {

Point BezierCurve::at(double t) const {
  if (controls_.empty()) return {};
  t = std::clamp(t, 0.0, 1.0);
  // A copy, as each level overwrites p[i] while p[i + 1] still holds the previous level's value.
  std::vector<Point> p = controls_;
  for (size_t level = p.size() - 1; level > 0; --level)
    for (size_t i = 0; i < level; ++i)
      p[i] = Point{p[i].x * (1 - t) + p[i + 1].x * t, p[i].y * (1 - t) + p[i + 1].y * t};
  return p[0];
}

std::vector<Point> BezierCurve::samples(int count, bool includeStart) const {
  std::vector<Point> out;
  if (count < 1) return out;
  out.reserve(static_cast<size_t>(count) + 1);
  for (int i = includeStart ? 0 : 1; i <= count; ++i) out.push_back(at(static_cast<double>(i) / count));
  return out;
}

}  // namespace engine
