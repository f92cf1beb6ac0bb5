#include "engine/scene/scene_manager.hpp"

#include "engine/core/errors.hpp"
#include "engine/input/input.hpp"

namespace engine {

Scene* SceneManager::current() const {
  auto it = live_.find(current_);
  return it == live_.end() ? nullptr : it->second.get();
}

void SceneManager::deliver(Scene& s, void (Scene::*ev)(SceneEvent&), SceneEvent e) {
  e.name = s.name_;
  errors_.guard([&] { (s.*ev)(e); });
}

void SceneManager::destroyScene(const std::string& name) {
  auto it = live_.find(name);
  if (it == live_.end()) return;
  std::unique_ptr<Scene> s = std::move(it->second);
  live_.erase(it);
  deliver(*s, &Scene::destroy, SceneEvent{});
  if (s->view) s->view->removeSelf();
}

void SceneManager::purgeScene(const std::string& name) {
  if (name == current_) return;
  destroyScene(name);
}

void SceneManager::removeAll() {
  std::vector<std::string> names;
  for (auto& [n, s] : live_)
    if (n != current_ && !(transition_.active && n == transition_.from)) names.push_back(n);
  for (auto& n : names) destroyScene(n);
}

void SceneManager::finishTransition() {
  if (!transition_.active) return;
  for (auto& t : transition_.tweens) t.cancel();
  completeTransition();
}

void SceneManager::completeTransition() {
  transition_.active = false;
  transition_.tweens.clear();
  input_.setBlocked(false);
  if (auto it = live_.find(transition_.from); it != live_.end() && it->second->view) {
    auto& v = *it->second->view;
    v.isVisible = false;
    v.x = v.y = 0;
    v.alpha = 1;
  }
  if (auto it = live_.find(transition_.to); it != live_.end()) {
    auto& v = *it->second->view;
    v.x = v.y = 0;
    v.alpha = 1;
    SceneEvent e;
    e.previous = transition_.from;
    e.params = transition_.params;
    deliver(*it->second, &Scene::enter, e);
  }
}

bool SceneManager::gotoScene(const std::string& name, GotoOptions opts) {
  finishTransition();
  auto factory = factories_.find(name);
  if (factory == factories_.end()) {
    requests_.push_back({name, opts.effect, opts.time, false});
    return false;
  }
  requests_.push_back({name, opts.effect, opts.time, true});
  std::string from = current_;
  if (Scene* old = current()) {
    SceneEvent e;
    e.previous = name;
    deliver(*old, &Scene::exit, e);
  }
  // Each visit builds the scene afresh.
  if (name == from) {
    destroyScene(name);
    from.clear();
  } else {
    destroyScene(name);
  }
  std::unique_ptr<Scene> scene = factory->second();
  scene->name_ = name;
  scene->view = display_.newGroup(display_.stage().scenes.get());
  scene->view->name = name;
  Scene* raw = scene.get();
  live_[name] = std::move(scene);
  previous_ = from;
  current_ = name;
  SceneEvent ce;
  ce.previous = from;
  ce.params = opts.params;
  deliver(*raw, &Scene::create, ce);
  if (!raw->view) raw->view = display_.newGroup(display_.stage().scenes.get());

  transition_ = Transition{true, from, name, opts.params, {}};
  auto oldIt = live_.find(from);
  GroupPtr oldView = oldIt != live_.end() ? oldIt->second->view : nullptr;
  GroupPtr newView = raw->view;
  const ContentArea& area = display_.area();
  double t = opts.time > 0 ? opts.time : 0;
  std::string fx = opts.effect;
  if (fx.empty() || t <= 0) {
    completeTransition();
    return true;
  }
  input_.setBlocked(true);
  auto finish = [this, name](DisplayObject*) {
    if (transition_.active && transition_.to == name) completeTransition();
  };
  TweenParams np;
  np.time = t;
  np.onComplete = finish;
  TweenParams op;
  op.time = t;
  if (fx == "crossFade" || fx == "fade") {
    newView->alpha = 0;
    np.props = {{"alpha", 1}};
    op.props = {{"alpha", 0}};
  } else if (fx == "slideLeft") {
    newView->x = area.screenWidth();
    np.props = {{"x", 0}};
    op.props = {{"x", -area.screenWidth()}};
  } else if (fx == "slideRight") {
    newView->x = -area.screenWidth();
    np.props = {{"x", 0}};
    op.props = {{"x", area.screenWidth()}};
  } else if (fx == "slideDown") {
    newView->y = -area.screenHeight();
    np.props = {{"y", 0}};
    op.props = {{"y", area.screenHeight()}};
  } else if (fx == "slideUp") {
    newView->y = area.screenHeight();
    np.props = {{"y", 0}};
    op.props = {{"y", -area.screenHeight()}};
  } else {
    completeTransition();
    return true;
  }
  if (oldView) transition_.tweens.push_back(tweens_.to(oldView, op));
  transition_.tweens.push_back(tweens_.to(newView, np));
  return true;
}

void SceneManager::reloadScene(GotoOptions opts) {
  if (current_.empty()) return;
  gotoScene(current_, std::move(opts));
}

}  // namespace engine
