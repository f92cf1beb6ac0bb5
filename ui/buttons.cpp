/*
 * Turns pictures into pressable buttons and supplies decorative effects. A touch listener shrinks
 * the object on a press; on a release it starts the return animation and, separately, a timer that
 * runs the stored action. The steps share state through the object's property bag, where flags
 * stop a press or a release from being animated twice. The blink step, the sliding backdrop and
 * the sparkles start tweens of their own.
 */
#include "ui/buttons.hpp"

#include <algorithm>
#include <cmath>

#include "ui/display_util.hpp"

namespace zorpi {

using engine::ObjectPtr;
using engine::TweenParams;

bool flagOf(engine::DisplayObject& o, const std::string& key) { return o.propOr<bool>(key, false); }
void setFlag(engine::DisplayObject& o, const std::string& key, bool v) { o.props[key] = v; }

void ButtonKit::makeButton(const ObjectPtr& obj, ButtonAction action) {
  if (!obj) return;
  obj->props["touchFunction"] = std::move(action);
  // The listener belongs to the object, so a shared pointer captured here would make the object
  // keep itself alive.
  std::weak_ptr<engine::DisplayObject> weak = obj;
  obj->addTouchListener([this, weak](engine::TouchEvent& e) {
    if (auto o = weak.lock()) return touchPreprocess(o, e);
    return true;
  });
}

bool ButtonKit::touchPreprocess(const ObjectPtr& obj, const engine::TouchEvent& e) {
  // While a transition is awaited every phase counts as a press, so a release arriving then
  // schedules no action.
  if (e.phase == "began" || e.phase == "press" || state_.waitingForTransition) {
    animatePress(obj);
  } else if (e.phase == "ended" || e.phase == "release") {
    animateRelease(obj);
    // The event is copied because the timer fires long after this call has returned. The action is
    // looked up only then, so one replaced in the meantime is the one that runs.
    engine::TouchEvent copy = e;
    // A plain timer: the action follows the release whatever the screen pauses.
    rt_.timers.performWithDelay(kActionDelayMs, [obj, copy] {
      if (auto* fn = obj->prop<ButtonAction>("touchFunction"); fn && *fn) (*fn)(obj, copy);
    });
  }
  return true;
}

double ButtonKit::pressStep(const engine::DisplayObject& o) const {
  double w = ownWidth(o);
  // Scale step that takes 12 units off the width: a 120-unit button gives 12 / 120 = 0.1, so scale
  // 1 becomes 0.9 and the width 108. An object without width is not shrunk.
  return w > 0 ? kPressShrinkUnits / w : 0;
}

ObjectPtr ButtonKit::animatePress(const ObjectPtr& obj) {
  // A second press before the release has ended would store the shrunken scale as the scale at
  // rest.
  if (!obj || flagOf(*obj, "animated")) return obj;
  double d = pressStep(*obj);
  // The scale at rest is kept so that the release returns to it exactly.
  obj->props["restXScale"] = obj->xScale;
  obj->props["restYScale"] = obj->yScale;
  TweenParams p;
  p.time = 100;
  p.props = {{"xScale", obj->xScale - d}, {"yScale", obj->yScale - d}};
  rt_.tweens.to(obj, p);
  setFlag(*obj, "animated", true);
  return obj;
}

ObjectPtr ButtonKit::animateRelease(const ObjectPtr& obj) {
  if (!obj || !flagOf(*obj, "animated") || flagOf(*obj, "releasing")) return obj;
  setFlag(*obj, "releasing", true);
  double restX = obj->propOr<double>("restXScale", obj->xScale);
  double restY = obj->propOr<double>("restYScale", obj->yScale);
  engine::Runtime& rt = rt_;
  // Waiting 100 ms lets the press tween finish first. With the 150 ms return, the flags clear
  // about 250 ms after the release, ahead of the action at 300 ms.
  rt_.timers.performWithDelay(100, [&rt, obj, restX, restY] {
    TweenParams p;
    p.time = 150;
    p.props = {{"xScale", restX}, {"yScale", restY}};
    p.onComplete = [obj](engine::DisplayObject*) {
      setFlag(*obj, "animated", false);
      setFlag(*obj, "releasing", false);
    };
    if (obj->isRemoved()) return;
    rt.tweens.to(obj, p);
  });
  return obj;
}

void ButtonKit::zorpiBlink(const ObjectPtr& obj, double timeMs, BlinkOptions opts) {
  if (!obj) return;
  setFlag(*obj, "blinkTimer", false);
  TweenParams p;
  p.time = timeMs;
  // The direction follows from the current alpha, split midway between the minimum and 1: with a
  // minimum of 0.3, above 0.65 fades out and anything else brightens and grows.
  if (obj->alpha > 0.5 + opts.minAlpha * 0.5)
    p.props = {{"alpha", opts.minAlpha}, {"xScale", 1}, {"yScale", 1}};
  else
    p.props = {{"alpha", 1}, {"xScale", 1 + opts.scaleDelta}, {"yScale", 1 + opts.scaleDelta}};
  p.onComplete = [](engine::DisplayObject* o) {
    if (o) setFlag(*o, "blinkTimer", true);
  };
  rt_.manager.to(obj, p);
}

engine::GroupPtr ButtonKit::buildScrollingBackground() {
  auto& area = rt_.area;
  auto group = rt_.display.newGroup();
  auto pic = rt_.display.newImageRect(group.get(), "loading-back.png", engine::BaseDir::Resource, 1170, 827);
  group->y = area.screenTop();
  state_.loadingImageXposStart = area.screenLeft();
  if (!pic) {
    state_.loadingImageXposEnd = area.screenLeft() + 0.5 * 1170 * 8;
    return group;
  }
  pic->xScale = 8;
  pic->yScale = 1.3;
  pic->x = area.screenLeft();
  pic->y = area.screenHeight() / 2;
  double start = state_.loadingImageXposStart;
  double end = start + 0.5 * pic->width * pic->xScale;
  state_.loadingImageXposEnd = end;
  auto move = [pic, start, end](auto& scheduler) {
    TweenParams p;
    p.time = 20000;
    p.props = {{"x", end}};
    p.onComplete = [start](engine::DisplayObject* o) {
      if (o) o->x = start;
    };
    scheduler.to(pic, p);
  };
  // The first pass survives a pause of everything; the repeats are the manager's.
  move(rt_.tweens);
  engine::Runtime& rt = rt_;
  // The period equals the length of one pass, so each repeat begins as the previous pass ends and
  // its completion puts the picture back at the start.
  rt_.manager.timer(
      20000, [&rt, move] { move(rt.manager); }, 200);
  return group;
}

void ButtonKit::flare(const ObjectPtr& obj) {
  if (!obj) return;
  auto& area = rt_.area;
  auto spark = rt_.display.newImage(nullptr, "flare.png", engine::BaseDir::Resource);
  if (!spark) return;
  spark->alpha = random_.range(20, 70) / 100.0;
  double W = ownWidth(*obj) * std::fabs(obj->xScale);
  double H = ownHeight(*obj) * std::fabs(obj->yScale);
  double across = 0, upDown = 0;
  // About 70% of the sparks start on the top edge and slide sideways; the others start at the
  // right edge and move vertically. The factor left at 0 pins the other axis.
  if (random_.uniform() > 0.3) {
    spark->x = area.screenLeft() + W * random_.uniform();
    spark->y = obj->y - H / 2;
    across = 1;
  } else {
    spark->x = obj->x + W / 2;
    spark->y = H * random_.uniform() + area.contentHeight - H;
    upDown = 1;
  }
  double s = random_.uniform();
  spark->rotation = random_.range(1, 360);
  // Squaring favours small sparks: the scale runs from 0.2 to 3.2, but s = 0.5 gives only 0.95.
  double scale = 0.2 + 3 * s * s;
  double toX = std::min(spark->x + 1.5 * W * (0.5 - random_.uniform()) * across, obj->x + W / 2);
  double toY = std::max(spark->y + 2 * H * (0.5 - random_.uniform()) * upDown, obj->y - H / 2);
  TweenParams p;
  p.time = 800;
  p.props = {
      {"rotation", spark->rotation + 90}, {"alpha", 1}, {"xScale", scale}, {"yScale", scale}, {"x", toX}, {"y", toY}};
  p.onComplete = [](engine::DisplayObject* o) {
    if (o) o->removeSelf();
  };
  rt_.manager.to(spark, p);
}

std::optional<std::string> ButtonKit::randomString(int length) {
  if (length < 1) return std::nullopt;
  std::string out;
  out.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    int r = random_.range(1, 300);
    // The thresholds follow the sizes of the sets, 48 of 300 for 10 digits and 126 of 300 for each
    // 26-letter case, so every character is about equally likely (near 1.6%).
    if (r <= 48)
      out.push_back(static_cast<char>('0' + random_.range(0, 9)));
    else if (r <= 174)
      out.push_back(static_cast<char>('A' + random_.range(0, 25)));
    else
      out.push_back(static_cast<char>('a' + random_.range(0, 25)));
  }
  return out;
}

}  // namespace zorpi
