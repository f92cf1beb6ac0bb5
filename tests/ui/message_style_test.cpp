// A message style the dialogs do not know, and a touch that slides off a
// question's buttons.
#include <gtest/gtest.h>

#include "engine/io/log.hpp"
#include "tests/ui/ui_fixture.hpp"

using uitest::UiWorld;

namespace {
const double kFrame = engine::Runtime::kFrameMs;

TEST(MessageStyle, AnUnknownStyleShowsNothingAndLogsOneLine) {
  for (const std::string style : {"bubble", "Confirm", "notice", " flying"}) {
    SCOPED_TRACE(style);
    UiWorld w;
    auto& overlay = *w.rt->display.stage().overlay;
    const int before = overlay.numChildren();
    engine::setLogSilenced(false);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(w.ui->messages.zorpiBuildMessage("Hola", style));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(style), std::string::npos) << log;
    EXPECT_EQ(overlay.numChildren(), before);
    EXPECT_EQ(w.state.messageStatus, "cancel");
    EXPECT_FALSE(w.ui->messages.currentMessage());
    // Touches still reach the scene, and the next message opens.
    int below = 0;
    auto under = w.rt->display.newRect(w.rt->display.stage().scenes.get(), 60, 60, 50, 50);
    under->addTouchListener([&](engine::TouchEvent& e) { return below += e.phase == "began", true; });
    w.tap(60, 60);
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(w.ui->messages.zorpiBuildMessage("Hola", "flying"));
    EXPECT_EQ(w.state.messageStatus, "waiting");
  }
}

// The question's OK takes every phase but the press phases as its release, so
// a touch that begins on it and slides off still confirms; Cancel only takes a
// release on itself, so the same slide leaves the question open.
TEST(MessageStyle, ASlideOffTheQuestionsOkConfirmsAndOffCancelDoesNothing) {
  struct Case {
    std::string button, status;
  };
  for (const Case& c : {Case{"confirmButton", "confirmed"}, Case{"cancelButton", "waiting"}}) {
    SCOPED_TRACE(c.button);
    UiWorld w;
    auto msg = w.ui->messages.zorpiBuildMessage("¿Seguro?", "confirm");
    ASSERT_TRUE(msg);
    auto button = uitest::findByName(msg, "widgetButton:" + c.button);
    ASSERT_TRUE(button);
    engine::Point p = UiWorld::centre(*button);
    w.runFor(kFrame);
    w.touch("began", p.x, p.y);
    w.runFor(100);
    w.touch("moved", p.x, p.y - 67);
    w.runFor(100);
    w.touch("moved", p.x, p.y - 237);
    w.runFor(100);
    w.touch("ended", p.x, p.y - 237);  // far above the button and the box
    w.runFor(1000);
    EXPECT_EQ(w.state.messageStatus, c.status);
  }
}

}  // namespace
