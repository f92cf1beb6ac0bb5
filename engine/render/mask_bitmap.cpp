/*
 * Loads pictures as greyscale masks, lays them over display objects and tells how much shows at a
 * point. The hit test chains the steps: the cache turns a resolved path into a bitmap, the local
 * point is carried back into mask pixels, and the blended level there decides.
 */
#include "engine/render/mask_bitmap.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_cache.hpp"

namespace engine {

float MaskBitmap::sample(double u, double v) const {
  // Pixel centres sit at half-integers; beyond the edge the mask hides.
  double fx = u - 0.5, fy = v - 0.5;
  int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  double tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) -> double {
    // Neighbours outside count as 0, so an all-white mask fades to 0.5 at the middle of its left
    // edge.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return level[size_t(y) * width + x];
  };
  if (u < 0 || v < 0 || u > width || v > height) return 0;
  double top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
  double bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
  return float((top * (1 - ty) + bottom * ty) / 255.0);
}

MaskPtr MaskCache::get(const std::string& path) {
  // Held while loading too, so threads asking for the same path do not both decode it.
  std::lock_guard<std::mutex> g(lock_);
  // An expired entry falls through and is loaded again. Failed loads are not remembered, so the
  // next call retries.
  if (auto it = byPath_.find(path); it != byPath_.end())
    if (auto m = it->second.lock()) return m;
  SDL_Surface* s = loadRgba(path);
  if (!s) return nullptr;
  auto m = std::make_shared<MaskBitmap>();
  m->width = s->w;
  m->height = s->h;
  m->level.resize(size_t(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    // A surface row may be longer than its pixels, hence the pitch.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x, p += 4) {
      // The weights add up to 1000, so white stays 255.
      int lum = (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
      m->level[size_t(y) * s->w + x] = uint8_t(lum * p[3] / 255);  // transparent counts as black
    }
  }
  SDL_FreeSurface(s);
  byPath_[path] = m;
  return m;
}

Affine maskToLocal(const DisplayObject& o, const MaskBitmap& m) {
  const Mask& mk = *o.mask;
  double ox = o.isGroup() ? 0 : o.contentWidth() / 2, oy = o.isGroup() ? 0 : o.contentHeight() / 2;
  // Centring the picture on the origin makes it turn and scale about its own middle.
  return Affine::translate(ox + mk.x, oy + mk.y) * Affine::rotate(mk.rotation) * Affine::scale(mk.scaleX, mk.scaleY) *
         Affine::translate(-m.width / 2.0, -m.height / 2.0);
}

float maskCoverage(const DisplayObject& o, const MaskBitmap& m, Point local) {
  Point p = maskToLocal(o, m).inverse().apply(local);
  return m.sample(p.x, p.y);
}

void installMaskHitTest(Display& display, std::shared_ptr<MaskCache> cache) {
  // The display is captured by reference and must outlive the installed test; the cache is kept
  // alive by the copied pointer.
  setMaskHitTest([&display, cache](const DisplayObject& o, Point local) {
    if (!o.mask) return true;
    MaskPtr m = cache->get(display.resolve(o.mask->file, o.mask->dir));
    // A mask that cannot be read masks nothing, as drawing does.
    return !m || maskCoverage(o, *m, local) >= 0.5f;
  });
}

}  // namespace engine
