// A message's dim layer covers the whole visible screen, both letterbox bars
// alike, also after the window changes size.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.hpp"

using uitest::UiWorld;

namespace {

TEST(LetterboxDim, TheDimLayerFollowsTheWindow) {
  struct Size {
    int w, h;
  };
  for (const std::string style : {"confirm", "flying", "notEnough"}) {
    UiWorld w;
    auto msg = w.ui->messages.zorpiBuildMessage("Hola", style);
    ASSERT_TRUE(msg);
    auto dim = msg->child(1);  // the bottom layer
    // Wider (bars left and right), taller (bars above and below), then back.
    for (Size size : {Size{1600, 700}, Size{2100, 900}, Size{900, 1000}, Size{1170, 827}}) {
      SCOPED_TRACE(style + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
      w.rt->area.setWindowSize(size.w, size.h);
      w.rt->frame();
      const auto& a = w.rt->area;
      engine::Bounds b = dim->contentBounds();
      EXPECT_LE(b.xMin, a.screenLeft() + 1e-6) << "the left bar";
      EXPECT_GE(b.xMax, a.screenRight() - 1e-6) << "the right bar";
      EXPECT_LE(b.yMin, a.screenTop() + 1e-6) << "the top bar";
      EXPECT_GE(b.yMax, a.screenBottom() - 1e-6) << "the bottom bar";
    }
  }
}

}  // namespace
