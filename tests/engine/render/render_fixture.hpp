/*
 * Builds a complete drawing setup for one test and lets the test read back colours. A Scene wires
 * window, content area, display tree, renderer and text engine together in its constructor and
 * takes them down in its destructor. Tests add objects under root(), then call pixel(), which
 * captures the window once and answers later reads from that capture until redraw() drops it. The
 * free helpers write input pictures and compare colours.
 */
#pragma once
// A hidden window on SDL's offscreen driver with a renderer over a fresh
// display tree, and helpers to make small test pictures.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display.hpp"
#include "engine/render/image_file.hpp"
#include "engine/render/renderer.hpp"
#include "engine/text/text_engine.hpp"

namespace rendertest {

struct RGB {
  int r, g, b;
};

class Scene {
 public:
  // Order matters: the area has its window size before the display is built on it, and the
  // renderer needs both window and display. Creation may leave renderer null, so tests assert it
  // before drawing.
  Scene(int width, int height, bool software, const std::string& pictureDir) : dir_(pictureDir) {
    // Set before the video subsystem starts, because SDL picks its driver at that moment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_InitSubSystem(SDL_INIT_VIDEO);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    area.setWindowSize(width, height);
    display = std::make_unique<engine::Display>(area);
    display->setPathResolver([this](const std::string& f, engine::BaseDir d) {
      // A Resource file missing from the picture folder is looked up in ZC_RESOURCE_DIR; for other
      // base folders the path is always under dir_.
      return d == engine::BaseDir::Resource && !std::filesystem::exists(dir_ + "/" + f)
                 ? std::string(ZC_RESOURCE_DIR) + "/" + f
                 : dir_ + "/" + f;
    });
    std::string err;
    engine::RendererOptions opts;
    opts.software = software;
    renderer = engine::Renderer::create(window_, *display, opts, err);
    text = engine::installTextEngine(ZC_RESOURCE_DIR);
    if (renderer) renderer->setTextEngine(text);
  }
  ~Scene() {
    // The window goes last, after the renderer that was created on it.
    display.reset();
    renderer.reset();
    if (window_) SDL_DestroyWindow(window_);
  }

  engine::Group* root() { return display->stage().overlay.get(); }

  // Draws and reads the pixel at window coordinates.
  RGB pixel(int x, int y) {
    if (!frame_) frame_ = std::make_unique<engine::Capture>(renderer->captureWindow());
    const uint8_t* p = frame_->at(x, y);
    return {p[0], p[1], p[2]};
  }
  // Call this after changing the tree, or pixel() keeps returning the old frame.
  void redraw() { frame_.reset(); }

  engine::ContentArea area;
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::Renderer> renderer;
  std::shared_ptr<engine::TextEngine> text;

 private:
  std::string dir_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<engine::Capture> frame_;
};

// Writes a PNG whose pixels come from `colour(x, y)` (RGBA).
template <class F>
void writePicture(const std::string& path, int w, int h, F colour, int channels = 4) {
  std::vector<uint8_t> px(size_t(w) * h * channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto c = colour(x, y);
      // `colour` must return something indexable with at least `channels` entries; each is cut to
      // a byte.
      for (int k = 0; k < channels; ++k) px[(size_t(y) * w + x) * channels + k] = uint8_t(c[k]);
    }
  // A failed assertion returns from this function only; the caller carries on.
  ASSERT_EQ(engine::writePngFile(path, {px.data(), w, h, channels}), "");
}

// The limit applies to each channel separately and is inclusive, so tolerance 0 demands equal
// colours.
inline ::testing::AssertionResult near(RGB got, RGB want, int tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

}  // namespace rendertest
