/*
 * Plain value types for points, boxes and 2D maps, which the display tree combines. Maps are
 * chained with the product, inverted to go from content back to local coordinates, and applied to
 * a rectangle's corners to get its upright box.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

struct Point {
  double x = 0, y = 0;
};

struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  // Tells a box with no points from a real one of zero size at the origin.
  bool empty = true;
  double width() const { return empty ? 0 : xMax - xMin; }
  double height() const { return empty ? 0 : yMax - yMin; }
  void add(Point p) {
    if (empty) {
      xMin = xMax = p.x;
      yMin = yMax = p.y;
      empty = false;
      return;
    }
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& b) {
    // Without this an empty box would pull (0, 0) into the result.
    if (b.empty) return;
    add(Point{b.xMin, b.yMin});
    add(Point{b.xMax, b.yMax});
  }
  bool contains(Point p) const { return !empty && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Degrees, clockwise on screen (y grows downwards).
  static Affine rotate(double degrees) {
    // The library functions take radians. At 90 degrees the point (1, 0) goes to (0, 1), which is
    // down on screen.
    double r = degrees * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // this ∘ o: apply o first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  double determinant() const { return a * d - b * c; }
  Affine inverse() const {
    double det = determinant();
    // A map that flattens the plane, such as a scale of 0, has no inverse. The all-zero map
    // returned instead sends every point to (0, 0) and avoids a division by zero.
    if (std::fabs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Bounds mapRect(double x0, double y0, double x1, double y1) const {
    Bounds bb;
    // All four corners are needed, as rotation can make any of them the extreme. A 10 by 10 square
    // turned 45 degrees gives a box about 14.14 wide and high.
    bb.add(apply({x0, y0}));
    bb.add(apply({x1, y0}));
    bb.add(apply({x0, y1}));
    bb.add(apply({x1, y1}));
    return bb;
  }
};

}  // namespace engine
