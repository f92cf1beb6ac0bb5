// A text keeps every glyph at any window size: glyphs drawn at a rounded pixel
// size may come out wider than the scaled layout, and none of that is cut.
#include <SDL2/SDL_ttf.h>

#include <cmath>

#include "engine/io/log.hpp"
#include "tests/engine/render/render_fixture.hpp"

using rendertest::Scene;

namespace {

struct Ink {
  int left = 1 << 30, right = -1;
  int width() const { return right < left ? 0 : right - left + 1; }
};

// Columns that hold bright pixels in a window capture (white text on black).
Ink inkOf(const engine::Capture& c) {
  Ink ink;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y)[0] > 100) ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
  return ink;
}

// Columns with ink in the same line rendered by the font alone, at `px` pixels.
Ink inkOf(const std::string& fontFile, int px, const std::string& text) {
  Ink ink;
  TTF_Font* f = TTF_OpenFont(fontFile.c_str(), px);
  if (!f) return ink;
  SDL_Surface* raw = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (s)
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3] > 100)
          ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
  if (s) SDL_FreeSurface(s);
  if (raw) SDL_FreeSurface(raw);
  TTF_CloseFont(f);
  return ink;
}

class TextScale : public ::testing::TestWithParam<bool> {};

TEST_P(TextScale, EveryGlyphShowsAtThreeWindowSizes) {
  engine::setLogSilenced(true);
  const std::string text = "zorpiMessage: confirm";
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1600, 700}, Size{800, 600}, Size{2000, 1000}}) {
    for (const char* align : {"left", "center", "right"}) {
      SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " " + align);
      Scene scene(size.w, size.h, GetParam(), ZC_RESOURCE_DIR);
      ASSERT_TRUE(scene.renderer);
      auto t = scene.display->newText(scene.root(), text, 585, 413, "McLaren", 28, 0, 0, align);
      t->fill = engine::Paint::solid({1, 1, 1, 1});
      const double s = scene.area.scale(), ps = engine::Renderer::textPixelScale(s);
      Ink drawn = inkOf(scene.renderer->captureWindow());
      Ink alone = inkOf(scene.text->fonts().fileFor("McLaren"), int(std::lround(28 * ps)), text);
      ASSERT_GT(alone.width(), 0);
      // The whole line, shown at s / ps of its glyphs' own pixels.
      EXPECT_NEAR(drawn.width(), alone.width() * s / ps, 2.5);
      // Still where the object stands: around its middle, 585 in content units.
      EXPECT_NEAR((drawn.left + drawn.right) / 2.0, scene.area.toPixelX(585), 0.02 * drawn.width() + 3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, TextScale, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });

}  // namespace
