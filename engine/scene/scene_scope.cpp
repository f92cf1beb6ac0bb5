/*
 * Starts timers, tweens, listeners, HTTP transfers and sounds for one scene and, sounds aside,
 * ends them together. A starting call checks that the scope is open and the service it needs is
 * there, wraps the callbacks with guard, hands them to the service and stores the handle or id it
 * gets back. The wrapped callbacks share the flag open_, so close silences them by clearing it,
 * then goes through the stored handles and ids to cancel the work itself. Neither the flag nor the
 * lists have a lock: they rely on all of this happening on the frame loop.
 */
#include "engine/scene/scene_scope.hpp"

#include <algorithm>

#include "engine/core/manager.hpp"

namespace engine {

namespace {
// Handles that have finished are dropped now and then, so that a long-lived
// scene's lists stay short.
template <class H>
void keepIn(std::vector<H>& list, const H& handle) {
  if (!handle) return;
  // The sweep runs when the size is a multiple of 64, not on every call. With 64 entries of which
  // 60 have finished, 4 stay and the new one makes 5; if all 64 are still active, the next sweep
  // comes at 128.
  if (list.size() >= 64 && list.size() % 64 == 0) std::erase_if(list, [](const H& h) { return !h.isActive(); });
  list.push_back(handle);
}
}  // namespace

void SceneScope::close() {
  if (!*open_) return;
  *open_ = false;  // first: nothing cancelled below may call back into the scene
  for (auto& t : timers_) t.cancel();
  for (auto& t : tweens_) t.cancel();
  if (services_.frames)
    for (int id : frameListeners_) services_.frames->remove(id);
  if (services_.input)
    for (int id : inputListeners_) services_.input->removeGlobalListener(id);
  // The scope holds objects weakly, so a listener does not keep its object alive; an object
  // already gone took its listeners with it and is skipped.
  for (auto& [object, id] : objectListeners_)
    if (auto o = object.lock()) o->removeListener(id);
  // With open_ already false, a guarded callback run during cancel stops before forgetRequest, so
  // it cannot erase from requests_ under this loop.
  if (services_.http)
    for (RequestId id : requests_) services_.http->cancel(id);
  // The calls run from a local list. One that calls onClose again gets its function run at once,
  // as the scope is closed, and one that calls close returns at the first check.
  auto calls = std::move(onClose_);
  for (auto& fn : calls) fn();
  timers_.clear();
  tweens_.clear();
  frameListeners_.clear();
  inputListeners_.clear();
  objectListeners_.clear();
  requests_.clear();
  onClose_.clear();
}

void SceneScope::onClose(std::function<void()> fn) {
  if (!fn) return;
  // close has already run its list, so a function stored now would wait for a second close that
  // does nothing.
  if (!*open_) {
    fn();
    return;
  }
  onClose_.push_back(std::move(fn));
}

TimerHandle SceneScope::keep(TimerHandle handle) {
  keepIn(timers_, handle);
  return handle;
}

TweenHandle SceneScope::keep(TweenHandle handle) {
  keepIn(tweens_, handle);
  return handle;
}

TweenParams SceneScope::guarded(TweenParams p) const {
  // An unset callback stays unset: wrapped, it would look set to the scheduler and throw when
  // called.
  if (p.onStart) p.onStart = guard(std::move(p.onStart));
  if (p.onComplete) p.onComplete = guard(std::move(p.onComplete));
  return p;
}

// ---- timers and tweens ----

TimerHandle SceneScope::timer(double delayMs, std::function<void()> fn, int iterations) {
  return timer(
      delayMs, [f = std::move(fn)](const TimerEvent&) { f(); }, iterations);
}

TimerHandle SceneScope::timer(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations) {
  // The function is dropped here, and the empty handle returned is one that keepIn would not store
  // either.
  if (!isOpen() || !services_.timers) return {};
  return keep(services_.timers->performWithDelay(delayMs, guard(std::move(fn)), iterations));
}

TweenHandle SceneScope::tween(const ObjectPtr& target, TweenParams p) {
  if (!isOpen() || !services_.tweens) return {};
  return keep(services_.tweens->to(target, guarded(std::move(p))));
}

TweenHandle SceneScope::tweenBy(const ObjectPtr& target, TweenParams p) {
  // Only the delta flag differs from tween, which does the open check, the guarding and the
  // keeping.
  p.delta = true;
  return tween(target, std::move(p));
}

TweenHandle SceneScope::tweenValue(double from, double to, std::function<void(double)> set, TweenParams p) {
  if (!isOpen() || !services_.tweens) return {};
  return keep(services_.tweens->value(from, to, std::move(set), guarded(std::move(p))));
}

TimerHandle SceneScope::managedTimer(double delayMs, std::function<void()> fn, int iterations) {
  return managedTimer(
      delayMs, [f = std::move(fn)](const TimerEvent&) { f(); }, iterations);
}

TimerHandle SceneScope::managedTimer(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations) {
  if (!isOpen() || !services_.manager) return {};
  return keep(services_.manager->timer(delayMs, guard(std::move(fn)), iterations));
}

TweenHandle SceneScope::managedTween(const ObjectPtr& target, TweenParams p) {
  if (!isOpen() || !services_.manager) return {};
  return keep(services_.manager->to(target, guarded(std::move(p))));
}

TweenHandle SceneScope::managedTweenBy(const ObjectPtr& target, TweenParams p) {
  p.delta = true;
  return managedTween(target, std::move(p));
}

TweenHandle SceneScope::managedTweenValue(double from, double to, std::function<void(double)> set, TweenParams p) {
  if (!isOpen() || !services_.manager) return {};
  return keep(services_.manager->value(from, to, std::move(set), guarded(std::move(p))));
}

// ---- listeners ----

int SceneScope::onFrame(FrameListeners::Fn fn) {
  if (!isOpen() || !services_.frames) return 0;
  int id = services_.frames->add(guard(std::move(fn)));
  frameListeners_.push_back(id);
  return id;
}

void SceneScope::removeFrameListener(int id) {
  if (services_.frames) services_.frames->remove(id);
  // Forgetting the id keeps close from removing the same listener a second time.
  std::erase(frameListeners_, id);
}

int SceneScope::onTouch(const ObjectPtr& object, DisplayObject::TouchListener fn) {
  if (!isOpen() || !object) return 0;
  int id = object->addTouchListener(guard(std::move(fn)));
  objectListeners_.emplace_back(object, id);
  return id;
}

int SceneScope::onTap(const ObjectPtr& object, DisplayObject::TapListener fn) {
  if (!isOpen() || !object) return 0;
  int id = object->addTapListener(guard(std::move(fn)));
  objectListeners_.emplace_back(object, id);
  return id;
}

void SceneScope::removeObjectListener(const ObjectPtr& object, int id) {
  if (object) object->removeListener(id);
  std::erase_if(objectListeners_, [&](const auto& entry) { return entry.second == id; });
}

int SceneScope::onAnyTouch(Input::TouchFn fn) {
  if (!isOpen() || !services_.input) return 0;
  int id = services_.input->addGlobalTouchListener(guard(std::move(fn)));
  // Touch and key ids share this list, since both are taken out through removeGlobalListener.
  inputListeners_.push_back(id);
  return id;
}

int SceneScope::onKey(Input::KeyFn fn) {
  if (!isOpen() || !services_.input) return 0;
  int id = services_.input->addKeyListener(guard(std::move(fn)));
  inputListeners_.push_back(id);
  return id;
}

void SceneScope::removeInputListener(int id) {
  if (services_.input) services_.input->removeGlobalListener(id);
  std::erase(inputListeners_, id);
}

// ---- HTTP ----

void SceneScope::forgetRequest(RequestId id) { std::erase(requests_, id); }

RequestId SceneScope::send(HttpRequest request, std::function<void(const HttpResponse&)> onDone) {
  if (!isOpen() || !services_.http) return 0;
  // The id is known only once the transfer has started; the client never
  // calls back before then.
  auto id = std::make_shared<RequestId>(0);
  *id = services_.http->send(std::move(request), guard([this, id, fn = std::move(onDone)](const HttpResponse& r) {
                               forgetRequest(*id);
                               fn(r);
                             }));
  requests_.push_back(*id);
  return *id;
}

RequestId SceneScope::download(HttpRequest request, std::filesystem::path file,
                               std::function<void(const DownloadEvent&)> onEvent) {
  if (!isOpen() || !services_.http) return 0;
  auto id = std::make_shared<RequestId>(0);
  *id = services_.http->download(std::move(request), std::move(file),
                                 guard([this, id, fn = std::move(onEvent)](const DownloadEvent& e) {
                                   // A download reports several events under one id; it must stay
                                   // in requests_ until the last, or close could not cancel it
                                   // midway.
                                   if (e.phase == DownloadPhase::Ended) forgetRequest(*id);
                                   fn(e);
                                 }));
  requests_.push_back(*id);
  return *id;
}

void SceneScope::adoptRequest(RequestId id) {
  if (id == 0) return;
  // The transfer is already running, so a closed scope cancels it here; close will not go through
  // requests_ again.
  if (!isOpen()) {
    if (services_.http) services_.http->cancel(id);
    return;
  }
  requests_.push_back(id);
}

bool SceneScope::cancelRequest(RequestId id) {
  forgetRequest(id);
  return services_.http && services_.http->cancel(id);
}

// ---- audio ----

audio::PlayResult SceneScope::play(const audio::ClipPtr& clip, audio::PlayOptions opts) {
  if (!isOpen()) return {0, "the scene's scope is closed"};
  if (!services_.audio) return {0, "no audio system is wired"};
  // The play is not stored anywhere, so guard alone keeps its completion from reaching a closed
  // scope.
  if (opts.onComplete) opts.onComplete = guard(std::move(opts.onComplete));
  return services_.audio->play(clip, std::move(opts));
}

}  // namespace engine
