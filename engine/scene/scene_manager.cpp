/*
 * Switches between named scenes, with one transition at a time. gotoScene checks the name and
 * queues or calls change, which sends exit to the old scene, builds the new one, sends create and
 * starts the transition; completeTransition hides the old view, destroys the scenes that were
 * waiting for that and sends enter. live_ owns the scenes, and one that has been left stays there
 * hidden until something destroys it, which a new visit also does.
 */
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
  destroyAfterTransition_.erase(name);
  // Taken out of live_ before the destroy event, so a handler that purges the same name finds
  // nothing and the scene is destroyed once. The local pointer keeps it alive until its scopes are
  // closed and its view removed.
  std::unique_ptr<Scene> s = std::move(it->second);
  live_.erase(it);
  deliver(*s, &Scene::destroy, SceneEvent{});
  // A scene destroyed without leaving the screen (at the end of the run) has
  // not had its exit scope closed yet.
  s->scope_->close();
  s->untilDestroy_->close();
  if (s->view) s->view->removeSelf();
}

void SceneManager::destroyWhenOffScreen(const std::string& name) {
  // The scene sliding out stays until its view has left, or the new scene
  // would slide in over nothing.
  if (transition_.active && name == transition_.from)
    destroyAfterTransition_.insert(name);
  else
    destroyScene(name);
}

void SceneManager::purgeScene(const std::string& name) {
  if (name == current_) return;
  destroyWhenOffScreen(name);
}

void SceneManager::removeAll() {
  // Names are gathered first because destroying a scene erases it from live_, which would break a
  // loop over it.
  std::vector<std::string> names;
  for (auto& [n, s] : live_)
    if (n != current_) names.push_back(n);
  for (auto& n : names) destroyWhenOffScreen(n);
}

void SceneManager::shutdown() {
  // The waiting requests and the running transition are dropped, not completed, so no scene gets
  // an enter event from them.
  waiting_.clear();
  for (auto& t : transition_.tweens) t.cancel();
  transition_ = Transition{};
  input_.setBlocked(false);
  std::vector<std::string> names;
  for (auto& [n, s] : live_) names.push_back(n);
  for (auto& n : names) destroyScene(n);
  current_.clear();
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
  // Moved to a local set because destroyScene erases from the member while this loop runs.
  auto leaving = std::move(destroyAfterTransition_);
  destroyAfterTransition_.clear();
  for (auto& n : leaving) destroyScene(n);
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
  if (!factories_.count(name)) {
    requests_.push_back({name, opts.effect, opts.time, opts.params, false});
    return false;
  }
  // Behind a change under way, and behind requests already waiting for it.
  if (changing_ || !waiting_.empty()) {
    // True here means accepted: the change itself runs later, from the loop in the outer gotoScene
    // call.
    waiting_.push_back({name, std::move(opts)});
    return true;
  }
  change(name, std::move(opts));
  // Requests made during that change, in the order they came.
  while (!waiting_.empty()) {
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    change(next.name, std::move(next.opts));
  }
  return true;
}

void SceneManager::change(const std::string& name, GotoOptions opts) {
  finishTransition();
  requests_.push_back({name, opts.effect, opts.time, opts.params, true});
  // From here until create has returned, a gotoScene made by a handler is queued, so it cannot
  // start inside this half-built change.
  changing_ = true;
  std::string from = current_;
  if (Scene* old = current()) {
    SceneEvent e;
    e.previous = name;
    deliver(*old, &Scene::exit, e);
    old->scope_->close();
  }
  // Each visit builds the scene afresh.
  destroyScene(name);
  // On a reload the old instance is already gone, so there is no view to slide out and the new
  // scene sees an empty previous.
  if (name == from) from.clear();
  std::unique_ptr<Scene> scene = factories_.at(name)();
  scene->name_ = name;
  scene->scope_ = std::make_unique<SceneScope>(services_);
  scene->untilDestroy_ = std::make_unique<SceneScope>(services_);
  scene->view = display_.newGroup(display_.stage().scenes.get());
  scene->view->name = name;
  Scene* raw = scene.get();
  live_[name] = std::move(scene);
  previous_ = from;
  current_ = name;
  // The transition stands before create, so that a removeAll or purge in
  // create leaves the scene sliding out until it is off the screen.
  transition_ = Transition{true, from, name, opts.params, {}};
  SceneEvent ce;
  ce.previous = from;
  ce.params = opts.params;
  deliver(*raw, &Scene::create, ce);
  if (!raw->view) raw->view = display_.newGroup(display_.stage().scenes.get());
  auto oldIt = live_.find(from);
  GroupPtr oldView = oldIt != live_.end() ? oldIt->second->view : nullptr;
  changing_ = false;
  startTransition(name, opts, oldView);
}

void SceneManager::startTransition(const std::string& name, const GotoOptions& opts, const GroupPtr& oldView) {
  GroupPtr newView = live_.at(name)->view;
  const ContentArea& area = display_.area();
  double t = opts.time > 0 ? opts.time : 0;
  const std::string& fx = opts.effect;
  if (fx.empty() || t <= 0) {
    completeTransition();
    return;
  }
  TweenParams np;
  np.time = t;
  np.onComplete = [this, name](DisplayObject*) {
    // A tween that finishes late must not end a newer transition to another scene.
    if (transition_.active && transition_.to == name) completeTransition();
  };
  TweenParams op;
  op.time = t;
  if (fx == "crossFade" || fx == "fade") {
    newView->alpha = 0;
    np.props = {{"alpha", 1}};
    op.props = {{"alpha", 0}};
  } else if (fx == "slideLeft") {
    // With a width of 320 the new view runs from 320 to 0 while the old one runs from 0 to -320.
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
    // An effect not listed above acts like none: the scene enters at once.
    completeTransition();
    return;
  }
  // Input stays blocked until the transition completes or is dropped. Only the new view's tween
  // carries onComplete, so the end does not depend on there being an old view.
  input_.setBlocked(true);
  if (oldView) transition_.tweens.push_back(services_.tweens->to(oldView, op));
  transition_.tweens.push_back(services_.tweens->to(newView, np));
}

void SceneManager::reloadScene(GotoOptions opts) {
  if (current_.empty()) return;
  gotoScene(current_, std::move(opts));
}

}  // namespace engine
