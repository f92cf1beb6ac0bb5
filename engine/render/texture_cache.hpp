#pragma once
// Textures by file, shared by every object that shows the same picture and
// released when the last one lets go.
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The SDL renderer as textures see it: cleared when the renderer goes, so a
// texture that outlives it does not touch freed memory.
struct GpuCore {
  SDL_Renderer* renderer = nullptr;
  size_t liveTextures = 0;
  size_t liveTextureBytes = 0;  // RGBA pixels of the live textures
};

class Texture {
 public:
  Texture(std::weak_ptr<GpuCore> core, SDL_Texture* tex, int w, int h);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* sdl() const { return tex_; }
  int width() const { return w_; }
  int height() const { return h_; }
  // Every pixel fully opaque: drawn at full opacity it needs no blending.
  bool opaque() const { return opaque_; }
  void setOpaque(bool o) { opaque_ = o; }
  // Changes the filtering only when it differs: SDL flushes its queued drawing
  // on every change, which costs a full pass on software rasterisers.
  void useScaleMode(SDL_ScaleMode mode) const;

  // A copy reduced by halving until it is no smaller than the size it is drawn
  // at (pixels), built once and kept; the picture itself when no reduction helps.
  const Texture& levelFor(double drawnWidth, double drawnHeight);
  void setSource(std::string path) { path_ = std::move(path); }
  // The decoded pixels, kept for a while after loading so that a reduced copy
  // asked for in the same frame does not read the file again (owned; freed
  // by dropPixels or with the texture).
  void keepPixels(SDL_Surface* rgba);
  void dropPixels();

 private:
  std::weak_ptr<GpuCore> core_;
  SDL_Texture* tex_;
  int w_, h_;
  bool opaque_ = false;
  mutable SDL_ScaleMode scaleMode_ = SDL_ScaleModeLinear;
  std::string path_;                              // to rebuild reduced copies
  SDL_Surface* pixels_ = nullptr;                 // see keepPixels
  std::vector<std::unique_ptr<Texture>> levels_;  // levels_[k] is 1 / 2^(k+1)
};
using TexturePtr = std::shared_ptr<Texture>;

// Makes a texture from a surface (RGBA32, straight alpha); null on failure.
TexturePtr makeTexture(const std::shared_ptr<GpuCore>& core, SDL_Surface* s);

class TextureCache {
 public:
  explicit TextureCache(std::shared_ptr<GpuCore> core) : core_(std::move(core)) {}
  // The texture of a PNG or JPEG file; null when it cannot be read.
  TexturePtr get(const std::string& path);
  size_t cachedFiles();  // files with a live texture
  // Lets go of the decoded pixels of the pictures loaded since the last call
  // (the renderer calls it at the end of every frame).
  void dropRecentPixels();

 private:
  std::shared_ptr<GpuCore> core_;
  std::map<std::string, std::weak_ptr<Texture>> byPath_;
  std::vector<std::weak_ptr<Texture>> recent_;  // loaded this frame, pixels kept
};

// Reads a PNG or JPEG file as an RGBA32 surface; null when it cannot be read.
// With `opaque`, whether the file's own format has no transparency at all.
SDL_Surface* loadRgba(const std::string& path, bool* opaque = nullptr);

// Halves a surface with a 2x2 box filter (RGBA32 in, RGBA32 out).
SDL_Surface* halveSurface(SDL_Surface* s);

}  // namespace engine
