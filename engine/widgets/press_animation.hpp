#pragma once
#include "engine/display/display_object.hpp"

namespace engine {

class TimerScheduler;
class TweenScheduler;

// The press animation every button shares. A press shrinks the object by 12
// units of its unscaled width over 100 ms (both scales lose
// d = 0.04 × 300 / width); a release, 100 ms later, grows it back to the scale
// it had at the press over 150 ms. The object's "animated" property is true
// from the press until the release's growth has ended, so a second press never
// shrinks it twice, and a second release never grows it twice.
// Both use plain timers and tweens: pausing the app's animations leaves them be.
void animatePress(TweenScheduler& tweens, const ObjectPtr& obj);
void animateRelease(TimerScheduler& timers, TweenScheduler& tweens, const ObjectPtr& obj);

// The unscaled width the step is measured against (a group's content width in its own frame).
double unscaledWidth(const DisplayObject& obj);

}  // namespace engine
