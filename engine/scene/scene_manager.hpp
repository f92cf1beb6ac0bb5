#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/tweens.hpp"
#include "engine/display/display.hpp"
#include "engine/scene/scene_scope.hpp"

namespace engine {

class ErrorHook;
class Input;

struct SceneEvent {
  std::string name;      // the scene receiving the event
  std::string previous;  // the scene left (enter and create), or the one coming (exit)
  nlohmann::ordered_json params;
};

// One screen. It builds its display in create (into view) and registers its
// listeners in enter. What it starts goes through its scopes, which the
// scene manager closes for it: nothing it started calls back once it has
// exited (or, for untilDestroy, once it is destroyed), so a scene cancels
// nothing by hand. Work that must outlive the scene on purpose is started
// outside both scopes, with a comment saying why.
class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(SceneEvent&) {}
  virtual void enter(SceneEvent&) {}
  virtual void exit(SceneEvent&) {}
  virtual void destroy(SceneEvent&) {}
  GroupPtr view;
  const std::string& sceneName() const { return name_; }

  // Work that ends when the scene exits: closed right after its exit event.
  // There from create on (not in the constructor).
  SceneScope& scope() { return *scope_; }
  // Work that lasts until the scene is destroyed (purged, removed, or built
  // afresh on its next visit): closed right after its destroy event.
  SceneScope& untilDestroy() { return *untilDestroy_; }

 private:
  friend class SceneManager;
  std::string name_;
  std::unique_ptr<SceneScope> scope_, untilDestroy_;
};

struct GotoOptions {
  std::string effect;  // "", "crossFade", "slideLeft", "slideRight", "slideDown"
  double time = 500;
  nlohmann::ordered_json params;
};

class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;
  // `services` are what the scenes' scopes start their work on (the tweens
  // among them also run the transitions).
  SceneManager(Display& display, Input& input, ErrorHook& errors, ScopeServices services)
      : display_(display), input_(input), errors_(errors), services_(services) {}

  void registerScene(const std::string& name, Factory f) { factories_[name] = std::move(f); }
  bool isRegistered(const std::string& name) const { return factories_.count(name) > 0; }
  // Gives the scopes of every scene, present and future, the app's HTTP
  // client and audio system (nullptr unwires). Both must outlive the scenes
  // (see shutdown) or be unwired first.
  void wire(HttpClient* http, audio::AudioSystem* audio) {
    services_.http = http;
    services_.audio = audio;
  }

  // Leaves the current scene (its exit comes first, then its scope closes),
  // builds the named scene afresh, runs the transition and delivers enter when
  // it ends. A request for a scene that is not registered is recorded,
  // ignored and answered false. A request made while a change is under way
  // (from an exit or a create) waits until that change has set up its
  // transition, then runs: the scene just built gets its enter and exit, and
  // the one asked for is built and entered as usual.
  bool gotoScene(const std::string& name, GotoOptions opts = {});
  // Destroys a scene that is not on screen. The scene sliding out while a
  // transition runs is destroyed once the transition has ended.
  void purgeScene(const std::string& name);
  // Destroys every scene but the current one, the one sliding out as purgeScene does.
  void removeAll();
  // Builds the current scene again (exit, destroy, create, enter).
  void reloadScene(GotoOptions opts = {});
  // Destroys every scene, the current one too (destroy events, scopes
  // closed), and forgets waiting requests: the end of a run, while the
  // services the scenes use still stand.
  void shutdown();

  Scene* current() const;
  std::string currentName() const { return current_; }
  std::string previousName() const { return previous_; }
  bool isTransitioning() const { return transition_.active; }
  bool exists(const std::string& name) const { return live_.count(name) > 0; }
  // Every scene change asked for, in order, with whether it was carried out.
  struct Request {
    std::string name, effect;
    double time;
    nlohmann::ordered_json params;
    bool done;
  };
  const std::vector<Request>& requests() const { return requests_; }
  // Ends a running transition at once (a new request arriving mid-way).
  void finishTransition();

 private:
  void deliver(Scene& s, void (Scene::*ev)(SceneEvent&), SceneEvent e);
  void change(const std::string& name, GotoOptions opts);
  void startTransition(const std::string& name, const GotoOptions& opts, const GroupPtr& oldView);
  void destroyScene(const std::string& name);
  // Destroys `name` now, or once the running transition has ended when it is the scene sliding out.
  void destroyWhenOffScreen(const std::string& name);
  void completeTransition();

  Display& display_;
  Input& input_;
  ErrorHook& errors_;
  ScopeServices services_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> live_;
  std::string current_, previous_;
  std::vector<Request> requests_;
  struct Transition {
    bool active = false;
    std::string from, to;
    nlohmann::ordered_json params;
    std::vector<TweenHandle> tweens;
  } transition_;
  bool changing_ = false;  // from the exit of the scene left until the transition is set up
  struct Waiting {
    std::string name;
    GotoOptions opts;
  };
  std::deque<Waiting> waiting_;                   // requests made while changing_
  std::set<std::string> destroyAfterTransition_;  // the scene sliding out, purged meanwhile
};

}  // namespace engine
