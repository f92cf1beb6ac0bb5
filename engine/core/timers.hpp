#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ErrorHook;

struct TimerEvent {
  int count = 0;  // how many times this timer has fired, this one included
};

struct TimerState;

// A handle on one timer. Copies share the timer; an empty handle does nothing.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<TimerState> s) : s_(std::move(s)) {}
  void pause();
  void resume();
  void cancel();
  bool isPaused() const;
  bool isActive() const;  // not cancelled and not finished
  bool operator==(const TimerHandle& o) const { return s_ == o.s_; }
  explicit operator bool() const { return bool(s_); }
  TimerState* state() const { return s_.get(); }

 private:
  std::shared_ptr<TimerState> s_;
};

struct TimerState {
  double delay = 0;
  int iterations = 1;  // 0 or less: for ever
  int fired = 0;
  double dueMs = 0;
  double remainingWhenPaused = 0;
  bool paused = false;
  bool cancelled = false;
  bool finished = false;
  std::function<void(const TimerEvent&)> fn;
  std::function<double()> now;  // the scheduler's clock
};

// Timers on the app clock. Due timers fire in the frame loop's timer step,
// in order of their due time; a timer fires at most once per frame.
class TimerScheduler {
 public:
  TimerScheduler(std::function<double()> now, ErrorHook& errors) : now_(std::move(now)), errors_(errors) {}

  TimerHandle performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1);
  TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1) {
    return performWithDelay(
        delayMs, [f = std::move(fn)](const TimerEvent&) { f(); }, iterations);
  }
  void step();
  size_t size() const { return timers_.size(); }

 private:
  std::function<double()> now_;
  ErrorHook& errors_;
  std::vector<std::shared_ptr<TimerState>> timers_;
};

}  // namespace engine
