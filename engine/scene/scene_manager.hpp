#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/tweens.hpp"
#include "engine/display/display.hpp"

namespace engine {

class ErrorHook;
class Input;

struct SceneEvent {
  std::string name;      // the scene receiving the event
  std::string previous;  // the scene left (enter and create), or the one coming (exit)
  nlohmann::ordered_json params;
};

// One screen. Build the display in create (into view), register listeners in
// enter, cancel timers, tweens, sounds and listeners in exit.
class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(SceneEvent&) {}
  virtual void enter(SceneEvent&) {}
  virtual void exit(SceneEvent&) {}
  virtual void destroy(SceneEvent&) {}
  GroupPtr view;
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
};

struct GotoOptions {
  std::string effect;  // "", "crossFade", "slideLeft", "slideRight", "slideDown"
  double time = 500;
  nlohmann::ordered_json params;
};

class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;
  SceneManager(Display& display, TweenScheduler& tweens, Input& input, ErrorHook& errors)
      : display_(display), tweens_(tweens), input_(input), errors_(errors) {}

  void registerScene(const std::string& name, Factory f) { factories_[name] = std::move(f); }
  bool isRegistered(const std::string& name) const { return factories_.count(name) > 0; }

  // Leaves the current scene (its exit comes first), builds the named scene
  // afresh, runs the transition and delivers enter when it ends. A request for
  // a scene that is not registered is recorded and ignored.
  bool gotoScene(const std::string& name, GotoOptions opts = {});
  // Destroys a scene that is not on screen.
  void purgeScene(const std::string& name);
  // Destroys every scene but the current one.
  void removeAll();
  // Builds the current scene again (exit, destroy, create, enter).
  void reloadScene(GotoOptions opts = {});

  Scene* current() const;
  std::string currentName() const { return current_; }
  std::string previousName() const { return previous_; }
  bool isTransitioning() const { return transition_.active; }
  bool exists(const std::string& name) const { return live_.count(name) > 0; }
  // Every scene change asked for, in order, with whether it was carried out.
  struct Request {
    std::string name, effect;
    double time;
    bool done;
  };
  const std::vector<Request>& requests() const { return requests_; }
  // Ends a running transition at once (a new request arriving mid-way).
  void finishTransition();

 private:
  void deliver(Scene& s, void (Scene::*ev)(SceneEvent&), SceneEvent e);
  void destroyScene(const std::string& name);
  void completeTransition();

  Display& display_;
  TweenScheduler& tweens_;
  Input& input_;
  ErrorHook& errors_;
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
};

}  // namespace engine
