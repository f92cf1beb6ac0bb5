/*
 * Adds corner and circle radii to a display object, with overrides for hit testing and for reading
 * and writing numbers by name.
 */
#pragma once
#include <optional>
#include <string_view>

#include "engine/display/display_object_base.hpp"

namespace engine {

class ShapeObject : public DisplayObject {
 public:
  // Shapes start filled with opaque white.
  explicit ShapeObject(Kind k) : DisplayObject(k) { fill = Paint::solid({1, 1, 1, 1}); }
  double cornerRadius = 0;  // rounded rectangles
  double radius = 0;        // circles
  bool containsLocal(Point p) const override;
  bool setNumber(std::string_view key, double v) override;
  std::optional<double> getNumber(std::string_view key) const override;
};

}  // namespace engine
