#pragma once
// Draws the display tree with SDL_Renderer: letterboxed content, every leaf
// kind, masks composited on the CPU, captures and screenshots.
#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/content_area.hpp"
#include "engine/display/display.hpp"
#include "engine/render/mask_bitmap.hpp"
#include "engine/render/shape_mesh.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

class TextEngine;

struct RendererOptions {
  bool software = false;  // skip the accelerated renderer
  bool vsync = false;
  uint32_t clearColor = 0x000000;  // what shows where nothing is drawn
};

// Pixels read back from the drawn frame: straight RGBA, rows top to bottom.
struct Capture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return rgba.empty(); }
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

struct SaveOptions {
  int jpegQuality = 90;
  // Behind the drawing; its alpha 0 keeps a PNG transparent (a JPEG then shows its colour).
  Color background{0, 0, 0, 0};
};

class Renderer {
 public:
  // An accelerated renderer on the window, else (or when asked) the software
  // one. Null, with the reason in `error`, when neither can be made.
  static std::unique_ptr<Renderer> create(SDL_Window* window, Display& display, RendererOptions opts,
                                          std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The SDL driver in use ("opengl", "software", ...).
  const std::string& backend() const { return backend_; }
  bool accelerated() const { return accelerated_; }
  void setTextEngine(std::shared_ptr<TextEngine> text) { text_ = std::move(text); }

  // Draws the stage and shows it: the runtime's render step.
  void renderFrame();
  // Draws the stage into the back buffer without showing it.
  void drawStage();

  // The whole window as the current frame shows it.
  Capture captureWindow();
  // A region in content coordinates, at device resolution.
  Capture captureRegion(Bounds contentRect);
  // One object and its children alone, over the option's background, cut to its bounds.
  Capture captureObject(const DisplayObject& object, const SaveOptions& opts = {});

  // Writers; PNG or JPEG by the file's extension. False with the reason in `error`.
  bool saveScreenshot(const std::string& path, std::string* error = nullptr);
  bool savePng(const std::string& path) { return saveScreenshot(path); }
  bool saveRegion(Bounds contentRect, const std::string& path, const SaveOptions& opts = {},
                  std::string* error = nullptr);
  bool saveObject(const DisplayObject& object, const std::string& path, const SaveOptions& opts = {},
                  std::string* error = nullptr);

  // Counters for tests and benchmarks.
  size_t liveTextures() const { return core_->liveTextures; }
  size_t textureBytes() const { return core_->liveTextureBytes; }
  size_t maskCompositesBuilt() const { return compositesBuilt_; }
  size_t cachedFiles() { return textures_.cachedFiles(); }

  SDL_Renderer* sdl() const { return core_->renderer; }

  // The pixels per unit at which a text shown at `scale` pixels per unit has
  // its glyphs drawn: `scale` in steps of a quarter octave.
  static double textPixelScale(double scale);

 private:
  struct Target {  // where drawing goes: the window or a composite's texture
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  struct Slot;

  Renderer(SDL_Renderer* r, Display& d, RendererOptions opts);
  Slot& slotOf(const DisplayObject& o);
  void syncArea();
  Affine contentToPixels() const;

  void draw(const DisplayObject& o, const Affine& parent, double alpha, bool skipOwnMask = false);
  void drawGroup(const Group& g, const Affine& m, double alpha);
  void drawImage(const ImageObject& o, const Affine& m, double alpha);
  void drawSprite(const Sprite& o, const Affine& m, double alpha);
  void drawText(const TextObject& o, const Affine& m, double alpha);
  void drawShape(const ShapeObject& o, const Affine& m, double alpha);
  void drawLine(const LineObject& o, const Affine& m, double alpha);
  void drawMasked(const DisplayObject& o, const Affine& parent, double alpha);
  void drawTexture(const Texture& t, const Affine& m, double w, double h, SDL_Color tint, SDL_FRect uv = {0, 0, 1, 1});
  void flush(SDL_Texture* texture);
  bool offTarget(const Bounds& px) const;
  // Pixel bounds of an object drawn with `m` (its own transform included).
  Bounds pixelBounds(const DisplayObject& o, const Affine& m) const;
  Capture readPixels(SDL_Rect r);
  // Renders `o` with transform `m` into a fresh target of the given pixel rectangle.
  Capture renderAlone(const DisplayObject& o, const Affine& m, SDL_Rect r, Color background, bool skipOwnMask);

  std::shared_ptr<GpuCore> core_;
  Display& display_;
  ContentArea& area_;
  RendererOptions opts_;
  std::string backend_;
  bool accelerated_ = false;
  TextureCache textures_;
  std::shared_ptr<MaskCache> masks_;
  std::shared_ptr<TextEngine> text_;
  Target target_;
  std::optional<SDL_Rect> clip_;  // the active clip of the current target, in its pixels
  Mesh mesh_;
  // Set when nobody shows the frames (the offscreen driver on a GL backend):
  // present does not wait for the rasteriser there, so each frame is finished
  // by hand, as a window's buffer swap would, or its queued work piles up.
  void (*finishFrame_)() = nullptr;
  size_t compositesBuilt_ = 0;
  uint64_t id_;
};

}  // namespace engine
