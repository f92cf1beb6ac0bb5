/*
 * Float pixels with colour premultiplied by alpha, their conversion to bytes, and geometry helpers
 * for shapes. A canvas stores its picture plus a margin of m_ pixels on each side, so valid
 * coordinates start at -m_. Compositing and the overflow check reach into that margin, while the
 * byte exports read the picture alone. The distance functions return negative values inside a
 * shape.
 */
#include "tools/assetgen/canvas.hpp"

#include <numbers>

namespace assetgen {

// px_ is sized from fw_ and fh_, so the class must declare those two before it. The fill stops at
// the picture's edge because overflow() takes alpha in the margin as paint that ran out.
Canvas::Canvas(int w, int h, RGBA fill, int margin)
    : w_(w), h_(h), m_(margin), fw_(w + 2 * margin), fh_(h + 2 * margin), px_(size_t(fw_) * fh_ * 4) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float* p = pixel(x, y);
      p[0] = fill.r * fill.a;
      p[1] = fill.g * fill.a;
      p[2] = fill.b * fill.a;
      p[3] = fill.a;
    }
}

RGBA Canvas::at(int x, int y) const {
  const float* p = pixel(x, y);
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Keeps the strongest alpha found beyond each edge and where it was; on a tie the first in scan
// order stays. A corner pixel counts for both its edges, and alpha 0 means nothing crossed.
std::array<Canvas::Overflow, 4> Canvas::overflow() const {
  std::array<Overflow, 4> out{};
  auto note = [&](Edge e, int x, int y, float a) {
    if (a > out[e].alpha) out[e] = {a, x, y};
  };
  for (int y = -m_; y < h_ + m_; ++y)
    for (int x = -m_; x < w_ + m_; ++x) {
      const bool insideX = x >= 0 && x < w_, insideY = y >= 0 && y < h_;
      if (insideX && insideY) {
        // The loop's own increment then lands on w_, the first column of the right margin.
        x = w_ - 1;  // the picture itself: on to the right margin
        continue;
      }
      const float a = pixel(x, y)[3];
      if (a <= 0) continue;
      if (y < 0) note(Top, x, y, a);
      if (y >= h_) note(Bottom, x, y, a);
      if (x < 0) note(Left, x, y, a);
      if (x >= w_) note(Right, x, y, a);
    }
  return out;
}

void Canvas::draw(const Canvas& src, int ox, int oy) {
  for (int y = -src.m_; y < src.h_ + src.m_; ++y) {
    int ty = y + oy;
    if (ty < -m_ || ty >= h_ + m_) continue;
    for (int x = -src.m_; x < src.w_ + src.m_; ++x) {
      int tx = x + ox;
      if (tx < -m_ || tx >= w_ + m_) continue;
      const float* s = src.pixel(x, y);
      float* d = pixel(tx, ty);
      // Source-over for premultiplied colour: alpha 0.25 over an opaque pixel gives 0.25 + 1 *
      // 0.75 = 1.
      float k = 1 - s[3];
      for (int i = 0; i < 4; ++i) d[i] = s[i] + d[i] * k;
    }
  }
}

// Clamping comes first because converting an out-of-range float to an integer is undefined; adding
// 0.5 rounds, so 0.5 becomes 128.
static uint8_t byte(float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

std::vector<uint8_t> Canvas::rgba8() const {
  std::vector<uint8_t> out(size_t(w_) * h_ * 4);
  size_t i = 0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x, i += 4) {
      const float* p = pixel(x, y);
      float a = p[3];
      // Undoes the premultiplication; a clear pixel becomes transparent black instead of dividing
      // by zero.
      float inv = a > 0 ? 1 / a : 0;
      out[i] = byte(p[0] * inv);
      out[i + 1] = byte(p[1] * inv);
      out[i + 2] = byte(p[2] * inv);
      out[i + 3] = byte(a);
    }
  return out;
}

std::vector<uint8_t> Canvas::rgb8(RGBA bg) const {
  std::vector<uint8_t> out(size_t(w_) * h_ * 3);
  size_t i = 0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x, i += 3) {
      const float* p = pixel(x, y);
      // The pixel's colour already carries its alpha, so only the background is scaled; bg.a is
      // ignored.
      float k = 1 - p[3];
      out[i] = byte(p[0] + bg.r * k);
      out[i + 1] = byte(p[1] + bg.g * k);
      out[i + 2] = byte(p[2] + bg.b * k);
    }
  return out;
}

std::vector<uint8_t> Canvas::grey8() const {
  std::vector<uint8_t> out(size_t(w_) * h_);
  size_t i = 0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x, ++i) {
      const float* p = pixel(x, y);
      out[i] = byte(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]);  // over black
    }
  return out;
}

namespace sd {

// Takes the distance to the nearest edge, then the sign from even-odd crossings. j starts at the
// last point, which closes the outline; an empty list returns 1e30.
float polygon(float x, float y, const std::vector<Pt>& v) {
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    float wx = x - v[i].x, wy = y - v[i].y;
    float l2 = ex * ex + ey * ey;
    float t = l2 > 0 ? std::clamp((wx * ex + wy * ey) / l2, 0.f, 1.f) : 0;
    d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
    // The strict comparison on both ends counts a shared vertex once and skips horizontal edges,
    // which would divide by zero.
    if (((v[i].y > y) != (v[j].y > y)) && (x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
      inside = !inside;
  }
  return inside ? -d : d;
}

float arc(float x, float y, float cx, float cy, float r, float hw, float a0, float a1) {
  float ang = std::atan2(y - cy, x - cx);
  constexpr float tau = 2 * std::numbers::pi_v<float>;
  // Normalise so that the arc runs from a0 to a1 (a1 > a0).
  float rel = std::fmod(ang - a0, tau);
  // fmod keeps the sign: a0 = 3 and ang = -3 give -6, which becomes about 0.28 past the start.
  if (rel < 0) rel += tau;
  if (rel <= a1 - a0) return std::fabs(std::hypot(x - cx, y - cy) - r) - hw;
  // Beyond the sweep the nearer end point decides, which gives round caps of radius hw.
  Pt e0{cx + r * std::cos(a0), cy + r * std::sin(a0)}, e1{cx + r * std::cos(a1), cy + r * std::sin(a1)};
  return std::min(std::hypot(x - e0.x, y - e0.y), std::hypot(x - e1.x, y - e1.y)) - hw;
}

}  // namespace sd

std::vector<Pt> starPoints(float cx, float cy, float outer, float inner, int n, float rot) {
  std::vector<Pt> p;
  for (int i = 0; i < 2 * n; ++i) {
    // With rot 0 the first point is at the top, as y grows downwards; n = 5 gives ten points 36
    // degrees apart.
    float a = rot - std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / n;
    float r = i % 2 ? inner : outer;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

std::vector<Pt> rotated(std::vector<Pt> pts, Pt c, float a) {
  float cs = std::cos(a), sn = std::sin(a);
  for (auto& p : pts) {
    float dx = p.x - c.x, dy = p.y - c.y;
    p = {c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs};
  }
  return pts;
}

Box bounds(const std::vector<Pt>& pts) {
  // Starts inverted so that the first point sets all sides; an empty list returns it inverted.
  Box b{1e30f, 1e30f, -1e30f, -1e30f};
  for (auto& p : pts) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

}  // namespace assetgen
