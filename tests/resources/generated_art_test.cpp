// What the generated pictures show: the app's name on the splash ribbon, and
// figures that keep their whole drawing inside their picture.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The picture as 32-bit RGBA pixels.
Surface load(const std::string& name) {
  Surface raw(IMG_Load((std::string(ZC_RESOURCE_DIR) + "/" + name).c_str()), SDL_FreeSurface);
  if (!raw) return Surface(nullptr, SDL_FreeSurface);
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

const uint8_t* pixel(const SDL_Surface& s, int x, int y) {
  return static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * 4;
}

// The splash ribbon runs across the middle of the top at 0.08 h + 0.07 s.
TEST(GeneratedArt, TheSplashRibbonsCarryTheAppsName) {
  for (const char* name : {"starting-splash.jpg", "starting-splash-en.jpg"}) {
    SCOPED_TRACE(name);
    Surface s = load(name);
    ASSERT_TRUE(s);
    const int y = int(s->h * 0.08 + std::min(s->w, s->h) * 0.07);
    // Runs of near-white pixels along the ribbon's middle line: the letters'
    // strokes, many more than the two end sparkles.
    int runs = 0, white = 0;
    bool inRun = false;
    for (int x = s->w / 4; x < s->w * 3 / 4; ++x) {
      const uint8_t* p = pixel(*s, x, y);
      const bool w = p[0] > 220 && p[1] > 220 && p[2] > 220;
      white += w;
      if (w && !inRun) ++runs;
      inRun = w;
    }
    EXPECT_GE(runs, 12) << "letter strokes across the ribbon";
    EXPECT_GT(white, s->w / 20);
  }
}

// The big mascot and its eye layers: nothing touches the picture's edges, so
// no wing or antenna is cut off straight.
TEST(GeneratedArt, TheLargeMascotFitsItsPicture) {
  for (const char* name : {"loading-zorpi-v2.png", "loading-zorpi-fondo-ojos.png", "loading-zorpi-ojos.png"}) {
    SCOPED_TRACE(name);
    Surface s = load(name);
    ASSERT_TRUE(s);
    int opaqueEdge = 0;
    for (int x = 0; x < s->w; ++x) opaqueEdge += pixel(*s, x, 0)[3] > 5, opaqueEdge += pixel(*s, x, s->h - 1)[3] > 5;
    for (int y = 0; y < s->h; ++y) opaqueEdge += pixel(*s, 0, y)[3] > 5, opaqueEdge += pixel(*s, s->w - 1, y)[3] > 5;
    EXPECT_EQ(opaqueEdge, 0);
  }
  // The three layers share one frame, so the eyes sit in the body's holes.
  Surface body = load("loading-zorpi-v2.png"), eyes = load("loading-zorpi-ojos.png");
  ASSERT_TRUE(body && eyes);
  EXPECT_EQ(body->w, eyes->w);
  EXPECT_EQ(body->h, eyes->h);
}

// The generator refuses a picture that cuts its own drawing: the big mascot
// at its former size, a badge too small for its shadow; a costume may run off
// its bottom edge when the entry says so, but not off its top.
TEST(GeneratedArt, TheGeneratorFailsWhenADrawingRunsPastAnEdge) {
  struct Case {
    std::string entry;
    bool ok;
    std::string edge;
  };
  for (const Case& c :
       {Case{"big.png 420x460 large-mascot body", false, "right"}, Case{"big.png 520x460 large-mascot body", true, ""},
        Case{"tiny.png 20x20 badge plus green", true, ""}, Case{"costume.png 200x200 costume", false, "bottom"},
        Case{"costume.png 200x200 costume bleed-bottom", true, ""},
        Case{"costume.png 200x200 costume bleed-top", false, "bottom"}, Case{"book.jpg 300x200 open-book", true, ""}}) {
    SCOPED_TRACE(c.entry);
    testsupport::TempDir dir;
    std::ofstream(dir.str("manifest.txt")) << c.entry << "\n";
    std::string cmd = std::string(ZC_BUILD_DIR) + "/tools/assetgen --manifest " + dir.str("manifest.txt") + " --out " +
                      dir.str("out") + " 2>&1";
    std::filesystem::create_directories(dir.str("out"));
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string output;
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
    const int status = pclose(p);
    EXPECT_EQ(status == 0, c.ok) << output;
    if (!c.ok) {
      EXPECT_NE(output.find("runs past the " + c.edge + " edge"), std::string::npos) << output;
    }
  }
}

}  // namespace
