/*
 * Checks the geometry of the display tree against numbers worked out by hand: how position,
 * anchor, scale and rotation combine through nested groups, and how hit tests follow the result.
 * Further tests cover the mapping between window pixels and content units, the order of children,
 * and the frames a sprite shows over time.
 */
#include <gtest/gtest.h>

#include "tests/support/runtime.hpp"

using namespace engine;
using testsupport::makeRuntime;

namespace {
// Needs a tolerance because the sine and cosine of 90 degrees are not exact in floating point.
void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(b.xMin, x0, 1e-9);
  EXPECT_NEAR(b.yMin, y0, 1e-9);
  EXPECT_NEAR(b.xMax, x1, 1e-9);
  EXPECT_NEAR(b.yMax, y1, 1e-9);
}
}  // namespace

TEST(Transforms, CentredLeafAndAnchors) {
  auto rt = makeRuntime();
  auto r = rt->display.newRect(nullptr, 100, 50, 40, 20);
  expectBounds(r->contentBounds(), 80, 40, 120, 60);
  // The anchor is the fraction of the size that sits at the object's position. With 0 the left
  // edge is at x = 100, and with 1 the bottom edge is at y = 50.
  r->anchorX = 0;
  r->anchorY = 1;
  expectBounds(r->contentBounds(), 100, 30, 140, 50);
}

TEST(Transforms, NestedRotatedScaledMirroredGroups) {
  auto rt = makeRuntime();
  auto outer = rt->display.newGroup();
  outer->x = 500;
  outer->y = 300;
  outer->rotation = 90;
  auto inner = rt->display.newGroup(outer.get());
  inner->x = 100;
  inner->xScale = -2;  // mirrored and doubled
  auto r = rt->display.newRect(inner.get(), 10, 0, 20, 10);
  // In inner: x 0..20, y -5..5; mirrored and doubled: x -40..0, y -5..5;
  // moved by 100: x 60..100; turned 90° clockwise about the outer origin:
  // (x, y) -> (-y, x), then moved by (500, 300).
  expectBounds(r->contentBounds(), 495, 360, 505, 400);
  expectBounds(outer->contentBounds(), 495, 360, 505, 400);
  Point p = r->localToContent(0, 0);
  // Going back must undo the negative scale as well as the rotations and shifts.
  Point back = r->contentToLocal(p.x, p.y);
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(Transforms, HitTestFollowsRotation) {
  auto rt = makeRuntime();
  auto r = rt->display.newRect(nullptr, 200, 200, 200, 20);
  r->rotation = 90;  // now 20 wide and 200 high
  bool hit = false;
  r->addTouchListener([&](TouchEvent&) { return hit = true; });
  // Unrotated, the rectangle spans x 100..300 and y 190..210, so this point would hit and the next
  // would miss. Rotated, it spans x 190..210 and y 100..300, which swaps the two answers.
  rt->input.touch("began", 290, 200, 0, 0);
  EXPECT_FALSE(hit);
  rt->input.touch("began", 205, 290, 1, 0);
  EXPECT_TRUE(hit);
}

TEST(Transforms, CircleHitsInsideTheRoundOnly) {
  auto rt = makeRuntime();
  auto c = rt->display.newCircle(nullptr, 100, 100, 50);
  auto hits = [&](double x, double y) {
    // A miss gives an empty list, so that is tested before the first entry is read.
    return !rt->input.hitTest(x, y).empty() && rt->input.hitTest(x, y)[0] == c.get();
  };
  EXPECT_TRUE(hits(100, 100));
  EXPECT_TRUE(hits(140, 100));
  // The distance is about 56.6 (40 across and 40 down), more than the radius of 50.
  EXPECT_FALSE(hits(140, 140));  // inside the square, outside the round
}

TEST(Transforms, ContentAreaLetterbox) {
  struct Case {
    int pw, ph;
    double left, top, width, height;
  };
  // 4:3 adds bands above and below; 21:9 at the sides.
  for (Case c : {Case{1170, 827, 0, 0, 1170, 827}, Case{1024, 768, 0, -25.25, 1170, 877.5},
                 Case{2520, 1080, -379.8333, 0, 1929.6666, 827}}) {
    ContentArea a;
    // The smaller of the two scales wins, so the whole 1170 x 827 area stays visible. For 1024 x
    // 768 that is 1024 / 1170 = 0.875; the height becomes 768 / 0.875 = 877.5, and the extra 50.5
    // is shared equally, which puts the top at -25.25.
    a.setWindowSize(c.pw, c.ph);
    EXPECT_NEAR(a.screenLeft(), c.left, 0.01) << c.pw;
    EXPECT_NEAR(a.screenTop(), c.top, 0.01) << c.pw;
    EXPECT_NEAR(a.screenWidth(), c.width, 0.01) << c.pw;
    EXPECT_NEAR(a.screenHeight(), c.height, 0.01) << c.pw;
    EXPECT_NEAR(a.toPixelX(a.screenLeft()), 0, 1e-9);
    EXPECT_NEAR(a.toPixelY(a.screenBottom()), c.ph, 1e-6);
  }
}

TEST(DisplayTree, OrderingAndLabels) {
  auto rt = makeRuntime();
  auto g = rt->display.newGroup();
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves open
  // what follows the colon.
  EXPECT_EQ(g->name.rfind("transforms_test.cpp:", 0), 0u) << g->name;
  auto a = rt->display.newRect(g.get(), 0, 0, 1, 1);
  auto b = rt->display.newRect(g.get(), 0, 0, 1, 1);
  auto c = rt->display.newRect(nullptr, 0, 0, 1, 1);
  EXPECT_EQ(c->parent(), rt->display.stage().overlay.get());  // free objects go on top
  g->insertAt(1, c);
  // Positions count from 1, with the front at the end. The order goes from c, a, b to c, b, a and
  // then a, c, b.
  EXPECT_EQ(g->indexOf(c.get()), 1);
  a->toFront();
  EXPECT_EQ(g->child(3), a);
  a->toBack();
  EXPECT_EQ(g->child(1), a);
  EXPECT_EQ(g->numChildren(), 3);
  b->removeSelf();
  EXPECT_EQ(g->numChildren(), 2);
  EXPECT_TRUE(b->isRemoved());
}

TEST(Sprites, ForwardAndBounceSequences) {
  auto rt = makeRuntime();
  auto s = std::make_shared<Sprite>();
  // Three frames in 300 ms give 100 ms a frame. A repeat count of 0 goes on for ever and 1 plays
  // once; the last flag adds the way back.
  s->sequences = {SpriteSequence{"walk", 1, 3, {}, 300, 0, false}, SpriteSequence{"jig", 1, 3, {}, 300, 1, true}};
  s->setSequence("walk");
  s->play();
  std::vector<int> frames;
  for (double t : {0.0, 100.0, 200.0, 300.0, 450.0}) {
    // step() takes the current time, not a difference, and the first step after play() sets the
    // start. At 450 the walk is 150 ms into its second round, so it shows frame 2.
    s->step(t);
    frames.push_back(s->sheetFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 1, 2}));
  s->setSequence("jig");
  s->play();
  frames.clear();
  for (double t : {1000.0, 1100.0, 1200.0, 1300.0, 1400.0}) {
    s->step(t);
    frames.push_back(s->sheetFrame());
  }
  // Once forward and back (1 2 3 2), then it stops.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2, 1}));
  EXPECT_FALSE(s->isPlaying());
}
