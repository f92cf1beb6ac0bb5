#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/frame_listeners.hpp"
#include "engine/core/listeners.hpp"
#include "engine/core/timers.hpp"
#include "engine/core/tweens.hpp"
#include "engine/display/display_object.hpp"
#include "engine/input/input.hpp"
#include "engine/net/http_client.hpp"

namespace engine {

class TimerTweenManager;

// What scene scopes start their work on. The frame loop's own services are
// always there; the HTTP client and the audio system belong to the app, which
// wires them into the scene manager once (nullptr until then). Whatever is
// wired must outlive every scene, or be unwired first.
struct ScopeServices {
  TimerScheduler* timers = nullptr;
  TweenScheduler* tweens = nullptr;
  TimerTweenManager* manager = nullptr;
  FrameListeners* frames = nullptr;
  Input* input = nullptr;
  HttpClient* http = nullptr;
  audio::AudioSystem* audio = nullptr;
};

// The work one scene has started: timers and tweens (plain and managed),
// frame, touch and key listeners, HTTP transfers, audio completions and
// listeners on services' lists. When the scope closes, all of it is cancelled
// at once and no callback of it runs again, not even one already due in the
// same frame. The scene manager gives every scene two scopes: one closed when
// the scene exits, one when it is destroyed (Scene::scope, Scene::untilDestroy).
//
// Every callback runs on the frame loop, and it may close its own scope (by
// changing scene, say): the callback finishes, nothing of the scope runs after
// it. Work asked of a closed scope is not started: the calls return an empty
// handle, id 0 or a failed play, and the callback never runs.
class SceneScope {
 public:
  // Works on `services`, which must outlive the scope; later wiring (of the
  // HTTP client, say) reaches the scope too.
  explicit SceneScope(const ScopeServices& services) : services_(services) {}
  SceneScope(const ScopeServices&&) = delete;
  ~SceneScope() { close(); }
  SceneScope(const SceneScope&) = delete;
  SceneScope& operator=(const SceneScope&) = delete;

  // ---- the scope ----
  bool isOpen() const { return *open_; }
  // Cancels everything started through the scope and runs the onClose calls,
  // once; later calls do nothing. Safe from inside the scope's own callbacks.
  void close();
  // `fn` wrapped so that it runs only while the scope is open; closed, it does
  // nothing and returns a default value. For callbacks handed to services
  // that know nothing of scopes (a web-service reply, a message's button).
  template <class Fn>
  auto guard(Fn fn) const;
  // Runs `fn` when the scope closes: ends work started elsewhere. Run at once
  // when the scope is already closed.
  void onClose(std::function<void()> fn);

  // ---- timers and tweens on the frame loop's schedulers ----
  // As TimerScheduler::performWithDelay and TweenScheduler::to, by and value;
  // the tweens' onStart and onComplete run only while the scope is open.
  TimerHandle timer(double delayMs, std::function<void()> fn, int iterations = 1);
  TimerHandle timer(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1);
  TweenHandle tween(const ObjectPtr& target, TweenParams p);
  TweenHandle tweenBy(const ObjectPtr& target, TweenParams p);
  TweenHandle tweenValue(double from, double to, std::function<void(double)> set, TweenParams p);

  // ---- the same through the timer-and-tween manager ----
  // Its pauseAll, resumeAll and cancelAll reach these too.
  TimerHandle managedTimer(double delayMs, std::function<void()> fn, int iterations = 1);
  TimerHandle managedTimer(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1);
  TweenHandle managedTween(const ObjectPtr& target, TweenParams p);
  TweenHandle managedTweenBy(const ObjectPtr& target, TweenParams p);
  TweenHandle managedTweenValue(double from, double to, std::function<void(double)> set, TweenParams p);

  // ---- listeners ----
  // A per-frame listener; returns its id, 0 when the scope is closed.
  int onFrame(FrameListeners::Fn fn);
  void removeFrameListener(int id);
  // Touch and tap listeners on one object; ids as DisplayObject's. A closed
  // scope's listener leaves the event to the listeners behind it.
  int onTouch(const ObjectPtr& object, DisplayObject::TouchListener fn);
  int onTap(const ObjectPtr& object, DisplayObject::TapListener fn);
  void removeObjectListener(const ObjectPtr& object, int id);
  // Runtime-wide touch and key listeners, asked after the display tree.
  int onAnyTouch(Input::TouchFn fn);
  int onKey(Input::KeyFn fn);
  void removeInputListener(int id);
  // A listener on a service's list (a download's progress...); removed when
  // the scope closes. Returns its id in the list, 0 when the scope is closed.
  template <class Event>
  int listen(Listeners<Event>& list, typename Listeners<Event>::Fn fn);

  // ---- HTTP, through the wired client ----
  bool hasHttp() const { return services_.http != nullptr; }
  // As HttpClient::send and download; the transfer is cancelled when the
  // scope closes. 0 when no client is wired or the scope is closed.
  RequestId send(HttpRequest request, std::function<void(const HttpResponse&)> onDone);
  RequestId download(HttpRequest request, std::filesystem::path file,
                     std::function<void(const DownloadEvent&)> onEvent);
  // A transfer that a service started on the same client for this scene
  // (its callback guarded): cancelled when the scope closes.
  void adoptRequest(RequestId id);
  // Stops one transfer now; false when it has already ended.
  bool cancelRequest(RequestId id);

  // ---- audio, through the wired audio system ----
  // As AudioSystem::play; opts.onComplete runs only while the scope is open.
  // Closing the scope does not stop the sound: a scene stops what it wants
  // silenced on exit, and a short sound may end over the next scene.
  audio::PlayResult play(const audio::ClipPtr& clip, audio::PlayOptions opts = {});

 private:
  TweenParams guarded(TweenParams p) const;
  TimerHandle keep(TimerHandle handle);
  TweenHandle keep(TweenHandle handle);
  void forgetRequest(RequestId id);

  const ScopeServices& services_;
  std::shared_ptr<bool> open_ = std::make_shared<bool>(true);  // shared with every guarded callback
  std::vector<TimerHandle> timers_;
  std::vector<TweenHandle> tweens_;
  std::vector<int> frameListeners_;
  std::vector<int> inputListeners_;
  std::vector<std::pair<std::weak_ptr<DisplayObject>, int>> objectListeners_;
  std::vector<RequestId> requests_;
  std::vector<std::function<void()>> onClose_;
};

template <class Fn>
auto SceneScope::guard(Fn fn) const {
  // The return type names the call, so that the wrapper converts only to the
  // std::function types that `fn` itself fits.
  return [open = open_, fn = std::move(fn)](auto&&... args) mutable -> std::invoke_result_t<Fn&, decltype(args)...> {
    using R = std::invoke_result_t<Fn&, decltype(args)...>;
    if (!*open) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return fn(std::forward<decltype(args)>(args)...);
  };
}

template <class Event>
int SceneScope::listen(Listeners<Event>& list, typename Listeners<Event>::Fn fn) {
  if (!isOpen()) return 0;
  int id = list.add(guard(std::move(fn)));
  onClose(list.remover(id));
  return id;
}

}  // namespace engine
