#include "engine/widgets/press_animation.hpp"

#include <cmath>

#include "engine/core/timers.hpp"
#include "engine/core/tweens.hpp"

namespace engine {

namespace {
constexpr double kShrinkUnits = 0.04 * 300;  // 12 units of the unscaled width

bool isAnimated(DisplayObject& o) { return o.propOr<bool>("animated", false); }

double pressStep(const DisplayObject& o) {
  double w = unscaledWidth(o);
  return w > 0 ? kShrinkUnits / w : 0;
}
}  // namespace

double unscaledWidth(const DisplayObject& obj) {
  if (!obj.isGroup()) return obj.width;
  // Content bounds are on screen; take out the scale of the group and its ancestors.
  Affine m = obj.worldTransform();
  double sx = std::hypot(m.a, m.b);
  return sx > 0 ? obj.contentBounds().width() / sx : 0;
}

void animatePress(TweenScheduler& tweens, const ObjectPtr& obj) {
  if (!obj || isAnimated(*obj)) return;
  double d = pressStep(*obj);
  // The scale at rest is kept so that the release returns to it exactly.
  obj->props["restXScale"] = obj->xScale;
  obj->props["restYScale"] = obj->yScale;
  TweenParams p;
  p.props = {{"xScale", obj->xScale - d}, {"yScale", obj->yScale - d}};
  p.time = 100;
  tweens.to(obj, p);
  obj->props["animated"] = true;
}

void animateRelease(TimerScheduler& timers, TweenScheduler& tweens, const ObjectPtr& obj) {
  // A second release before the growth has ended (a quick double tap) must
  // not grow the object a second time: one growth per press.
  if (!obj || !isAnimated(*obj) || obj->propOr<bool>("releasing", false)) return;
  obj->props["releasing"] = true;
  double restX = obj->propOr<double>("restXScale", obj->xScale);
  double restY = obj->propOr<double>("restYScale", obj->yScale);
  std::weak_ptr<DisplayObject> weak = obj;
  timers.performWithDelay(100, [&tweens, weak, restX, restY] {
    auto o = weak.lock();
    if (!o || o->isRemoved()) return;
    TweenParams p;
    p.props = {{"xScale", restX}, {"yScale", restY}};
    p.time = 150;
    p.onComplete = [](DisplayObject* done) {
      done->props["animated"] = false;
      done->props["releasing"] = false;
    };
    tweens.to(o, p);
  });
}

}  // namespace engine
