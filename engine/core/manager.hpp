#pragma once
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/core/tweens.hpp"

namespace engine {

// Tracks the timers and tweens made through it so that they can be paused,
// resumed and cancelled all at once. Timers and tweens made straight on the
// schedulers are not touched by these calls.
class TimerTweenManager {
 public:
  TimerTweenManager(TimerScheduler& timers, TweenScheduler& tweens) : timers_(timers), tweens_(tweens) {}

  TimerHandle timer(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1);
  TimerHandle timer(double delayMs, std::function<void()> fn, int iterations = 1) {
    return timer(
        delayMs, [f = std::move(fn)](const TimerEvent&) { f(); }, iterations);
  }
  TweenHandle to(const ObjectPtr& target, TweenParams p);
  TweenHandle by(const ObjectPtr& target, TweenParams p) {
    p.delta = true;
    return to(target, std::move(p));
  }
  TweenHandle value(double from, double to, std::function<void(double)> set, TweenParams p);

  void pauseAll();
  void resumeAll();
  void cancelAll();
  void pauseAllTimers();
  void resumeAllTimers();
  void pauseAllTweens();
  void resumeAllTweens();
  // Forgets entries that have finished or were cancelled.
  void dropFinished();
  size_t timerCount() const { return timerList_.size(); }
  size_t tweenCount() const { return tweenList_.size(); }

 private:
  TimerScheduler& timers_;
  TweenScheduler& tweens_;
  std::vector<TimerHandle> timerList_;
  std::vector<TweenHandle> tweenList_;
};

}  // namespace engine
