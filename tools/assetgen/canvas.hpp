#pragma once
// A small anti-aliased raster canvas for drawing the app's artwork.
//
// Shapes are signed distance functions (negative inside, in pixels); a fill
// covers each pixel by how far its centre lies inside the edge, which gives
// smooth, resolution-independent edges without a scanline rasteriser.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

// Straight (not premultiplied) colour, components 0..1.
struct RGBA {
  float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB to a colour.
inline RGBA hex(uint32_t v, float a = 1) {
  return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, a};
}
inline RGBA mix(RGBA x, RGBA y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline RGBA lighter(RGBA c, float t) { return mix(c, RGBA{1, 1, 1, c.a}, t); }
inline RGBA darker(RGBA c, float t) { return mix(c, RGBA{0, 0, 0, c.a}, t); }
inline RGBA withAlpha(RGBA c, float a) { return {c.r, c.g, c.b, a}; }

struct Pt {
  float x = 0, y = 0;
};

// Axis-aligned pixel box that limits the work of one fill.
struct Box {
  float x0, y0, x1, y1;
  static Box around(float cx, float cy, float rx, float ry) { return {cx - rx, cy - ry, cx + rx, cy + ry}; }
  Box grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

class Canvas {
 public:
  // A picture of w by h pixels. A `margin` of extra pixels on every side
  // catches what is drawn past the picture's edges (see overflow()); it is
  // never written out. Coordinates always count from the picture's corner.
  Canvas(int w, int h, RGBA fill = {0, 0, 0, 0}, int margin = 0);
  // An empty layer of the same size and margin, to be drawn back onto it.
  static Canvas layerFor(const Canvas& c) { return Canvas(c.w_, c.h_, {0, 0, 0, 0}, c.m_); }

  int width() const { return w_; }
  int height() const { return h_; }
  int margin() const { return m_; }

  // What was drawn past one edge of the picture: its most opaque pixel (0
  // when nothing was) and where that pixel lies.
  struct Overflow {
    float alpha = 0;
    int x = 0, y = 0;
  };
  enum Edge { Top, Right, Bottom, Left };
  // Past each edge, in the order of Edge; a corner pixel counts for both
  // edges it lies beyond.
  std::array<Overflow, 4> overflow() const;

  // Source-over blend of a colour with a coverage factor.
  void blend(int x, int y, RGBA c, float cover) {
    float a = c.a * cover;
    if (a <= 0) return;
    float* p = pixel(x, y);
    float k = 1 - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
  }
  // Multiplies the alpha (and premultiplied colour) of a pixel, to cut holes.
  void erase(int x, int y, float amount) {
    float* p = pixel(x, y);
    float k = 1 - std::clamp(amount, 0.f, 1.f);
    for (int i = 0; i < 4; ++i) p[i] *= k;
  }
  RGBA at(int x, int y) const;  // straight colour

  // Draws another canvas (its margin included) with its top-left corner at (x, y).
  void draw(const Canvas& src, int x, int y);

  // 8-bit output of the picture (never its margin): straight RGBA, RGB (over
  // `background`) or grey (luminance).
  std::vector<uint8_t> rgba8() const;
  std::vector<uint8_t> rgb8(RGBA background = {1, 1, 1, 1}) const;
  std::vector<uint8_t> grey8() const;

 private:
  float* pixel(int x, int y) { return &px_[(size_t(y + m_) * fw_ + (x + m_)) * 4]; }
  const float* pixel(int x, int y) const { return &px_[(size_t(y + m_) * fw_ + (x + m_)) * 4]; }
  int w_, h_, m_, fw_, fh_;  // picture, margin, and the two with it
  std::vector<float> px_;    // premultiplied RGBA, margin included
};

// Pixel range of a box, clipped to the canvas and its margin.
struct Span {
  int x0, y0, x1, y1;
};
inline Span clip(const Canvas& c, Box b) {
  const int m = c.margin();
  return {std::max(-m, int(std::floor(b.x0))), std::max(-m, int(std::floor(b.y0))),
          std::min(c.width() + m, int(std::ceil(b.x1)) + 1), std::min(c.height() + m, int(std::ceil(b.y1)) + 1)};
}

inline float coverage(float sd, float soft = 1) { return std::clamp(0.5f - sd / soft, 0.f, 1.f); }

// Fills the inside of `sdf` with `paint(x, y)`; `soft` widens the edge (shadows, glows).
template <class Sdf, class Paint>
void fill(Canvas& c, Box box, Sdf&& sdf, Paint&& paint, float soft = 1) {
  Span s = clip(c, box.grown(soft));
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float cov = coverage(sdf(px, py), soft);
      if (cov > 0) c.blend(x, y, paint(px, py), cov);
    }
}

// Strokes the edge of `sdf` with a band of `width` pixels centred on it.
template <class Sdf, class Paint>
void stroke(Canvas& c, Box box, Sdf&& sdf, float width, Paint&& paint) {
  fill(
      c, box.grown(width), [&](float x, float y) { return std::fabs(sdf(x, y)) - width / 2; }, paint);
}

// Removes what lies inside `sdf` (transparent holes).
template <class Sdf>
void cut(Canvas& c, Box box, Sdf&& sdf) {
  Span s = clip(c, box.grown(1));
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) {
      float cov = coverage(sdf(x + 0.5f, y + 0.5f));
      if (cov > 0) c.erase(x, y, cov);
    }
}

// ---- paints ----
struct Solid {
  RGBA c;
  RGBA operator()(float, float) const { return c; }
};
// Linear gradient from `a` at p0 to `b` at p1.
struct Linear {
  Pt p0, p1;
  RGBA a, b;
  RGBA operator()(float x, float y) const {
    float dx = p1.x - p0.x, dy = p1.y - p0.y, l2 = dx * dx + dy * dy;
    float t = l2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / l2 : 0;
    return mix(a, b, std::clamp(t, 0.f, 1.f));
  }
};
inline Linear vertical(float y0, RGBA top, float y1, RGBA bottom) { return {{0, y0}, {0, y1}, top, bottom}; }
struct Radial {
  Pt c;
  float r;
  RGBA inner, outer;
  RGBA operator()(float x, float y) const {
    float t = std::hypot(x - c.x, y - c.y) / r;
    return mix(inner, outer, std::clamp(t, 0.f, 1.f));
  }
};

// ---- shapes (signed distances in pixels) ----
namespace sd {
inline float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// A good-enough ellipse distance: exact on the axes, smooth elsewhere.
inline float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  float nx = (x - cx) / rx, ny = (y - cy) / ry;
  float k0 = std::hypot(nx, ny);
  float k1 = std::hypot(nx / rx, ny / ry);
  return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
}
// An ellipse turned by `angle` (radians) about its centre.
inline float turnedEllipse(float x, float y, float cx, float cy, float rx, float ry, float angle) {
  float cs = std::cos(-angle), sn = std::sin(-angle);
  float dx = x - cx, dy = y - cy;
  return ellipse(cx + dx * cs - dy * sn, cy + dx * sn + dy * cs, cx, cy, rx, ry);
}
inline float roundRect(float x, float y, float x0, float y0, float w, float h, float r) {
  float cx = x0 + w / 2, cy = y0 + h / 2;
  float qx = std::fabs(x - cx) - (w / 2 - r), qy = std::fabs(y - cy) - (h / 2 - r);
  return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}
// A segment with round ends of radius r.
inline float capsule(float x, float y, Pt a, Pt b, float r) {
  float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.f, 1.f) : 0;
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) - r;
}
float polygon(float x, float y, const std::vector<Pt>& pts);
// An arc of a ring: centre, radius, half thickness, from angle a0 to a1 (radians, clockwise on screen).
float arc(float x, float y, float cx, float cy, float r, float halfWidth, float a0, float a1);
inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }
// Smooth union: blobby joins of radius k.
inline float smoothUnite(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.f, 1.f);
  return b + (a - b) * h - k * h * (1 - h);
}
}  // namespace sd

// Points of an n-pointed star.
std::vector<Pt> starPoints(float cx, float cy, float outer, float inner, int n, float rotation = 0);
// Polygon points rotated about a centre.
std::vector<Pt> rotated(std::vector<Pt> pts, Pt centre, float radians);
Box bounds(const std::vector<Pt>& pts);

// Deterministic pseudo-random numbers, so every build writes the same files.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  float uniform() { return (next() >> 40) / float(1 << 24); }
  float range(float a, float b) { return a + (b - a) * uniform(); }

 private:
  uint64_t s_;
};

}  // namespace assetgen
