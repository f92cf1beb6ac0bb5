// Pixels drawn by the renderer, on the software renderer (exact) and on the
// accelerated one under the offscreen driver (small tolerance).
#include <unistd.h>

#include <cmath>

#include "tests/engine/render/render_fixture.hpp"

using rendertest::near;
using rendertest::RGB;
using rendertest::Scene;

namespace {

// The static is filled on the first call, so the pictures are written once per process and every
// later test reuses them. The returned reference stays valid until the process ends.
const std::string& pictureDir() {
  static const std::string dir = [] {
    // One folder per process: the cases of this suite may run in parallel.
    std::string d = std::string(ZC_BUILD_DIR) + "/test-render-pictures/" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    // Being static, this object outlives the lambda and deletes the folder at process exit. The
    // error_code overload keeps a failed delete from throwing out of the destructor.
    static struct Cleanup {
      std::string dir;
      ~Cleanup() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
      }
    } cleanup{d};
    // Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
    rendertest::writePicture(d + "/quadrants.png", 40, 40, [](int x, int y) {
      if (y < 20) return std::array<int, 4>{x < 20 ? 255 : 0, x < 20 ? 0 : 255, 0, 255};
      return x < 20 ? std::array<int, 4>{0, 0, 255, 255} : std::array<int, 4>{255, 255, 255, 255};
    });
    rendertest::writePicture(d + "/red.png", 100, 100, [](int, int) { return std::array<int, 4>{255, 0, 0, 255}; });
    // Grey mask: left half white (shows), right half black (hides).
    rendertest::writePicture(
        d + "/half-mask.png", 100, 100, [](int x, int) { return std::array<int, 1>{x < 50 ? 255 : 0}; }, 1);
    // Sheet of three 10x10 frames: red, green, blue.
    rendertest::writePicture(d + "/frames.png", 30, 10, [](int x, int) {
      // Columns 0 to 9 are red, 10 to 19 green and 20 to 29 blue, matching frames 1, 2 and 3 of
      // the sheet.
      return std::array<int, 4>{x < 10 ? 255 : 0, x >= 10 && x < 20 ? 255 : 0, x >= 20 ? 255 : 0, 255};
    });
    // A big picture, drawn small, to exercise the reduced copies.
    rendertest::writePicture(d + "/big.png", 1024, 1024, [](int, int) { return std::array<int, 4>{0, 200, 0, 255}; });
    // A big picture of two halves: left orange, right half-transparent blue.
    rendertest::writePicture(d + "/halves.png", 512, 512, [](int x, int) {
      return x < 256 ? std::array<int, 4>{255, 128, 0, 255} : std::array<int, 4>{0, 0, 255, 128};
    });
    return d;
  }();
  return dir;
}

// Runs each test once per backend with a new Scene, so no objects or cached textures carry over
// from one test to the next. The bool parameter asks for the software renderer when true.
class RendererTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    scene = std::make_unique<Scene>(1170, 827, GetParam(), pictureDir());
    ASSERT_TRUE(scene->renderer);
    // Chosen by what the renderer reports about itself, not by the parameter that was requested.
    tolerance = scene->renderer->accelerated() ? 4 : 1;
  }
  void TearDown() override { scene.reset(); }
  engine::Display& d() { return *scene->display; }
  engine::Group* root() { return scene->root(); }

  std::unique_ptr<Scene> scene;
  int tolerance = 1;
};

const RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

// Each case places the same picture with another transform and looks up where its four colours
// went. Mirroring applies before turning: in the last case red starts at (-10, -10), mirrors to
// (10, -10), then turns 180 degrees to (-10, 10), which is window pixel (290, 310).
TEST_P(RendererTest, RotatedScaledMirroredImageLandsOnTheExpectedPixels) {
  struct Case {
    const char* what;
    double xScale, yScale, rotation;
    // Window pixels of the picture's four quadrant colours.
    std::pair<int, int> red, green, blue, white;
  };
  // The 40x40 picture is centred on (300, 300); quadrant centres are 10 units from it.
  const Case cases[] = {
      {"plain", 1, 1, 0, {290, 290}, {310, 290}, {290, 310}, {310, 310}},
      {"mirrored across", -1, 1, 0, {310, 290}, {290, 290}, {310, 310}, {290, 310}},
      {"mirrored down", 1, -1, 0, {290, 310}, {310, 310}, {290, 290}, {310, 290}},
      {"turned 90 clockwise", 1, 1, 90, {310, 290}, {310, 310}, {290, 290}, {290, 310}},
      {"doubled", 2, 2, 0, {280, 280}, {320, 280}, {280, 320}, {320, 320}},
      {"mirrored and turned 180", -1, 1, 180, {290, 310}, {310, 310}, {290, 290}, {310, 290}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto img = d().newImage(root(), "quadrants.png");
    ASSERT_TRUE(img);
    img->x = img->y = 300;
    img->xScale = c.xScale;
    img->yScale = c.yScale;
    img->rotation = c.rotation;
    // All cases share one scene, so the capture of the previous case has to be dropped first.
    scene->redraw();
    EXPECT_TRUE(near(scene->pixel(c.red.first, c.red.second), kRed, tolerance));
    EXPECT_TRUE(near(scene->pixel(c.green.first, c.green.second), kGreen, tolerance));
    EXPECT_TRUE(near(scene->pixel(c.blue.first, c.blue.second), kBlue, tolerance));
    EXPECT_TRUE(near(scene->pixel(c.white.first, c.white.second), kWhite, tolerance));
    // Taken out of the tree so that it does not show up in the next case's picture.
    img->removeSelf();
  }
}

TEST_P(RendererTest, ArbitraryRotationKeepsTheCentreAndTurnsTheCorners) {
  auto img = d().newImage(root(), "quadrants.png");
  img->x = img->y = 400;
  img->rotation = 45;
  // The red quadrant's centre (local -10,-10) turns 45 degrees clockwise to straight above.
  int up = int(std::lround(400 - 10 * std::sqrt(2.0)));
  // 10 * sqrt(2) is about 14.14, so `up` is 386 and the opposite white point is 800 - 386 = 414.
  EXPECT_TRUE(near(scene->pixel(400, up), kRed, tolerance));
  EXPECT_TRUE(near(scene->pixel(400, 800 - up), kWhite, tolerance));
  // Half the diagonal of the 40-unit square is about 28.3, so 30 units to the left is just past
  // its corner.
  EXPECT_TRUE(near(scene->pixel(400 - 30, 400), kBlack, tolerance)) << "outside the turned square";
}

TEST_P(RendererTest, AnchorsPlaceTheObjectAroundItsPosition) {
  auto img = d().newImage(root(), "quadrants.png");
  img->anchorX = 0;
  img->anchorY = 0;
  img->x = img->y = 100;  // top-left corner at (100, 100)
  // The picture now covers 100 to 140 on both axes and changes colour at 120.
  EXPECT_TRUE(near(scene->pixel(105, 105), kRed, tolerance));
  EXPECT_TRUE(near(scene->pixel(135, 135), kWhite, tolerance));
  img->anchorX = img->anchorY = 1;  // bottom-right corner at (100, 100)
  scene->redraw();
  // With the anchor at the far corner it covers 60 to 100, so (105, 105), white's neighbourhood
  // before, is now empty.
  EXPECT_TRUE(near(scene->pixel(65, 65), kRed, tolerance));
  EXPECT_TRUE(near(scene->pixel(95, 95), kWhite, tolerance));
  EXPECT_TRUE(near(scene->pixel(105, 105), kBlack, tolerance));
}

TEST_P(RendererTest, ImageFillSpansTheShapeWithItsScaleAndOffset) {
  auto rect = d().newRect(root(), 300, 300, 200, 200);  // 200..400 on both axes
  rect->fill = engine::Paint::image("quadrants.png");
  // The 40x40 picture is stretched to 200x200, which puts the border between its quadrants at 300.
  EXPECT_TRUE(near(scene->pixel(220, 220), kRed, tolerance));
  EXPECT_TRUE(near(scene->pixel(320, 240), kGreen, tolerance));
  EXPECT_TRUE(near(scene->pixel(380, 380), kWhite, tolerance));
  // A quarter of 200 is 50, so the picture spans 250 to 450 across and its colours change at 350.
  // That turns (320, 240) from green to red.
  rect->fill.offsetX = 0.25;  // the picture moves a quarter of the width to the right
  scene->redraw();
  EXPECT_TRUE(near(scene->pixel(320, 240), kRed, tolerance));
  EXPECT_TRUE(near(scene->pixel(220, 240), kBlack, tolerance)) << "left of the moved picture nothing is filled";
  rect->fill.offsetX = 0;
  // At half size the picture is 100 units wide and covers 250 to 350, leaving (210, 210) inside
  // the shape but unfilled.
  rect->fill.scaleX = rect->fill.scaleY = 0.5;  // half size, still centred
  scene->redraw();
  EXPECT_TRUE(near(scene->pixel(260, 260), kRed, tolerance));
  EXPECT_TRUE(near(scene->pixel(340, 340), kWhite, tolerance));
  EXPECT_TRUE(near(scene->pixel(210, 210), kBlack, tolerance));
}

TEST_P(RendererTest, AlphaMultipliesThroughNestedGroups) {
  auto outer = d().newGroup(root());
  auto inner = d().newGroup(outer.get());
  auto rect = d().newRect(inner.get(), 200, 200, 100, 100);
  rect->fill = engine::Paint::solid({1, 1, 1, 1});
  outer->alpha = 0.5;
  inner->alpha = 0.5;
  // 255 * 0.5 * 0.5 is 63.75, rounded to 64; the extra unit of tolerance allows for rounding at
  // each blend.
  EXPECT_TRUE(near(scene->pixel(200, 200), RGB{64, 64, 64}, tolerance + 1));
  inner->isVisible = false;
  scene->redraw();
  // Hiding the inner group hides the rectangle under it, and an untouched background must match
  // exactly.
  EXPECT_TRUE(near(scene->pixel(200, 200), kBlack, 0));
}

TEST_P(RendererTest, VerticalGradientEndsInItsTwoColours) {
  auto rect = d().newRect(root(), 500, 400, 100, 400);
  rect->fill = engine::Paint::gradient({1, 0, 0, 1}, {0, 0, 1, 1}, "down");
  // The rectangle runs from 200 to 600. Samples near its ends are already a step or so into the
  // gradient, hence the wider tolerance.
  EXPECT_TRUE(near(scene->pixel(500, 201), kRed, tolerance + 2));
  EXPECT_TRUE(near(scene->pixel(500, 598), kBlue, tolerance + 2));
  EXPECT_TRUE(near(scene->pixel(500, 400), RGB{128, 0, 128}, tolerance + 2));
  // With alpha: transparent at the bottom lets the black background through.
  rect->fill = engine::Paint::gradient({1, 1, 1, 1}, {1, 1, 1, 0}, "down");
  scene->redraw();
  EXPECT_TRUE(near(scene->pixel(500, 201), kWhite, tolerance + 2));
  EXPECT_TRUE(near(scene->pixel(500, 598), kBlack, tolerance + 2));
}

TEST_P(RendererTest, MaskedImageShowsOnlyWhereTheMaskIsWhite) {
  auto img = d().newImage(root(), "red.png");
  img->x = img->y = 300;
  img->setMask("half-mask.png");
  // The picture covers 250 to 350 and the mask lies centred over it, so its white half shows 250
  // to 300 and its black half hides the rest.
  EXPECT_TRUE(near(scene->pixel(270, 300), kRed, tolerance));
  EXPECT_TRUE(near(scene->pixel(330, 300), kBlack, tolerance));
  size_t built = scene->renderer->maskCompositesBuilt();
  // Dropping the capture makes the next pixel() draw the whole frame again; without it the counter
  // could not change and the check would prove nothing.
  scene->redraw();
  scene->pixel(0, 0);
  EXPECT_EQ(scene->renderer->maskCompositesBuilt(), built) << "unchanged content must reuse the composite";

  // Moving the mask moves the window onto the picture; outside the mask everything hides.
  img->mask->x = 40;
  scene->redraw();
  // The mask now covers 290 to 390 with its white half from 290 to 340, so 300 shows while 260 is
  // outside it.
  EXPECT_TRUE(near(scene->pixel(300, 300), kRed, tolerance));
  EXPECT_TRUE(near(scene->pixel(260, 300), kBlack, tolerance)) << "left of the moved mask";
  // A changed mask position must cause a new composite, the counterpart of the reuse check above.
  EXPECT_GT(scene->renderer->maskCompositesBuilt(), built);
}

TEST_P(RendererTest, MaskOnAGroupCutsEveryChild) {
  auto g = d().newGroup(root());
  g->x = g->y = 600;
  // The two children meet at the group's origin: the first covers 550 to 600 across, the second
  // 600 to 650. The mask's white half falls on the first one only.
  auto a = d().newRect(g.get(), -25, 0, 50, 80);
  a->fill = engine::Paint::solid({0, 1, 0, 1});
  auto b = d().newRect(g.get(), 25, 0, 50, 80);
  b->fill = engine::Paint::solid({0, 1, 0, 1});
  g->setMask("half-mask.png");  // centred on the group's origin
  EXPECT_TRUE(near(scene->pixel(580, 600), kGreen, tolerance));
  EXPECT_TRUE(near(scene->pixel(620, 600), kBlack, tolerance));
  g->mask->scaleX = -1;  // mirrored mask: the right half shows
  scene->redraw();
  EXPECT_TRUE(near(scene->pixel(580, 600), kBlack, tolerance));
  EXPECT_TRUE(near(scene->pixel(620, 600), kGreen, tolerance));
}

TEST_P(RendererTest, GroupClipRectangleCutsItsChildren) {
  auto outer = d().newGroup(root());
  outer->x = outer->y = 400;
  // Clip rectangles are in the group's own coordinates. The outer one covers 350 to 450 in the
  // window and the inner one 400 to 500 by 300 to 500, so what remains is 400 to 450 by 350 to
  // 450.
  outer->clipRect = engine::Bounds{-50, -50, 50, 50, false};
  auto inner = d().newGroup(outer.get());
  inner->clipRect = engine::Bounds{0, -100, 100, 100, false};  // only the right half of the outer clip is left
  auto big = d().newRect(inner.get(), 0, 0, 300, 300);
  big->fill = engine::Paint::solid({1, 1, 1, 1});
  EXPECT_TRUE(near(scene->pixel(420, 420), kWhite, tolerance));
  EXPECT_TRUE(near(scene->pixel(380, 420), kBlack, tolerance)) << "left of the inner clip";
  EXPECT_TRUE(near(scene->pixel(420, 460), kBlack, tolerance)) << "below the outer clip";
  // Added after the clipped groups and outside their rectangles, so it would vanish if a clip
  // stayed set after its group was drawn.
  auto after = d().newRect(root(), 600, 400, 20, 20);
  after->fill = engine::Paint::solid({1, 1, 1, 1});
  scene->redraw();
  EXPECT_TRUE(near(scene->pixel(600, 400), kWhite, tolerance)) << "the clip ends with its group";
}

// Nothing is drawn here: the mask affects touches through containsLocal() alone. Local points
// count from the picture's top-left corner, so x = 80 lies in the black half of the 100-wide mask
// and x = 20 in the white half.
TEST_P(RendererTest, HitTestGoesThroughTheMaskWhenAsked) {
  auto img = d().newImage(root(), "red.png");
  img->setMask("half-mask.png");
  EXPECT_TRUE(img->containsLocal({80, 50})) << "without isHitTestMasked the whole picture takes touches";
  img->isHitTestMasked = true;
  EXPECT_TRUE(img->containsLocal({20, 50}));
  EXPECT_FALSE(img->containsLocal({80, 50}));
}

TEST_P(RendererTest, SpriteShowsTheFrameOfItsSequence) {
  auto sheet = d().newImageSheet("frames.png", engine::BaseDir::Resource, 10, 10, 3);
  ASSERT_TRUE(sheet);
  auto sprite = d().newSprite(root(), sheet, {});
  sprite->x = sprite->y = 100;
  sprite->xScale = sprite->yScale = 4;
  struct Case {
    int frame;
    RGB colour;
  };
  for (auto c : {Case{1, kRed}, Case{2, kGreen}, Case{3, kBlue}}) {
    // Frames count from 1.
    sprite->setFrame(c.frame);
    scene->redraw();
    EXPECT_TRUE(near(scene->pixel(100, 100), c.colour, tolerance)) << "frame " << c.frame;
    // At four times its size the frame covers 80 to 120. This point is one source pixel in from
    // the corner, where colour from a neighbouring frame would show if sampling reached across the
    // border.
    EXPECT_TRUE(near(scene->pixel(116, 116), c.colour, tolerance)) << "frame " << c.frame << " edge";
  }
}

TEST_P(RendererTest, ShapesFillAndStroke) {
  auto circle = d().newCircle(root(), 200, 600, 50);
  circle->fill = engine::Paint::solid({1, 0, 0, 1});
  // Half of the stroke lies on each side of the outline: radius 50 with width 6 gives a ring from
  // 47 to 53. The samples at distance 50 and 51 are therefore blue, and the one at 40 is fill.
  circle->strokeWidth = 6;
  circle->strokeColor = {0, 0, 1, 1};
  auto rr = d().newRoundedRect(root(), 500, 600, 200, 100, 30);
  rr->fill = engine::Paint::solid({0, 1, 0, 1});
  auto line = d().newLine(root(), 800, 560, 1000, 560);
  line->strokeWidth = 4;
  line->strokeColor = {1, 1, 1, 1};
  EXPECT_TRUE(near(scene->pixel(200, 600), kRed, tolerance));
  EXPECT_TRUE(near(scene->pixel(250, 600), kBlue, tolerance)) << "stroke straddles the edge";
  EXPECT_TRUE(near(scene->pixel(200, 549), kBlue, tolerance));
  EXPECT_TRUE(near(scene->pixel(200, 640), kRed, tolerance));
  EXPECT_TRUE(near(scene->pixel(500, 600), kGreen, tolerance));
  // The corner's arc is centred on (430, 580) with radius 30; this point is about 38 away from it,
  // so it lies outside the shape though inside its bounding box.
  EXPECT_TRUE(near(scene->pixel(403, 553), kBlack, tolerance)) << "rounded corner is cut";
  EXPECT_TRUE(near(scene->pixel(430, 600), kGreen, tolerance));
  EXPECT_TRUE(near(scene->pixel(900, 560), kWhite, tolerance));
  // A width of 4 around y = 560 covers 558 to 562, so 566 is clear of the line.
  EXPECT_TRUE(near(scene->pixel(900, 566), kBlack, tolerance));
}

TEST_P(RendererTest, TexturesAreSharedByFileAndReleasedWithTheirObjects) {
  auto a = d().newImage(root(), "red.png");
  auto b = d().newImage(root(), "red.png");
  a->x = 100;
  b->x = 300;
  // The colour is of no interest; reading it forces a draw, which loads the textures that are
  // counted next.
  scene->pixel(0, 0);
  EXPECT_EQ(scene->renderer->cachedFiles(), 1u);
  size_t live = scene->renderer->liveTextures();
  a->removeSelf();
  b->removeSelf();
  // removeSelf() only takes the images out of the tree. These handles still own them, so they must
  // be reset before the textures can be released.
  a.reset();
  b.reset();
  EXPECT_LT(scene->renderer->liveTextures(), live);
  EXPECT_EQ(scene->renderer->cachedFiles(), 0u);
}

TEST_P(RendererTest, LargePictureDrawnSmallKeepsItsColour) {
  // 1024 pixels shown in 64 units is a reduction of 16 to 1. The picture covers 668 to 732, so 740
  // must stay black.
  auto img = d().newImageRect(root(), "big.png", engine::BaseDir::Resource, 64, 64);
  ASSERT_TRUE(img);
  img->x = img->y = 700;
  EXPECT_TRUE(near(scene->pixel(700, 700), RGB{0, 200, 0}, tolerance));
  EXPECT_TRUE(near(scene->pixel(700 + 40, 700), kBlack, tolerance));
}

// A reduced copy made in the frame the picture was loaded (from its pixels
// at hand) and one made in a later frame (from the file again) look alike.
TEST_P(RendererTest, ReducedCopiesFromThePixelsAtHandAndFromTheFile) {
  auto first = d().newImageRect(root(), "halves.png", engine::BaseDir::Resource, 128, 128);
  first->x = first->y = 300;
  // The halves meet at x = 300 and each is 64 units wide, so 32 to either side is the middle of a
  // half, away from blended edges.
  RGB orange = scene->pixel(300 - 32, 300), blue = scene->pixel(300 + 32, 300);
  EXPECT_TRUE(near(orange, RGB{255, 128, 0}, tolerance));
  EXPECT_TRUE(near(blue, RGB{0, 0, 128}, tolerance)) << "half-transparent blue over black";
  // Smaller still, in a later frame: the copy comes from the file.
  auto later = d().newImageRect(root(), "halves.png", engine::BaseDir::Resource, 32, 32);
  later->x = later->y = 600;
  scene->redraw();
  // Compared with the colours measured from the first copy, not with constants, because the two
  // ways of making a copy must agree. At 32 units wide, 8 is again the middle of a half.
  EXPECT_TRUE(near(scene->pixel(600 - 8, 600), orange, tolerance));
  EXPECT_TRUE(near(scene->pixel(600 + 8, 600), blue, tolerance));
}

TEST_P(RendererTest, SavesARegionAndAnObjectAsPngAndJpeg) {
  auto img = d().newImage(root(), "quadrants.png");
  img->x = img->y = 100;
  std::string png = pictureDir() + "/region.png", jpg = pictureDir() + "/object.jpg";
  std::string err;
  // The region from 80 to 120 is exactly the area the picture covers, so both the region and the
  // object should come out as 40x40 images.
  ASSERT_TRUE(scene->renderer->saveRegion({80, 80, 120, 120, false}, png, {}, &err)) << err;
  ASSERT_TRUE(scene->renderer->saveObject(*img, jpg, {}, &err)) << err;
  for (const auto& path : {png, jpg}) {
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_TRUE(s) << path;
    // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, whatever format the
    // file was decoded to.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_NEAR(rgba->w, 40, 1) << path;
    EXPECT_NEAR(rgba->h, 40, 1) << path;
    // Rows are `pitch` bytes apart, which may be more than width * 4, so the row offset has to use
    // it.
    auto* p = static_cast<uint8_t*>(rgba->pixels) + 10 * rgba->pitch + 10 * 4;  // inside the red quadrant
    EXPECT_TRUE(near(RGB{p[0], p[1], p[2]}, kRed, 40)) << path;                 // JPEG is lossy
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
  }
}

// The parameter's names end up in the test names, which tells a failure on one backend from a
// failure on the other.
INSTANTIATE_TEST_SUITE_P(Backends, RendererTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });

// Letterboxing: the 1170 by 827 content area scaled uniformly and centred; the
// screen edges follow the window.
TEST(Letterbox, WideAndNarrowWindows) {
  struct Case {
    const char* what;
    int w, h;
  };
  // At 1200x900 the width limits the scale to about 1.026, leaving bars of about 26 pixels above
  // and below. At 2100x900 the height limits it to about 1.088, leaving about 413 pixels at each
  // side.
  for (auto c : {Case{"4:3", 1200, 900}, Case{"21:9", 2100, 900}}) {
    SCOPED_TRACE(c.what);
    Scene scene(c.w, c.h, true, pictureDir());
    ASSERT_TRUE(scene.renderer);
    // Fills the content area exactly with white, so black pixels mark the bars.
    auto content = scene.display->newRect(scene.root(), 1170 / 2.0, 827 / 2.0, 1170, 827);
    content->fill = engine::Paint::solid({1, 1, 1, 1});
    scene.pixel(0, 0);
    const auto& a = scene.area;
    double s = std::min(c.w / 1170.0, c.h / 827.0);
    EXPECT_NEAR(a.scale(), s, 1e-9);
    EXPECT_NEAR(a.screenWidth(), c.w / s, 1e-6);
    // With side bars this is negative: the screen's left edge lies left of content x = 0, measured
    // in content units.
    EXPECT_NEAR(a.screenLeft(), (1170 - c.w / s) / 2, 1e-6);
    EXPECT_NEAR(a.screenTop(), (827 - c.h / s) / 2, 1e-6);
    // Content edges in window pixels.
    int left = int(std::lround(-a.screenLeft() * s)), top = int(std::lround(-a.screenTop() * s));
    int right = int(std::lround((1170 - a.screenLeft()) * s)), bottom = int(std::lround((827 - a.screenTop()) * s));
    EXPECT_TRUE(near(scene.pixel(c.w / 2, c.h / 2), kWhite, 0));
    // Only the axis with bars is sampled. On the other one the content touches the window's edge,
    // and a point 4 pixels outside it would not be in the capture.
    if (left > 4) {
      EXPECT_TRUE(near(scene.pixel(left - 4, c.h / 2), kBlack, 0));
      EXPECT_TRUE(near(scene.pixel(left + 4, c.h / 2), kWhite, 0));
      EXPECT_TRUE(near(scene.pixel(right + 4, c.h / 2), kBlack, 0));
    }
    if (top > 4) {
      EXPECT_TRUE(near(scene.pixel(c.w / 2, top - 4), kBlack, 0));
      EXPECT_TRUE(near(scene.pixel(c.w / 2, top + 4), kWhite, 0));
      EXPECT_TRUE(near(scene.pixel(c.w / 2, bottom + 4), kBlack, 0));
    }
    // Without this, a scene with no bars would skip both blocks and pass unchecked.
    EXPECT_TRUE(left > 4 || top > 4) << "the window must show a bar on one axis";
  }
}

}  // namespace
