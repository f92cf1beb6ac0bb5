// The floating amount of a payment leaves the stage however its tweens end:
// by themselves, or cancelled with everything the timer-and-tween manager holds.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.hpp"

using uitest::UiWorld;

namespace {

TEST(SpendEffect, TheAmountGoesHoweverItsFadeEnds) {
  struct Case {
    const char* what;
    double cancelAt;  // ms after the start; < 0: never
    double pause;     // ms the manager stays paused from 500 ms on; 0: never
  };
  for (const Case& c : {Case{"runs to its end", -1, 0}, Case{"cancelled while it rises", 200, 0},
                        Case{"cancelled while it waits", 600, 0}, Case{"cancelled while it fades", 1500, 0},
                        Case{"paused, then runs on", -1, 2000}}) {
    SCOPED_TRACE(c.what);
    UiWorld w;
    auto& overlay = *w.rt->display.stage().overlay;
    const int before = overlay.numChildren();
    const double start = w.now();
    w.ui->prices.spendPointsEffect({-100, "fantasy", 900, 580});
    ASSERT_EQ(overlay.numChildren(), before + 1);
    auto effect = overlay.child(overlay.numChildren());
    if (c.cancelAt >= 0) {
      w.runUntil(start + c.cancelAt);
      EXPECT_FALSE(effect->isRemoved());
      w.rt->manager.cancelAll();
      w.runFor(250);
      EXPECT_TRUE(effect->isRemoved());
    } else if (c.pause > 0) {
      w.runUntil(start + 500);
      w.rt->manager.pauseAll();
      w.runFor(c.pause);
      EXPECT_FALSE(effect->isRemoved()) << "a paused amount stays on show";
      w.rt->manager.resumeAll();
      w.runFor(1400);
      EXPECT_TRUE(effect->isRemoved());
    } else {
      w.runUntil(start + 1700);
      EXPECT_FALSE(effect->isRemoved());
      w.runUntil(start + 1900);
      EXPECT_TRUE(effect->isRemoved());
    }
    EXPECT_EQ(overlay.numChildren(), before);
    w.runFor(500);
    EXPECT_EQ(w.rt->timers.size(), 0u) << "nothing keeps watching";
  }
}

}  // namespace
