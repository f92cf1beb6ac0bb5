/*
 * Builds two pieces on the display: a screen-wide rectangle that consumes touches and taps, and a
 * text notice that a tween fades and removes.
 */
#include "engine/native/drawing.hpp"

#include <algorithm>

#include "engine/runtime.hpp"

namespace engine::native_drawing {

ObjectPtr addTouchBlocker(Runtime& rt, Group& parent, double dim) {
  const ContentArea& a = rt.area;
  // Placed by its centre from the screen's own edges, not the content area's: left -50 and width
  // 1100 give x = 500.
  auto r = rt.display.newRect(&parent, a.screenLeft() + a.screenWidth() / 2, a.screenTop() + a.screenHeight() / 2,
                              a.screenWidth(), a.screenHeight());
  r->fill = Paint::solid({0, 0, 0, 1});
  r->alpha = dim;
  r->isHitTestable = true;  // catches touches even when fully transparent
  r->addTouchListener([](TouchEvent&) { return true; });
  r->addTapListener([](TapEvent&) { return true; });
  return r;
}

GroupPtr showNotice(Runtime& rt, const std::string& text, double showMs) {
  Display& d = rt.display;
  const ContentArea& a = rt.area;
  GroupPtr g = d.newGroup(d.stage().system.get());
  g->name = "nativeNotice";
  double cx = a.contentWidth / 2, y = a.screenBottom() - 90;
  auto label = d.newText(g.get(), text, cx, y, "", 24, std::min(700.0, a.screenWidth() * 0.8), 0, "center");
  label->fill = Paint::solid({1, 1, 1, 1});
  // Needs the measured label for its size, so it is created second and then sent behind the text.
  auto band = d.newRoundedRect(g.get(), cx, y, label->contentWidth() + 40, label->contentHeight() + 24, 14);
  band->fill = Paint::solid({0, 0, 0, 0.75f});
  band->toBack();
  TweenParams fade;
  fade.props = {{"alpha", 0}};
  fade.time = 400;
  // Full opacity lasts for the delay and the fade follows: 2500 ms gives 2900 ms in all.
  fade.delay = showMs;
  // Takes the notice off the stage, so callers need not keep the returned group.
  fade.onComplete = [](DisplayObject* o) { o->removeSelf(); };
  rt.tweens.to(g, fade);  // a plain tween: pausing the app's animations leaves it alone
  return g;
}

}  // namespace engine::native_drawing
