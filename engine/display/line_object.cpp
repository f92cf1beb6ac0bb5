/*
 * Places a line by its origin without an anchor shift and bounds it by its transformed points,
 * leaving the stroke width out.
 */
#include "engine/display/line_object.hpp"

namespace engine {

void LineObject::append(double px, double py) { points.push_back({px, py}); }

Affine LineObject::localTransform() const {
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale);
}

Bounds LineObject::contentBounds() const {
  Affine m = worldTransform();
  Bounds b;
  for (auto& p : points) b.add(m.apply(p));
  // A line without points still has a place: its origin.
  if (b.empty) b.add(m.apply({0, 0}));
  return b;
}

}  // namespace engine
