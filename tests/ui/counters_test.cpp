/*
 * Checks the pair of score counters: how they are built, how the marbles turn, how touches become
 * drags, and where the counters are placed. buildScores returns two groups, fantasy and magicInk,
 * and a test reads their children, moves them or sends touches to them. Turning depends on the
 * world's clock and on which pair was built last, while dragging depends on the hold time,
 * w.state.bookFocus and the optional drag manager. Child positions count from 1, so the last child
 * is child(numChildren()).
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.hpp"
#include "ui/display_util.hpp"

using uitest::UiWorld;

namespace {
std::string lastText(const engine::GroupPtr& g) {
  // A last child of another kind gives a readable mismatch in the test output instead of a null
  // access.
  auto t = std::dynamic_pointer_cast<engine::TextObject>(g->child(g->numChildren()));
  return t ? t->text : "<not a text>";
}

struct RecordingDrag : zorpi::CounterDragManager {
  int drags = 0;
  void drag(const engine::ObjectPtr&, const engine::TouchEvent&) override { ++drags; }
};

// The back marbles of a fantasy counter: the second picture of its marble group.
engine::ObjectPtr backMarbles(const engine::GroupPtr& fantasy) {
  return uitest::findImage(fantasy, "fantasy-score-back-marbles.png");
}
}  // namespace

TEST(Counters, NumbersAreTheLastChildren) {
  UiWorld w;
  auto pair = w.ui->counters.buildScores(500, 180);
  EXPECT_EQ(lastText(pair.fantasy), "500");
  EXPECT_EQ(lastText(pair.magicInk), "180");
  EXPECT_EQ(pair.fantasy->propOr<double>("value", 0), 500);
  EXPECT_EQ(pair.magicInk->propOr<double>("value", 0), 180);
  // The marble ball above the badge, its four layers centred, at opacity 0.7.
  auto marbles = std::dynamic_pointer_cast<engine::Group>(pair.fantasy->child(2));
  ASSERT_TRUE(marbles);
  EXPECT_EQ(marbles->numChildren(), 4);
  EXPECT_DOUBLE_EQ(marbles->alpha, 0.7);
  auto badge = uitest::findImage(pair.fantasy, "add.png");
  ASSERT_TRUE(badge);
  // The badge is placed by its own width: a picture 40 wide would have its x at 50.
  EXPECT_DOUBLE_EQ(badge->x, 1.25 * badge->width);
  auto text = std::dynamic_pointer_cast<engine::TextObject>(pair.fantasy->child(pair.fantasy->numChildren()));
  EXPECT_EQ(text->font, "Aclonica");
  EXPECT_DOUBLE_EQ(text->fontSize, 36);
  EXPECT_DOUBLE_EQ(text->anchorX, 1);
  EXPECT_DOUBLE_EQ(text->x, -0.4 * zorpi::ownWidth(*marbles));
}

TEST(Counters, OnlyTheNewestPairTurns) {
  UiWorld w;
  auto first = w.ui->counters.buildScores(1, 1);
  w.runFor(1000);
  auto second = w.ui->counters.buildScores(2, 2);
  // The first pair was built at the start of the world's clock and its turn of 720 degrees takes
  // 6000 ms, so 6100 is just past its end. The second pair, built at 1000, does not cut that turn
  // short.
  w.runUntil(6000 + 100);
  EXPECT_NEAR(backMarbles(first.fantasy)->rotation, -720, 1e-6) << "the first turn ends";
  w.runUntil(20000);
  EXPECT_NEAR(backMarbles(first.fantasy)->rotation, -720, 1e-6) << "and no other follows";
  // More than 1440 degrees means that the second pair has gone beyond two turns by now, so its
  // turns do follow one another.
  EXPECT_LT(backMarbles(second.fantasy)->rotation, -720 * 2);
  // A removed pair stops its timers.
  second.fantasy->removeSelf();
  // The first 7000 ms give a turn under way time to end. The second stretch is longer than a whole
  // turn, so a surviving timer would change the angle.
  w.runFor(7000);
  double frozen = backMarbles(second.fantasy)->rotation;
  w.runFor(7000);
  EXPECT_DOUBLE_EQ(backMarbles(second.fantasy)->rotation, frozen);
}

TEST(Counters, DragOnlyAfterAHoldWhileTheGreatBookIsOpen) {
  struct Case {
    double holdMs;
    bool bookOpen;
    bool withManager;
    bool drags;
  };
  // The cases put the hold limit between 300 and 450 ms. A closed book prevents the drag even
  // after 2000 ms, and without a manager the recorder is not connected at all.
  for (Case c : {Case{300, true, true, false}, Case{450, true, true, true}, Case{450, false, true, false},
                 Case{2000, false, true, false}, Case{450, true, false, false}}) {
    UiWorld w;
    RecordingDrag drag;
    auto pair = w.ui->counters.buildScores(10, 10, c.withManager ? &drag : nullptr);
    w.rt->display.stage().overlay->insert(pair.magicInk);
    pair.magicInk->x = 500;
    pair.magicInk->y = 300;
    w.state.bookFocus = c.bookOpen;
    w.touch("began", 500, 300);
    w.runFor(c.holdMs);
    w.touch("moved", 505, 305);
    w.touch("ended", 505, 305);
    // One call is expected for the whole touch, so "moved" and "ended" together must not count
    // twice.
    EXPECT_EQ(drag.drags, c.drags ? 1 : 0) << c.holdMs << " " << c.bookOpen << " " << c.withManager;
  }
}

TEST(Counters, MovesWithoutADragPassThroughOnlyWithAManager) {
  for (bool withManager : {true, false}) {
    UiWorld w;
    RecordingDrag drag;
    int below = 0;
    auto under = w.rt->display.newRect(nullptr, 500, 300, 400, 400);
    under->addTouchListener([&](engine::TouchEvent& e) {
      // Adding the comparison counts "moved" alone, so the "began" of the same touch leaves the
      // counter at 0.
      below += e.phase == "moved";
      return true;
    });
    auto pair = w.ui->counters.buildScores(10, 10, withManager ? &drag : nullptr);
    // The counter must share the spot with the rectangle and be reached first, otherwise the count
    // would say nothing about what it lets through.
    w.rt->display.stage().overlay->insert(pair.magicInk);
    pair.magicInk->x = 500;
    pair.magicInk->y = 300;
    w.touch("began", 500, 300);
    w.touch("moved", 502, 302);
    EXPECT_EQ(below, withManager ? 1 : 0);
  }
}

TEST(Counters, PlaceCentredBelowTheTopOfABox) {
  UiWorld w;
  auto pair = w.ui->counters.buildScores(10, 10);
  double bh = zorpi::ownHeight(*pair.fantasy);
  w.ui->counters.placeScores("centerFantasy", *pair.fantasy, zorpi::ReferenceBox{347, 304});
  // The top edge sits 8 below the top of the box: with centre 347 and height 304 that is 347 - 152
  // + 8 = 203.
  EXPECT_DOUBLE_EQ(pair.fantasy->y - bh / 2, 203);
  EXPECT_DOUBLE_EQ(pair.fantasy->x, 585);
  w.ui->counters.placeScores("centerMagic", *pair.magicInk, zorpi::ReferenceBox{347, 304});
  EXPECT_DOUBLE_EQ(pair.magicInk->y - zorpi::ownHeight(*pair.magicInk) / 2, 203);
}

TEST(Counters, PlaceSideBySideAtTheTopOfTheScreen) {
  for (int pw : {1170, 1400}) {  // a wider window has letterbox bands left and right
    UiWorld w(pw, 827);
    auto pair = w.ui->counters.buildScores(10, 10);
    auto& a = *pair.magicInk;
    auto& b = *pair.fantasy;
    w.ui->counters.placeScores(a, b);
    auto& area = w.rt->area;
    double c = area.screenRight() - area.screenWidth() / 2;
    // Each counter is shifted by the width of the other one. With an ink counter 80 wide and a
    // fantasy counter 100 wide, the ink stands at c - 60 and the fantasy at c + 48.
    EXPECT_DOUBLE_EQ(a.x, c - 0.6 * zorpi::ownWidth(b));
    EXPECT_DOUBLE_EQ(b.x, c + 0.6 * zorpi::ownWidth(a));
    EXPECT_DOUBLE_EQ(a.y, zorpi::ownHeight(b) / 2 + area.screenTop());
    EXPECT_DOUBLE_EQ(b.y, a.y);
  }
}
