#include "tools/assetgen/canvas.hpp"

#include <numbers>

namespace assetgen {

Canvas::Canvas(int w, int h, RGBA fill) : w_(w), h_(h), px_(size_t(w) * h * 4) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = fill.r * fill.a;
    px_[i + 1] = fill.g * fill.a;
    px_[i + 2] = fill.b * fill.a;
    px_[i + 3] = fill.a;
  }
}

RGBA Canvas::at(int x, int y) const {
  const float* p = &px_[(size_t(y) * w_ + x) * 4];
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::draw(const Canvas& src, int ox, int oy) {
  for (int y = 0; y < src.height(); ++y) {
    int ty = y + oy;
    if (ty < 0 || ty >= h_) continue;
    for (int x = 0; x < src.width(); ++x) {
      int tx = x + ox;
      if (tx < 0 || tx >= w_) continue;
      const float* s = &src.px_[(size_t(y) * src.w_ + x) * 4];
      float* d = &px_[(size_t(ty) * w_ + tx) * 4];
      float k = 1 - s[3];
      for (int i = 0; i < 4; ++i) d[i] = s[i] + d[i] * k;
    }
  }
}

static uint8_t byte(float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

std::vector<uint8_t> Canvas::rgba8() const {
  std::vector<uint8_t> out(size_t(w_) * h_ * 4);
  for (size_t i = 0; i < out.size(); i += 4) {
    float a = px_[i + 3];
    float inv = a > 0 ? 1 / a : 0;
    out[i] = byte(px_[i] * inv);
    out[i + 1] = byte(px_[i + 1] * inv);
    out[i + 2] = byte(px_[i + 2] * inv);
    out[i + 3] = byte(a);
  }
  return out;
}

std::vector<uint8_t> Canvas::rgb8(RGBA bg) const {
  std::vector<uint8_t> out(size_t(w_) * h_ * 3);
  for (size_t p = 0, i = 0; i < px_.size(); i += 4, p += 3) {
    float k = 1 - px_[i + 3];
    out[p] = byte(px_[i] + bg.r * k);
    out[p + 1] = byte(px_[i + 1] + bg.g * k);
    out[p + 2] = byte(px_[i + 2] + bg.b * k);
  }
  return out;
}

std::vector<uint8_t> Canvas::grey8() const {
  std::vector<uint8_t> out(size_t(w_) * h_);
  for (size_t p = 0, i = 0; i < px_.size(); i += 4, ++p)
    out[p] = byte(0.299f * px_[i] + 0.587f * px_[i + 1] + 0.114f * px_[i + 2]);  // over black
  return out;
}

namespace sd {

float polygon(float x, float y, const std::vector<Pt>& v) {
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    float wx = x - v[i].x, wy = y - v[i].y;
    float l2 = ex * ex + ey * ey;
    float t = l2 > 0 ? std::clamp((wx * ex + wy * ey) / l2, 0.f, 1.f) : 0;
    d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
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
  if (rel < 0) rel += tau;
  if (rel <= a1 - a0) return std::fabs(std::hypot(x - cx, y - cy) - r) - hw;
  Pt e0{cx + r * std::cos(a0), cy + r * std::sin(a0)}, e1{cx + r * std::cos(a1), cy + r * std::sin(a1)};
  return std::min(std::hypot(x - e0.x, y - e0.y), std::hypot(x - e1.x, y - e1.y)) - hw;
}

}  // namespace sd

std::vector<Pt> starPoints(float cx, float cy, float outer, float inner, int n, float rot) {
  std::vector<Pt> p;
  for (int i = 0; i < 2 * n; ++i) {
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
