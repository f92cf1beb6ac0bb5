/*
 * Runs callbacks at times on the scheduler's clock. Handles and the scheduler share each timer's
 * state: a handle only changes fields there, and step() acts on them when it next runs. A step
 * collects the due timers, fires them in order and then erases the ended ones.
 */
#include "engine/core/timers.hpp"

#include <algorithm>

#include "engine/core/errors.hpp"

namespace engine {

void TimerHandle::pause() {
  if (!s_ || s_->paused || s_->cancelled || s_->finished) return;
  s_->paused = true;
  // Keeps the time left, not the due time: due at 1000 and paused at 700 leaves 300, so a resume
  // at 5000 makes it due at 5300.
  s_->remainingWhenPaused = std::max(0.0, s_->dueMs - s_->now());
}

void TimerHandle::resume() {
  if (!s_ || !s_->paused || s_->cancelled || s_->finished) return;
  s_->paused = false;
  s_->dueMs = s_->now() + s_->remainingWhenPaused;
}

void TimerHandle::cancel() {
  if (s_) s_->cancelled = true;
}

bool TimerHandle::isPaused() const { return s_ && s_->paused; }
bool TimerHandle::isActive() const { return s_ && !s_->cancelled && !s_->finished; }

TimerHandle TimerScheduler::performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn,
                                             int iterations) {
  auto s = std::make_shared<TimerState>();
  s->delay = std::max(0.0, delayMs);
  s->iterations = iterations;
  s->dueMs = now_() + s->delay;
  s->fn = std::move(fn);
  s->now = now_;
  timers_.push_back(s);
  return TimerHandle(s);
}

void TimerScheduler::step() {
  double now = now_();
  // Timers created by callbacks during this step wait for the next frame.
  std::vector<std::shared_ptr<TimerState>> due;
  for (auto& t : timers_)
    if (!t->cancelled && !t->finished && !t->paused && t->dueMs <= now) due.push_back(t);
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->dueMs < b->dueMs; });
  for (auto& t : due) {
    if (t->cancelled || t->paused || t->finished) continue;  // changed by an earlier callback
    ++t->fired;
    bool last = t->iterations > 0 && t->fired >= t->iterations;
    // The next due time counts from the old one, so small delays do not add up: with a delay of
    // 100, due at 100 and fired at 116, it is next due at 200. Fired at 350 instead, 200 is
    // already past, so it moves to 450.
    if (last)
      t->finished = true;
    else
      t->dueMs += std::max(t->delay, 1.0);
    // A repeating timer that fell behind does not fire in bursts.
    if (!last && t->dueMs <= now) t->dueMs = now + std::max(t->delay, 1.0);
    TimerEvent ev{t->fired};
    auto fn = t->fn;
    errors_.guard([&] { fn(ev); });
  }
  std::erase_if(timers_, [](auto& t) { return t->cancelled || t->finished; });
}

}  // namespace engine
