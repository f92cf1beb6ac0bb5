/*
 * Hit-tests circles by distance and gives access by name to the two radii, leaving other shapes
 * and keys to the base class.
 */
#include "engine/display/shape_object.hpp"

#include <cmath>

namespace engine {

bool ShapeObject::containsLocal(Point p) const {
  if (kind() == Kind::Circle) {
    double r = radius;
    double dx = p.x - r, dy = p.y - r;
    // The centre is at (r, r) because local coordinates start at the corner of the circle's box.
    if (dx * dx + dy * dy > r * r) return false;
    return passesHitMask(p);
  }
  return DisplayObject::containsLocal(p);
}

bool ShapeObject::setNumber(std::string_view key, double v) {
  if (key == "radius" && kind() == Kind::Circle) {
    radius = v;
    // Keeps the box equal to the diameter.
    width = height = 2 * v;
    return true;
  }
  if (key == "cornerRadius") {
    cornerRadius = v;
    return true;
  }
  return DisplayObject::setNumber(key, v);
}

std::optional<double> ShapeObject::getNumber(std::string_view key) const {
  if (key == "radius") return radius;
  if (key == "cornerRadius") return cornerRadius;
  return DisplayObject::getNumber(key);
}

}  // namespace engine
