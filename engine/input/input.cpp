/*
 * Routes a touch to the object focused for its id or, without a live one, to the hit objects with
 * listeners and then to the global listeners, stopping at the first that handles it. A touch has
 * to begin before its moves and its end count. An end that never strayed past the slop is sent as
 * a touch first and as a tap after that. Listeners may remove objects or other listeners, so they
 * run over owning pointers and copies of the list.
 */
#include "engine/input/input.hpp"

#include <cmath>

#include "engine/core/errors.hpp"

namespace engine {

void Input::collectHits(DisplayObject& o, Point p, std::vector<DisplayObject*>& out, bool& any) const {
  // isHitTestable lets a hidden or fully transparent object still be hit.
  bool eligible = (o.isVisible && o.alpha > 0) || o.isHitTestable;
  if (!eligible) return;
  if (o.isGroup()) {
    auto& g = static_cast<Group&>(o);
    // A point outside the clip rectangle misses the whole subtree, even children that reach beyond
    // it.
    if (g.clipRect && !g.clipRect->contains(g.contentToLocal(p.x, p.y))) return;
    bool childHit = false;
    const auto& kids = g.children();
    // Later children lie in front, so walking backwards gives front-to-back order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(**it, p, out, childHit);
    if (childHit) {
      // A group has no area of its own: it is hit only through a child, and is listed after it.
      out.push_back(&o);
      any = true;
    }
    return;
  }
  Point local = o.contentToLocal(p.x, p.y);
  if (o.containsLocal(local)) {
    out.push_back(&o);
    any = true;
  }
}

std::vector<DisplayObject*> Input::hitTest(double x, double y) const {
  std::vector<DisplayObject*> out;
  bool any = false;
  collectHits(root_, {x, y}, out, any);
  return out;
}

void Input::setFocus(DisplayObject* obj, long touchId) {
  if (!obj) {
    focus_.erase(touchId);
    return;
  }
  // A weak pointer, so holding the focus does not keep a removed object alive.
  focus_[touchId] = obj->weak_from_this();
}

DisplayObject* Input::focus(long touchId) const {
  auto it = focus_.find(touchId);
  if (it == focus_.end()) return nullptr;
  auto sp = it->second.lock();
  return sp ? sp.get() : nullptr;
}

bool Input::deliverTouch(TouchEvent& e) {
  if (auto it = focus_.find(e.id); it != focus_.end()) {
    auto target = it->second.lock();
    // A live focused object gets the event alone: the result is returned even when it did not
    // handle it. A dead or removed one loses the focus and the touch goes through normal hit
    // testing.
    if (target && !target->isRemoved()) {
      e.focused = true;
      bool handled = false;
      errors_.guard([&] { handled = target->dispatchTouch(e); });
      return handled;
    }
    focus_.erase(it);
  }
  // Keep every hit object alive while listeners run: one may remove another.
  std::vector<ObjectPtr> hits;
  for (DisplayObject* o : hitTest(e.x, e.y))
    if (o->hasTouchListeners()) hits.push_back(o->shared_from_this());
  for (auto& o : hits) {
    // A listener earlier in this loop may have removed this object.
    if (o->isRemoved() && o.get() != &root_) continue;
    bool handled = false;
    errors_.guard([&] { handled = o->dispatchTouch(e); });
    if (handled) return true;
  }
  auto copy = globals_;
  for (auto& g : copy) {
    if (!g.touch) continue;
    e.target = nullptr;
    bool handled = false;
    errors_.guard([&] { handled = g.touch(e); });
    if (handled) return true;
  }
  return false;
}

void Input::deliverTap(double x, double y, double timeMs) {
  bool near = std::hypot(x - lastTapX_, y - lastTapY_) <= kTapSlop * 3;
  // Taps in one place at 1000, 1300 and 1700 ms count 1, 2, 1, because the last gap of 400 ms is
  // over the limit.
  tapCount_ = (timeMs - lastTapMs_ <= kMultiTapMs && near) ? tapCount_ + 1 : 1;
  lastTapMs_ = timeMs;
  lastTapX_ = x;
  lastTapY_ = y;
  TapEvent e{x, y, tapCount_, timeMs, nullptr};
  std::vector<ObjectPtr> hits;
  for (DisplayObject* o : hitTest(x, y))
    if (o->hasTapListeners()) hits.push_back(o->shared_from_this());
  for (auto& o : hits) {
    bool handled = false;
    errors_.guard([&] { handled = o->dispatchTap(e); });
    if (handled) return;
  }
}

void Input::touch(const std::string& phase, double x, double y, long id, double timeMs) {
  if (blocked_) {
    // The end of a touch is still noted while blocked, so its start does not linger.
    if (phase == "ended" || phase == "cancelled") active_.erase(id);
    return;
  }
  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.id = id;
  e.time = timeMs;
  if (phase == "began") {
    active_[id] = Active{x, y, timeMs};
  }
  auto it = active_.find(id);
  if (it == active_.end()) return;  // a move or end without a start
  e.xStart = it->second.xStart;
  e.yStart = it->second.yStart;
  // This sticks: a finger that strays and comes back is still no tap.
  if (std::hypot(x - e.xStart, y - e.yStart) > kTapSlop) it->second.moved = true;
  // Read before the erase below, which invalidates the iterator.
  bool wasTap = phase == "ended" && !it->second.moved;
  if (phase == "ended" || phase == "cancelled") active_.erase(it);
  deliverTouch(e);
  // Dropped only after delivery, so the focused object still receives the end.
  if (phase == "ended" || phase == "cancelled") focus_.erase(id);
  // Checked again because a touch listener may just have blocked the input.
  if (wasTap && !blocked_) deliverTap(x, y, timeMs);
}

void Input::key(const std::string& phase, const std::string& keyName) {
  KeyEvent e{phase, keyName};
  auto copy = globals_;
  // The latest listener is asked first, so a screen on top can take the key.
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
    if (!it->key) continue;
    bool handled = false;
    errors_.guard([&] { handled = it->key(e); });
    if (handled) return;
  }
}

int Input::addGlobalTouchListener(TouchFn fn) {
  // Touch and key listeners share one list and one id sequence, so removal needs only the id; the
  // empty function tells the kinds apart.
  globals_.push_back({nextId_, std::move(fn), nullptr});
  return nextId_++;
}

int Input::addKeyListener(KeyFn fn) {
  globals_.push_back({nextId_, nullptr, std::move(fn)});
  return nextId_++;
}

void Input::removeGlobalListener(int id) {
  std::erase_if(globals_, [id](const Global& g) { return g.id == id; });
}

}  // namespace engine
