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
  TweenParams p;
  p.props = {{"xScale", -d}, {"yScale", -d}};
  p.time = 100;
  tweens.by(obj, p);
  obj->props["animated"] = true;
}

void animateRelease(TimerScheduler& timers, TweenScheduler& tweens, const ObjectPtr& obj) {
  if (!obj || !isAnimated(*obj)) return;
  double d = pressStep(*obj);
  std::weak_ptr<DisplayObject> weak = obj;
  timers.performWithDelay(100, [&tweens, weak, d] {
    auto o = weak.lock();
    if (!o || o->isRemoved()) return;
    TweenParams p;
    p.props = {{"xScale", d}, {"yScale", d}};
    p.time = 150;
    p.onComplete = [](DisplayObject* done) { done->props["animated"] = false; };
    tweens.by(o, p);
  });
}

}  // namespace engine
