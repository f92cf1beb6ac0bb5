/*
 * Passes each new timer or tween to its scheduler and keeps a copy of the returned handle, so that
 * one call can later reach them all. The copies share state with the caller's handles, so a pause
 * made here shows there too. Ended entries stay listed, and counted, until dropFinished() or
 * cancelAll() runs; pausing or resuming one does nothing.
 */
#include "engine/core/manager.hpp"

namespace engine {

TimerHandle TimerTweenManager::timer(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations) {
  auto h = timers_.performWithDelay(delayMs, std::move(fn), iterations);
  timerList_.push_back(h);
  return h;
}

TweenHandle TimerTweenManager::to(const ObjectPtr& target, TweenParams p) {
  auto h = tweens_.to(target, std::move(p));
  tweenList_.push_back(h);
  return h;
}

TweenHandle TimerTweenManager::value(double from, double to, std::function<void(double)> set, TweenParams p) {
  auto h = tweens_.value(from, to, std::move(set), std::move(p));
  tweenList_.push_back(h);
  return h;
}

void TimerTweenManager::pauseAllTimers() {
  for (auto& t : timerList_) t.pause();
}
void TimerTweenManager::resumeAllTimers() {
  for (auto& t : timerList_) t.resume();
}
void TimerTweenManager::pauseAllTweens() {
  for (auto& t : tweenList_) t.pause();
}
void TimerTweenManager::resumeAllTweens() {
  for (auto& t : tweenList_) t.resume();
}
void TimerTweenManager::pauseAll() {
  pauseAllTimers();
  pauseAllTweens();
}
void TimerTweenManager::resumeAll() {
  resumeAllTimers();
  resumeAllTweens();
}

void TimerTweenManager::cancelAll() {
  // Both lists are emptied before the first cancel(), and the loops run over the local copies.
  auto timers = std::move(timerList_);
  auto tweens = std::move(tweenList_);
  timerList_.clear();
  tweenList_.clear();
  for (auto& t : timers) t.cancel();
  for (auto& t : tweens) t.cancel();
}

void TimerTweenManager::dropFinished() {
  // Paused entries stay, since isActive() looks only at cancelled and finished.
  std::erase_if(timerList_, [](const TimerHandle& h) { return !h.isActive(); });
  std::erase_if(tweenList_, [](const TweenHandle& h) { return !h.isActive(); });
}

}  // namespace engine
