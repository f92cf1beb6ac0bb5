/*
 * Moves numbers from a start to an end value over time, writing them to an object's properties or
 * to a setter. Handles only change the shared state; step() does the work, taking each tween
 * through its delay, its start, its updates and its completion. Ended tweens are erased at the end
 * of a step.
 */
#include "engine/core/tweens.hpp"

#include <algorithm>

#include "engine/core/errors.hpp"

namespace engine {

void TweenHandle::pause() {
  if (!s_ || s_->paused || !isActive()) return;
  s_->paused = true;
  s_->pausedAt = s_->now();
}

void TweenHandle::resume() {
  if (!s_ || !s_->paused || !isActive()) return;
  s_->paused = false;
  // Only the length of the pause is added up, so a tween paused several times goes on from where
  // it stopped.
  s_->pausedTotal += s_->now() - s_->pausedAt;
}

void TweenHandle::cancel() {
  if (s_) s_->cancelled = true;
}

TweenHandle TweenScheduler::to(const ObjectPtr& target, TweenParams p) {
  auto s = std::make_shared<TweenState>();
  s->target = target;
  s->p = std::move(p);
  s->createdMs = now_();
  s->now = now_;
  // Without a target the caller still gets a handle, already inactive, and the next step() erases
  // the tween.
  if (!target) s->cancelled = true;
  tweens_.push_back(s);
  return TweenHandle(s);
}

TweenHandle TweenScheduler::value(double from, double to, std::function<void(double)> set, TweenParams p) {
  auto s = std::make_shared<TweenState>();
  s->hasTarget = false;
  s->setter = std::move(set);
  s->valueFrom = from;
  s->valueTo = to;
  s->p = std::move(p);
  s->createdMs = now_();
  s->now = now_;
  tweens_.push_back(s);
  return TweenHandle(s);
}

void TweenScheduler::cancelFor(const DisplayObject* target) {
  for (auto& t : tweens_)
    if (t->hasTarget && t->target.lock().get() == target) t->cancelled = true;
}

void TweenScheduler::step() {
  double now = now_();
  auto current = tweens_;  // tweens made by callbacks start on the next frame
  for (auto& t : current) {
    if (t->cancelled || t->finished || t->paused) continue;
    ObjectPtr obj;
    if (t->hasTarget) {
      obj = t->target.lock();
      if (!obj || obj->isRemoved()) {
        t->finished = true;  // ends quietly, never touching a removed object
        continue;
      }
    }
    // Created at 1000 with a delay of 200 and paused for 300 in all, a tween at 1750 has run for
    // 250; with a time of 500 that is half way. The result is negative during the delay.
    double elapsed = now - t->createdMs - t->pausedTotal - t->p.delay;
    if (elapsed < 0) continue;
    if (!t->started) {
      t->started = true;
      if (t->hasTarget) {
        for (auto& [key, v] : t->p.props) {
          // Start values are read when the delay is over, not in to(), so changes made to the
          // object meanwhile count. A property without a number starts from 0.
          double start = obj->getNumber(key).value_or(0.0);
          t->from.push_back(start);
          t->to.push_back(t->p.delta ? start + v : v);
        }
      }
      if (t->p.onStart) {
        auto fn = t->p.onStart;
        errors_.guard([&] { fn(obj.get()); });
        if (t->cancelled) continue;
      }
    }
    // A time of 0 or less finishes at once and avoids the division.
    double progress = t->p.time <= 0 ? 1.0 : std::min(1.0, elapsed / t->p.time);
    bool done = progress >= 1.0;
    // The last step bypasses the easing and writes the end value itself, so rounding cannot leave
    // it slightly off.
    double e = done ? 1.0 : t->p.easing(progress);
    if (t->hasTarget) {
      for (size_t i = 0; i < t->p.props.size(); ++i) {
        double v = done ? t->to[i] : t->from[i] + (t->to[i] - t->from[i]) * e;
        obj->setNumber(t->p.props[i].first, v);
      }
    } else if (t->setter) {
      double v = done ? t->valueTo : t->valueFrom + (t->valueTo - t->valueFrom) * e;
      auto set = t->setter;
      errors_.guard([&] { set(v); });
    }
    if (done) {
      // Set before onComplete, so the handle is already inactive there. A value tween passes null
      // as the object.
      t->finished = true;
      if (t->p.onComplete) {
        auto fn = t->p.onComplete;
        errors_.guard([&] { fn(obj.get()); });
      }
    }
  }
  std::erase_if(tweens_, [](auto& t) { return t->cancelled || t->finished; });
}

}  // namespace engine
