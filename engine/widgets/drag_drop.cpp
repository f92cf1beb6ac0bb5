#include "engine/widgets/drag_drop.hpp"

#include <algorithm>

#include "engine/native/drawing.hpp"
#include "engine/runtime.hpp"

namespace engine {

DragDropManager::~DragDropManager() {
  if (active_ && active_->catcher) active_->catcher->removeSelf();
  if (active_ && active_->proxy) active_->dragged->removeSelf();
}

void DragDropManager::addTarget(const ObjectPtr& target, DropHandlers handlers) {
  if (!target) return;
  removeTarget(target.get());
  targets_.push_back({target, std::move(handlers)});
}

void DragDropManager::removeTarget(const DisplayObject* target) {
  targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                [&](const Target& t) { return t.obj.expired() || t.obj.lock().get() == target; }),
                 targets_.end());
}

void DragDropManager::clearTargets() { targets_.clear(); }

DisplayObject* DragDropManager::dragged() const { return active_ ? active_->dragged.get() : nullptr; }

DisplayObject* DragDropManager::targetUnderFinger() const { return active_ ? active_->over.lock().get() : nullptr; }

DragDropManager::Target* DragDropManager::find(const DisplayObject* o) {
  for (auto& t : targets_)
    if (t.obj.lock().get() == o) return &t;
  return nullptr;
}

DisplayObject* DragDropManager::hit(double x, double y) const {
  for (const auto& t : targets_) {
    auto o = t.obj.lock();
    if (!o || o->isRemoved() || !o->isEffectivelyVisible()) continue;
    if (o.get() == dragged()) continue;
    if (o->contentBounds().contains({x, y})) return o.get();
  }
  return nullptr;
}

DragEvent DragDropManager::event(DisplayObject* target, double x, double y) const {
  return DragEvent{target, dragged(), active_ ? active_->source : nullptr, x, y};
}

void DragDropManager::placeAt(DisplayObject& o, double x, double y) const {
  if (Group* p = o.parent()) {
    Point local = p->contentToLocal(x, y);
    o.x = local.x;
    o.y = local.y;
  } else {
    o.x = x;
    o.y = y;
  }
}

bool DragDropManager::dragObject(const ObjectPtr& obj, const TouchEvent& e, DragOptions opts) {
  return start(obj, e, opts, false, obj.get());
}

bool DragDropManager::dragProxy(const ObjectPtr& proxy, const TouchEvent& e, DragOptions opts, DisplayObject* source) {
  if (proxy && !proxy->parent()) rt_.display.stage().overlay->insert(proxy);
  return start(proxy, e, opts, true, source ? source : proxy.get());
}

bool DragDropManager::start(const ObjectPtr& obj, const TouchEvent& e, DragOptions opts, bool proxy,
                            DisplayObject* source) {
  if (!obj || active_) return false;
  auto d = std::make_unique<Drag>();
  d->dragged = obj;
  d->source = source;
  d->proxy = proxy;
  d->touchId = e.id;
  d->homeX = obj->x;
  d->homeY = obj->y;
  d->homeAlpha = obj->alpha;
  d->opts = opts;
  // An invisible catcher over everything takes the touch from here on, so the
  // drag sees every move however the objects beneath answer touches.
  GroupPtr layer = rt_.display.stage().system;
  GroupPtr holder = rt_.display.newGroup(layer.get());
  holder->name = "dragCatcher";
  native_drawing::addTouchBlocker(rt_, *holder, 0.0);
  holder->addTouchListener([this](TouchEvent& ev) { return onTouch(ev); });
  d->catcher = holder;
  active_ = std::move(d);
  rt_.input.setFocus(holder.get(), e.id);

  obj->alpha = opts.alpha;
  obj->toFront();
  follow(e.x, e.y);
  for (auto& t : std::vector<Target>(targets_))
    if (auto o = t.obj.lock(); o && t.handlers.onStart) {
      DragEvent ev = event(o.get(), e.x, e.y);
      rt_.errors.guard([&] { t.handlers.onStart(ev); });
    }
  return true;
}

void DragDropManager::follow(double x, double y) {
  if (!active_) return;
  placeAt(*active_->dragged, x + active_->opts.offsetX, y + active_->opts.offsetY);
  DisplayObject* now = hit(x, y);
  DisplayObject* before = active_->over.lock().get();
  if (now == before) return;
  if (before)
    if (Target* t = find(before); t && t->handlers.onExit) {
      DragEvent ev = event(before, x, y);
      rt_.errors.guard([&] { t->handlers.onExit(ev); });
    }
  active_->over.reset();
  active_->accepted = false;
  if (now) {
    active_->over = now->weak_from_this();
    if (Target* t = find(now); t && t->handlers.onEnter) {
      DragEvent ev = event(now, x, y);
      bool accepted = false;
      rt_.errors.guard([&] { accepted = t->handlers.onEnter(ev); });
      if (active_) active_->accepted = accepted;
    }
  }
}

bool DragDropManager::onTouch(TouchEvent& e) {
  if (!active_ || e.id != active_->touchId) return true;
  if (e.phase == "moved" || e.phase == "began") {
    follow(e.x, e.y);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    follow(e.x, e.y);
    finish(e.x, e.y, e.phase == "ended");
  }
  return true;
}

void DragDropManager::finish(double x, double y, bool allowDrop) {
  std::unique_ptr<Drag> d = std::move(active_);
  d->catcher->removeSelf();
  rt_.input.setFocus(nullptr, d->touchId);
  DisplayObject* over = d->over.lock().get();
  bool dropped = allowDrop && over && d->accepted;
  // The manager's own state is settled before any handler runs: a handler may start a new drag.
  auto restore = [&] {
    ObjectPtr o = d->dragged;
    if (!d->proxy) {
      o->x = d->homeX;
      o->y = d->homeY;
      o->alpha = d->homeAlpha;
    } else if (dropped) {
      o->removeSelf();
    } else {
      TweenParams back;  // the picture slides back to where the drag began, then goes
      back.props = {{"x", d->homeX}, {"y", d->homeY}};
      back.time = 250;
      back.onComplete = [](DisplayObject* p) { p->removeSelf(); };
      rt_.tweens.to(o, back);
    }
  };
  restore();
  active_.reset();
  Drag& done = *d;
  auto ev = [&](DisplayObject* target) { return DragEvent{target, done.dragged.get(), done.source, x, y}; };
  if (dropped)
    if (Target* t = find(over); t && t->handlers.onDrop) {
      DragEvent e = ev(over);
      rt_.errors.guard([&] { t->handlers.onDrop(e); });
    }
  for (auto& t : std::vector<Target>(targets_))
    if (auto o = t.obj.lock(); o && t.handlers.onStop) {
      DragEvent e = ev(o.get());
      rt_.errors.guard([&] { t.handlers.onStop(e); });
    }
}

}  // namespace engine
