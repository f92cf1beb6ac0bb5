#pragma once
#include <vector>

#include "engine/display/display_object_base.hpp"

namespace engine {

class LineObject : public DisplayObject {
 public:
  LineObject() : DisplayObject(Kind::Line) {
    strokeWidth = 1;
    strokeColor = {1, 1, 1, 1};
    anchorX = anchorY = 0;
  }
  // Points relative to the first one, which sits at (x, y).
  std::vector<Point> points;
  void append(double px, double py);
  Affine localTransform() const override;
  Bounds contentBounds() const override;
  bool containsLocal(Point) const override { return false; }
};

}  // namespace engine
