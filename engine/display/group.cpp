/*
 * Keeps an ordered list of children and the parent pointer that goes with each. insertAt() sets
 * both sides of that link and remove() clears both. The list owns the children, and later entries
 * are nearer the front.
 */
#include "engine/display/group.hpp"

#include <algorithm>

namespace engine {

void Group::insert(const ObjectPtr& child) { insertAt(numChildren() + 1, child); }

void Group::insertAt(int index, const ObjectPtr& child) {
  if (!child || child.get() == this) return;
  if (child->parent_) child->parent_->remove(child);
  child->removed_ = false;
  // Clamp only after detaching, since moving a child within its own group shortens the list. With
  // A, B, C, insertAt(4, A) leaves two children, clamps to 3 and gives B, C, A.
  index = std::clamp(index, 1, numChildren() + 1);
  children_.insert(children_.begin() + (index - 1), child);
  child->parent_ = this;
}

// Only detaches and leaves the removed flag alone, unlike removeSelf(); a child that is not here
// is ignored.
void Group::remove(const ObjectPtr& child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  children_.erase(it);
}

void Group::removeAt(int index) {
  if (index < 1 || index > numChildren()) return;
  children_[static_cast<size_t>(index - 1)]->removeSelf();
}

ObjectPtr Group::child(int index) const {
  if (index < 1 || index > numChildren()) return nullptr;
  return children_[static_cast<size_t>(index - 1)];
}

int Group::indexOf(const DisplayObject* o) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == o) return static_cast<int>(i) + 1;
  return 0;
}

void Group::raise(DisplayObject* o) {
  int i = indexOf(o);
  if (i == 0) return;
  // Holds the object through the erase, which may drop its last owner.
  auto keep = children_[static_cast<size_t>(i - 1)];
  children_.erase(children_.begin() + (i - 1));
  children_.push_back(keep);
}

void Group::lower(DisplayObject* o) {
  int i = indexOf(o);
  if (i == 0) return;
  auto keep = children_[static_cast<size_t>(i - 1)];
  children_.erase(children_.begin() + (i - 1));
  children_.insert(children_.begin(), keep);
}

void Group::clear() {
  // removeSelf() erases from children_, so the loop needs its own list.
  auto copy = children_;
  for (auto& c : copy) c->removeSelf();
}

// Leaves out the anchor shift of the base version. That shift needs the group's size, which comes
// from the children's world bounds, which call this method again, so it would recurse without end.
Affine Group::localTransform() const {
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale);
}

Bounds Group::contentBounds() const {
  Bounds b;
  for (auto& c : children_) b.add(c->contentBounds());
  // A group with no children reports a zero-size box at its own origin, not an empty one.
  if (b.empty) {
    Point p = worldTransform().apply({0, 0});
    b.add(p);
  }
  return b;
}

bool Group::containsLocal(Point) const { return false; }

// Tests a child before its descendants, and those before the next sibling, so the first match in
// that order wins among equal names. The group itself is not tested.
ObjectPtr Group::findByName(std::string_view label) const {
  for (auto& c : children_) {
    if (c->name == label) return c;
    if (c->isGroup())
      if (auto f = static_cast<Group*>(c.get())->findByName(label)) return f;
  }
  return nullptr;
}

}  // namespace engine
