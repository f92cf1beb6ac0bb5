#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/easing.hpp"
#include "engine/display/display_object.hpp"

namespace engine {

class ErrorHook;

struct TweenParams {
  // Property names and targets ("x", "alpha", "xScale"...). With `delta` the
  // numbers are amounts added to the values found when the tween starts.
  std::vector<std::pair<std::string, double>> props;
  double time = 500;
  double delay = 0;
  Easing easing = easing::linear;
  bool delta = false;
  std::function<void(DisplayObject*)> onStart;
  std::function<void(DisplayObject*)> onComplete;
};

struct TweenState {
  std::weak_ptr<DisplayObject> target;
  bool hasTarget = true;
  std::function<void(double)> setter;  // value tweens
  double valueFrom = 0, valueTo = 0;
  TweenParams p;
  std::vector<double> from, to;
  double createdMs = 0;
  double pausedAt = 0, pausedTotal = 0;
  bool started = false, paused = false, cancelled = false, finished = false;
  std::function<double()> now;
};

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}
  void pause();
  void resume();
  void cancel();
  bool isPaused() const { return s_ && s_->paused; }
  bool isActive() const { return s_ && !s_->cancelled && !s_->finished; }
  bool operator==(const TweenHandle& o) const { return s_ == o.s_; }
  explicit operator bool() const { return bool(s_); }
  TweenState* state() const { return s_.get(); }

 private:
  std::shared_ptr<TweenState> s_;
};

// Tweens ("transitions") of display-object properties over app time.
class TweenScheduler {
 public:
  TweenScheduler(std::function<double()> now, ErrorHook& errors) : now_(std::move(now)), errors_(errors) {}

  TweenHandle to(const ObjectPtr& target, TweenParams p);
  // Relative amounts: the same as to() with delta set.
  TweenHandle by(const ObjectPtr& target, TweenParams p) {
    p.delta = true;
    return to(target, std::move(p));
  }
  // A number tween without a display object (volumes, counters).
  TweenHandle value(double from, double to, std::function<void(double)> set, TweenParams p);

  void step();
  size_t size() const { return tweens_.size(); }
  // Cancels the tweens of one object.
  void cancelFor(const DisplayObject* target);

 private:
  std::function<double()> now_;
  ErrorHook& errors_;
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine
