/*
 * Checks the timing of button presses, blinking and the scrolling background, plus the random
 * strings. Time moves only when a test runs frames, so delays can be checked to within one frame.
 * A press shrinks the button at once; the release starts two separate waits, 100 ms before it
 * grows back and 300 ms before its action runs.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "tests/ui/ui_fixture.hpp"

using uitest::UiWorld;

namespace {
// A 300-unit-wide picture button whose action counts its runs and notes when.
struct Button {
  engine::ObjectPtr obj;
  int runs = 0;
  // Stays at -1 until the action has run.
  double ranAt = -1;
  Button(UiWorld& w, double width = 300) {
    obj = w.rt->display.newRect(nullptr, 400, 400, width, 100);
    // The action keeps this and w by reference, so a Button must not be copied or moved, and must
    // live as long as frames are run.
    w.ui->buttons.makeButton(obj, [this, &w](const engine::ObjectPtr&, const engine::TouchEvent&) {
      ++runs;
      ranAt = w.now();
    });
  }
};

// A second on, the button is still shrunk and its action has not run.
void expectStillPressed(UiWorld& w, const Button& b) {
  w.runFor(1000);
  // One press step on a width of 300: 1 - 12 / 300.
  EXPECT_NEAR(b.obj->xScale, 0.96, 1e-9);
  EXPECT_EQ(b.runs, 0);
}
}  // namespace

TEST(Buttons, PressShrinksReleaseRestoresAndTheActionFollows) {
  UiWorld w;
  Button b(w);
  w.touch("began", 400, 400);
  w.runFor(100);
  EXPECT_NEAR(b.obj->xScale, 0.96, 1e-9);
  EXPECT_NEAR(b.obj->yScale, 0.96, 1e-9);
  w.touch("ended", 400, 400);
  double released = w.now();
  w.runFor(90);
  EXPECT_NEAR(b.obj->xScale, 0.96, 1e-9) << "the growth waits 100 ms";
  // The 100 ms wait, 150 ms of growth and 1 ms to spare, still before the action.
  w.runUntil(released + 100 + 150 + 1);
  EXPECT_NEAR(b.obj->xScale, 1.0, 1e-9);
  // The default is true, so a flag that was never set fails here too.
  EXPECT_FALSE(b.obj->propOr<bool>("animated", true));
  EXPECT_EQ(b.runs, 0);
  w.runUntil(released + 300 + 1);
  EXPECT_EQ(b.runs, 1);
  EXPECT_GE(b.ranAt, released + 300);
  // The action runs on the first frame at or after 300 ms, hence less than one frame late.
  EXPECT_LT(b.ranAt, released + 300 + engine::Runtime::kFrameMs + 1e-6);
}

TEST(Buttons, StepIsTwelveUnitsOfTheUnscaledWidth) {
  for (double width : {120.0, 300.0, 600.0}) {
    UiWorld w;
    Button b(w, width);
    b.obj->xScale = b.obj->yScale = 2;  // the button's own scale does not change the step
    w.ui->buttons.animatePress(b.obj);
    w.runFor(150);
    // The step is 0.1 for a width of 120 and 0.02 for 600, taken from the scale of 2: 1.9 and
    // 1.98.
    EXPECT_NEAR(b.obj->xScale, 2 - 12 / width, 1e-9) << width;
  }
}

TEST(Buttons, RepeatedPressesShrinkOnceAndQuickDoubleTapsNeverGrow) {
  UiWorld w;
  Button b(w);
  w.touch("began", 400, 400);
  // A second finger on a button already pressed; another step would give 0.92.
  w.touch("began", 400, 400, 1);
  w.runFor(200);
  EXPECT_NEAR(b.obj->xScale, 0.96, 1e-9);
  // Releases and presses in quick succession, well inside one release animation.
  for (const char* phase : {"ended", "began", "ended", "began", "ended"}) {
    w.touch(phase, 400, 400);
    w.runFor(20);
  }
  w.runFor(1000);
  // Three releases came within about 100 ms. If each added its own step, the scale would end above
  // 1.
  EXPECT_NEAR(b.obj->xScale, 1.0, 1e-9);
  EXPECT_NEAR(b.obj->yScale, 1.0, 1e-9);
}

TEST(Buttons, WhileATransitionWaitsTouchesOnlyPress) {
  UiWorld w;
  Button b(w);
  // The release is ignored too while this is set, so a full tap leaves the button shrunk.
  w.state.waitingForTransition = true;
  w.tap(400, 400);
  expectStillPressed(w, b);
}

TEST(Buttons, CancelledTouchLeavesTheButtonShrunkUntilTheNextRelease) {
  UiWorld w;
  Button b(w);
  w.touch("began", 400, 400);
  w.touch("cancelled", 400, 400);
  expectStillPressed(w, b);
  w.tap(400, 400);
  w.runFor(500);
  EXPECT_NEAR(b.obj->xScale, 1.0, 1e-9);
  // The cancelled touch adds no run of its own, and the new press adds no second step.
  EXPECT_EQ(b.runs, 1);
}

TEST(Buttons, ActionAndReleaseSurviveAPauseOfEverything) {
  UiWorld w;
  Button b(w);
  w.tap(400, 400);
  w.rt->manager.pauseAll();
  // Neither call may reach the button's growth or its action; otherwise it would stay shrunk and
  // do nothing.
  w.rt->manager.cancelAll();
  w.runFor(400);
  EXPECT_EQ(b.runs, 1);
  EXPECT_NEAR(b.obj->xScale, 1.0, 1e-9);
}

TEST(Buttons, BlinkAlternatesAndPausesWithTheManager) {
  UiWorld w;
  auto o = w.rt->display.newRect(nullptr, 100, 100, 50, 50);
  w.ui->buttons.zorpiBlink(o, 1000);
  // False while a blink runs and true once it ends, which shows that the next may start.
  EXPECT_FALSE(o->propOr<bool>("blinkTimer", true));
  w.runFor(1001 + engine::Runtime::kFrameMs);
  EXPECT_NEAR(o->alpha, 0.3, 1e-9);
  EXPECT_NEAR(o->xScale, 1, 1e-9);
  EXPECT_TRUE(o->propOr<bool>("blinkTimer", false));
  w.ui->buttons.zorpiBlink(o, 1000);
  w.runFor(500);
  w.rt->manager.pauseAll();
  double frozen = o->alpha;
  w.runFor(2000);
  EXPECT_DOUBLE_EQ(o->alpha, frozen);
  w.rt->manager.resumeAll();
  // 500 ms were left when the manager paused, so 600 finish the blink.
  w.runFor(600);
  EXPECT_NEAR(o->alpha, 1, 1e-9);
  EXPECT_NEAR(o->xScale, 1.05, 1e-9);

  // With the Great Book's options the threshold moves to 0.85.
  auto g = w.rt->display.newRect(nullptr, 100, 100, 50, 50);
  // 0.9 lies above 0.85, so the first call fades to 0.7; from there the second grows the object by
  // 0.01.
  g->alpha = 0.9;
  w.ui->buttons.zorpiBlink(g, 100, {0.7, 0.01});
  w.runFor(200);
  EXPECT_NEAR(g->alpha, 0.7, 1e-9);
  w.ui->buttons.zorpiBlink(g, 100, {0.7, 0.01});
  w.runFor(200);
  EXPECT_NEAR(g->xScale, 1.01, 1e-9);
}

TEST(Buttons, RandomStringLengthsAndAlphabet) {
  UiWorld w;
  EXPECT_FALSE(w.ui->buttons.randomString(0));
  EXPECT_FALSE(w.ui->buttons.randomString(-3));
  EXPECT_EQ(w.ui->buttons.randomString()->size(), 1u);
  int digits = 0, upper = 0, lower = 0;
  for (int i = 0; i < 200; ++i) {
    auto s = w.ui->buttons.randomString(10);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->size(), 10u);
    for (unsigned char c : *s) {
      ASSERT_TRUE(std::isalnum(c)) << *s;
      // The character tests return any nonzero value for a match, so each is turned into 0 or 1
      // before adding.
      digits += std::isdigit(c) != 0;
      upper += std::isupper(c) != 0;
      lower += std::islower(c) != 0;
    }
  }
  // 2000 characters: about 16 % digits and 42 % of each case.
  EXPECT_NEAR(digits / 2000.0, 0.16, 0.04);
  // Chance moves the letter shares by about 0.011 and the digits by 0.008, so the limits lie more
  // than four such deviations out.
  EXPECT_NEAR(upper / 2000.0, 0.42, 0.05);
  EXPECT_NEAR(lower / 2000.0, 0.42, 0.05);
}

TEST(Buttons, ScrollingBackgroundSlidesAndJumpsBack) {
  UiWorld w;
  auto g = w.ui->buttons.buildScrollingBackground();
  ASSERT_EQ(g->numChildren(), 1);
  auto pic = g->child(1);
  auto& area = w.rt->area;
  EXPECT_DOUBLE_EQ(g->y, area.screenTop());
  EXPECT_DOUBLE_EQ(pic->x, area.screenLeft());
  EXPECT_DOUBLE_EQ(w.state.loadingImageXposEnd - w.state.loadingImageXposStart, 4680);
  w.rt->manager.pauseAll();  // the first pass is not the manager's
  w.runFor(10000);
  // Half of the 4680 units in half of the 20 seconds; the 10 units allowed equal about 43 ms of
  // travel.
  EXPECT_NEAR(pic->x, area.screenLeft() + 2340, 10);
  w.runUntil(20000 + engine::Runtime::kFrameMs);
  EXPECT_NEAR(pic->x, area.screenLeft(), 1e-9);
}
