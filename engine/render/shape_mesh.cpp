/*
 * Turns outlines, bands, lines and quads into triangles that are appended to a Mesh. The outline
 * functions and clipConvex work on points in local coordinates; the add functions map those points
 * through the Affine and store pixel positions. Indices are absolute, so each add function notes
 * the current vertex count as its base, which lets many shapes share one mesh. Outlines do not
 * repeat their first point: the code that walks them wraps round with a modulo.
 */
#include "engine/render/shape_mesh.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// SDL refuses a whole draw when a texture coordinate leaves 0..1, even by rounding.
SDL_Vertex vertex(Point p, SDL_Color c, SDL_FPoint uv = {0, 0}) {
  return SDL_Vertex{SDL_FPoint{float(p.x), float(p.y)}, c,
                    SDL_FPoint{std::clamp(uv.x, 0.f, 1.f), std::clamp(uv.y, 0.f, 1.f)}};
}

}  // namespace

int arcSegments(double pixelRadius, double turn) {
  // About one segment per 3 pixels of arc, within sensible limits.
  int n = int(std::ceil(2 * M_PI * std::max(0.0, pixelRadius) * turn / 3.0));
  // A quarter turn at radius 30 is 47.1 pixels of arc, so 16 segments. Radius 0 still gives 2, and
  // a full circle of radius 100 would need 210 but stops at 128.
  return std::clamp(n, 2, 128);
}

std::vector<Point> roundedRectOutline(double x0, double y0, double w, double h, double r, int seg) {
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  seg = std::max(1, seg);
  std::vector<Point> pts;
  // Both ends of each corner are stored, so the count depends on seg alone, even with radius 0.
  // Two outlines built with the same seg therefore pair up point by point in addBand.
  pts.reserve(4 * (seg + 1));
  // Corner centres, clockwise from the top-left; each corner sweeps a quarter turn.
  const Point centres[4] = {{x0 + r, y0 + r}, {x0 + w - r, y0 + r}, {x0 + w - r, y0 + h - r}, {x0 + r, y0 + h - r}};
  for (int c = 0; c < 4; ++c) {
    double start = M_PI * (1.0 + 0.5 * c);
    for (int i = 0; i <= seg; ++i) {
      double a = start + (M_PI / 2) * i / seg;
      pts.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
    }
  }
  return pts;
}

std::vector<Point> circleOutline(double cx, double cy, double r, int n) {
  std::vector<Point> pts;
  n = std::max(8, n);
  pts.reserve(n);
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

std::vector<Point> clipConvex(const std::vector<Point>& in, const std::function<double(Point)>& side) {
  std::vector<Point> out;
  size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    Point a = in[i], b = in[(i + 1) % n];
    double sa = side(a), sb = side(b);
    if (sa >= 0) out.push_back(a);
    if ((sa >= 0) != (sb >= 0)) {
      // The signs differ here, so the divisor is not zero. With sa 3 and sb -1 the cut lies at t
      // 0.75 of the way from a to b.
      double t = sa / (sa - sb);
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  return out;
}

Bounds pixelRect(const Affine& m, double x0, double y0, double x1, double y1) { return m.mapRect(x0, y0, x1, y1); }

void addFill(Mesh& mesh, const std::vector<Point>& outline, const Affine& m, const ColourAt& colour, bool aa,
             const TexCoordAt& texCoord) {
  if (outline.size() < 3) return;
  // The average of the corners lies inside a convex outline, which the fan relies on.
  Point mid{0, 0};
  for (auto& p : outline) mid = {mid.x + p.x, mid.y + p.y};
  mid = {mid.x / outline.size(), mid.y / outline.size()};
  auto uv = [&](Point p) { return texCoord ? texCoord(p) : SDL_FPoint{0, 0}; };
  int base = int(mesh.vertices.size());
  mesh.vertices.push_back(vertex(m.apply(mid), colour(mid), uv(mid)));
  std::vector<Point> px(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) {
    px[i] = m.apply(outline[i]);
    mesh.vertices.push_back(vertex(px[i], colour(outline[i]), uv(outline[i])));
  }
  int n = int(outline.size());
  for (int i = 0; i < n; ++i) {
    mesh.indices.push_back(base);
    mesh.indices.push_back(base + 1 + i);
    mesh.indices.push_back(base + 1 + (i + 1) % n);
  }
  if (!aa) return;
  // Outward direction follows the outline's winding in pixels (mirroring flips it).
  double area = 0;
  for (int i = 0; i < n; ++i) area += px[i].x * px[(i + 1) % n].y - px[(i + 1) % n].x * px[i].y;
  // A square wound clockwise on screen has a positive area here because y points down; its top
  // edge then gets the normal (0, -1), which is outward.
  double side = area >= 0 ? 1 : -1;
  int ring = int(mesh.vertices.size());
  for (int i = 0; i < n; ++i) {
    Point a = px[(i + n - 1) % n], b = px[i], c = px[(i + 1) % n];
    auto normal = [&](Point p, Point q) {
      double dx = q.x - p.x, dy = q.y - p.y, l = std::hypot(dx, dy);
      return l > 1e-9 ? Point{side * dy / l, -side * dx / l} : Point{0, 0};
    };
    Point n1 = normal(a, b), n2 = normal(b, c);
    Point nn{n1.x + n2.x, n1.y + n2.y};
    double l = std::hypot(nn.x, nn.y);
    if (l > 1e-9) nn = {nn.x / l, nn.y / l};
    // The copy keeps colour and texture coordinates, so across the fringe only alpha changes, from
    // the corner's own value to 0.
    SDL_Vertex v = mesh.vertices[base + 1 + i];
    v.position.x += float(nn.x);
    v.position.y += float(nn.y);
    v.color.a = 0;
    mesh.vertices.push_back(v);
  }
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    int a = base + 1 + i, b = base + 1 + j, c = ring + j, d = ring + i;
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
  }
}

void addBand(Mesh& mesh, const std::vector<Point>& outer, const std::vector<Point>& inner, const Affine& m,
             SDL_Color colour) {
  size_t n = std::min(outer.size(), inner.size());
  if (n < 2) return;
  int base = int(mesh.vertices.size());
  for (size_t i = 0; i < n; ++i) {
    mesh.vertices.push_back(vertex(m.apply(outer[i]), colour));
    mesh.vertices.push_back(vertex(m.apply(inner[i]), colour));
  }
  for (size_t i = 0; i < n; ++i) {
    int j = int((i + 1) % n);
    // Outer and inner points alternate, so point i has its outer vertex at base + 2i and its inner
    // one right after. The last point joins back to the first, which closes the band.
    int o0 = base + 2 * int(i), i0 = o0 + 1, o1 = base + 2 * j, i1 = o1 + 1;
    mesh.indices.insert(mesh.indices.end(), {o0, o1, i1, o0, i1, i0});
  }
}

void addPolyline(Mesh& mesh, const std::vector<Point>& pts, double width, const Affine& m, SDL_Color colour) {
  if (pts.size() < 2 || width <= 0) return;
  double hw = width / 2;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Point a = pts[i], b = pts[i + 1];
    double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    if (l < 1e-9) continue;
    // Half the width, across the segment: from (0, 0) to (10, 0) with width 4 this is (0, 2).
    Point n{-dy / l * hw, dx / l * hw};
    int base = int(mesh.vertices.size());
    for (Point p : {Point{a.x + n.x, a.y + n.y}, Point{b.x + n.x, b.y + n.y}, Point{b.x - n.x, b.y - n.y},
                    Point{a.x - n.x, a.y - n.y}})
      mesh.vertices.push_back(vertex(m.apply(p), colour));
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // A small disc at each inner joint fills the gap between segments.
    if (i + 2 < pts.size() && hw * std::sqrt(std::fabs(m.determinant())) > 1.5)
      addFill(
          mesh, circleOutline(b.x, b.y, hw, 12), m, [&](Point) { return colour; }, false);
  }
}

void addQuad(Mesh& mesh, const Affine& m, double x0, double y0, double x1, double y1, float u0, float v0, float u1,
             float v1, SDL_Color colour) {
  int base = int(mesh.vertices.size());
  mesh.vertices.push_back(vertex(m.apply({x0, y0}), colour, {u0, v0}));
  mesh.vertices.push_back(vertex(m.apply({x1, y0}), colour, {u1, v0}));
  mesh.vertices.push_back(vertex(m.apply({x1, y1}), colour, {u1, v1}));
  mesh.vertices.push_back(vertex(m.apply({x0, y1}), colour, {u0, v1}));
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace engine
