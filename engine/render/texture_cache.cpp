#include "engine/render/texture_cache.hpp"

#include <SDL2/SDL_image.h>

#include <algorithm>

namespace engine {

namespace {
// Pictures smaller than this on both sides are never reduced.
constexpr int kReduceFrom = 256;

// True when the renderer keeps RGBA32 textures as they are (the accelerated
// ones do): the pixels then go up without another conversion.
bool takesRgbaAsIs(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) return true;
  return false;
}

// A texture of the surface, blended and smoothly filtered; null on failure.
// The software renderer gets its own best format, which it blits fastest.
SDL_Texture* upload(SDL_Renderer* renderer, SDL_Surface* s) {
  SDL_Texture* t = nullptr;
  if (s->format->format == SDL_PIXELFORMAT_RGBA32 && takesRgbaAsIs(renderer)) {
    t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  }
  if (!t) t = SDL_CreateTextureFromSurface(renderer, s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}
}  // namespace

SDL_Surface* loadRgba(const std::string& path, bool* opaque) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  // A picture without alpha or a colour key (a JPEG) is opaque throughout.
  if (opaque)
    *opaque =
        !SDL_ISPIXELFORMAT_ALPHA(raw->format->format) && !raw->format->palette && SDL_HasColorKey(raw) == SDL_FALSE;
  SDL_Surface* rgba =
      raw->format->format == SDL_PIXELFORMAT_RGBA32 ? raw : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba != raw) SDL_FreeSurface(raw);
  return rgba;
}

Texture::Texture(std::weak_ptr<GpuCore> core, SDL_Texture* tex, int w, int h)
    : core_(std::move(core)), tex_(tex), w_(w), h_(h) {
  if (auto c = core_.lock()) {
    ++c->liveTextures;
    c->liveTextureBytes += static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4;
  }
}

Texture::~Texture() {
  dropPixels();
  levels_.clear();
  if (auto c = core_.lock()) {
    --c->liveTextures;
    c->liveTextureBytes -= static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4;
    if (c->renderer && tex_) SDL_DestroyTexture(tex_);
  }
}

void Texture::useScaleMode(SDL_ScaleMode mode) const {
  if (mode == scaleMode_ || !tex_) return;
  scaleMode_ = mode;
  SDL_SetTextureScaleMode(tex_, mode);
}

TexturePtr makeTexture(const std::shared_ptr<GpuCore>& core, SDL_Surface* s) {
  if (!core || !core->renderer || !s) return nullptr;
  SDL_Texture* t = upload(core->renderer, s);
  if (!t) return nullptr;
  return std::make_shared<Texture>(core, t, s->w, s->h);
}

SDL_Surface* halveSurface(SDL_Surface* s) {
  int w = std::max(1, s->w / 2), h = std::max(1, s->h / 2);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  for (int y = 0; y < h; ++y) {
    const uint8_t* r0 = static_cast<const uint8_t*>(s->pixels) + std::min(2 * y, s->h - 1) * s->pitch;
    const uint8_t* r1 = static_cast<const uint8_t*>(s->pixels) + std::min(2 * y + 1, s->h - 1) * s->pitch;
    uint8_t* d = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
    for (int x = 0; x < w; ++x) {
      int x0 = std::min(2 * x, s->w - 1) * 4, x1 = std::min(2 * x + 1, s->w - 1) * 4;
      int a = r0[x0 + 3] + r0[x1 + 3] + r1[x0 + 3] + r1[x1 + 3];
      if (a == 4 * 255) {
        // Four opaque pixels (every pixel of a photo): the plain mean, as the weighted one gives.
        for (int c = 0; c < 3; ++c) d[x * 4 + c] = uint8_t((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c]) >> 2);
        d[x * 4 + 3] = 255;
        continue;
      }
      // Weight colour by alpha so transparent pixels do not darken edges.
      for (int c = 0; c < 3; ++c) {
        int sum = r0[x0 + c] * r0[x0 + 3] + r0[x1 + c] * r0[x1 + 3] + r1[x0 + c] * r1[x0 + 3] + r1[x1 + c] * r1[x1 + 3];
        d[x * 4 + c] = uint8_t(a ? sum / a : 0);
      }
      d[x * 4 + 3] = uint8_t((a + 2) / 4);
    }
  }
  return out;
}

const Texture& Texture::levelFor(double dw, double dh) {
  if (path_.empty() || std::max(w_, h_) < kReduceFrom) return *this;
  int k = 0;
  while ((w_ >> (k + 1)) >= dw && (h_ >> (k + 1)) >= dh && (w_ >> (k + 1)) > 0 && (h_ >> (k + 1)) > 0) ++k;
  if (k == 0) return *this;
  if (int(levels_.size()) < k) {
    auto c = core_.lock();
    if (!c || !c->renderer) return *this;
    // Halved from the pixels still at hand, else from the file once more.
    SDL_Surface* s = pixels_ ? nullptr : loadRgba(path_);
    for (int i = 0; (s || pixels_) && i < k; ++i) {
      SDL_Surface* half = halveSurface(s ? s : pixels_);
      if (s) SDL_FreeSurface(s);
      s = half;
      if (!s) break;
      if (int(levels_.size()) <= i) {
        SDL_Texture* t = upload(c->renderer, s);
        if (!t) break;
        levels_.push_back(std::make_unique<Texture>(core_, t, s->w, s->h));
        levels_.back()->setOpaque(opaque_);
      }
    }
    if (s) SDL_FreeSurface(s);
  }
  return k <= int(levels_.size()) ? *levels_[k - 1] : *this;
}

void Texture::keepPixels(SDL_Surface* rgba) {
  dropPixels();
  pixels_ = rgba;
}

void Texture::dropPixels() {
  if (pixels_) SDL_FreeSurface(pixels_);
  pixels_ = nullptr;
}

void TextureCache::dropRecentPixels() {
  for (auto& weak : recent_)
    if (auto t = weak.lock()) t->dropPixels();
  recent_.clear();
}

TexturePtr TextureCache::get(const std::string& path) {
  if (auto it = byPath_.find(path); it != byPath_.end())
    if (auto t = it->second.lock()) return t;
  bool opaque = false;
  SDL_Surface* s = loadRgba(path, &opaque);
  if (!s) return nullptr;
  TexturePtr t = makeTexture(core_, s);
  // A picture with alpha may still be opaque everywhere; one without is.
  if (!opaque) {
    opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < s->w; ++x)
        if (row[x * 4 + 3] != 255) {
          opaque = false;
          break;
        }
    }
  }
  if (!t) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  t->setOpaque(opaque);
  t->setSource(path);
  t->keepPixels(s);
  recent_.push_back(t);
  byPath_[path] = t;
  return t;
}

size_t TextureCache::cachedFiles() {
  std::erase_if(byPath_, [](auto& kv) { return kv.second.expired(); });
  return byPath_.size();
}

}  // namespace engine
