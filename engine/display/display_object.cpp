/*
 * Implements what all nodes share: numbers by name, removal, transforms, visibility, hit tests and
 * listeners. A node knows its parent by raw pointer, and the transform, visibility and alpha
 * queries climb that chain on every call with nothing cached, so a change to an ancestor shows at
 * once. Hit tests take local points, so a content point must go through contentToLocal() first.
 * Child order and detaching are left to Group, while removeSelf() adds the removed flag that
 * outlasts the detach.
 */
#include <algorithm>
#include <cmath>

#include "engine/display/display_object_base.hpp"
#include "engine/display/group.hpp"
#include "engine/input/events.hpp"

namespace engine {

namespace {

// The slot is built on first use, so setMaskHitTest() works even when called during static
// initialisation. One function serves all objects.
MaskHitTest& maskHitSlot() {
  static MaskHitTest slot;
  return slot;
}

}  // namespace

void setMaskHitTest(MaskHitTest fn) { maskHitSlot() = std::move(fn); }

const char* DisplayObject::kindName(Kind k) {
  switch (k) {
    case Kind::Group: return "group";
    case Kind::Image: return "image";
    case Kind::Sprite: return "sprite";
    case Kind::Text: return "text";
    case Kind::Rect: return "rect";
    case Kind::RoundedRect: return "roundedRect";
    case Kind::Circle: return "circle";
    case Kind::Line: return "line";
  }
  return "object";
}

// Returns false for a name it does not know, and for the mask names while no mask is set. The
// value read back may differ from the one stored: alpha is clamped, so 1.5 reads as 1.
bool DisplayObject::setNumber(std::string_view key, double v) {
  if (key == "x")
    x = v;
  else if (key == "y")
    y = v;
  else if (key == "xScale")
    xScale = v;
  else if (key == "yScale")
    yScale = v;
  else if (key == "rotation")
    rotation = v;
  else if (key == "alpha")
    alpha = v;
  else if (key == "width")
    width = v;
  else if (key == "height")
    height = v;
  else if (key == "anchorX")
    anchorX = v;
  else if (key == "anchorY")
    anchorY = v;
  else if (key == "strokeWidth")
    strokeWidth = v;
  else if (key == "maskX" && mask)
    mask->x = v;
  else if (key == "maskY" && mask)
    mask->y = v;
  else if (key == "maskScaleX" && mask)
    mask->scaleX = v;
  else if (key == "maskScaleY" && mask)
    mask->scaleY = v;
  else if (key == "maskRotation" && mask)
    mask->rotation = v;
  else if (key == "fillScaleX")
    fill.scaleX = v;
  else if (key == "fillScaleY")
    fill.scaleY = v;
  else if (key == "fillX")
    fill.offsetX = v;
  else if (key == "fillY")
    fill.offsetY = v;
  else
    return false;
  return true;
}

std::optional<double> DisplayObject::getNumber(std::string_view key) const {
  if (key == "x") return x;
  if (key == "y") return y;
  if (key == "xScale") return xScale;
  if (key == "yScale") return yScale;
  if (key == "rotation") return rotation;
  if (key == "alpha") return static_cast<double>(alpha);
  // Goes through the virtual size, so a group reports the extent of its children and not the width
  // field that setNumber() writes.
  if (key == "width") return contentWidth();
  if (key == "height") return contentHeight();
  if (key == "anchorX") return anchorX;
  if (key == "anchorY") return anchorY;
  if (key == "strokeWidth") return strokeWidth;
  if (mask) {
    if (key == "maskX") return mask->x;
    if (key == "maskY") return mask->y;
    if (key == "maskScaleX") return mask->scaleX;
    if (key == "maskScaleY") return mask->scaleY;
    if (key == "maskRotation") return mask->rotation;
  }
  if (key == "fillScaleX") return fill.scaleX;
  if (key == "fillScaleY") return fill.scaleY;
  if (key == "fillX") return fill.offsetX;
  if (key == "fillY") return fill.offsetY;
  return std::nullopt;
}

void DisplayObject::removeSelf() {
  removed_ = true;
  if (parent_) {
    auto self = shared_from_this();
    parent_->remove(self);
  }
  if (isGroup()) {
    // Children go with their group: mark them so their tweens end too.
    auto* g = static_cast<Group*>(this);
    // An explicit stack takes the walk to any depth without recursion. Only flags change; the
    // child links inside the subtree stay. With children A and B, where B holds C, the order is B,
    // C, A.
    std::vector<ObjectPtr> stack(g->children().begin(), g->children().end());
    while (!stack.empty()) {
      auto o = stack.back();
      stack.pop_back();
      o->removed_ = true;
      if (o->isGroup())
        for (auto& c : static_cast<Group*>(o.get())->children()) stack.push_back(c);
    }
  }
}

void DisplayObject::toFront() {
  if (parent_) parent_->raise(this);
}
void DisplayObject::toBack() {
  if (parent_) parent_->lower(this);
}

// The rightmost factor acts first: shift by the anchor, scale, rotate, then move to x, y. So
// rotation and scaling turn about the anchor point. For a 100 by 50 leaf with centre anchors at
// (200, 80) and scale 2, the local corner (0, 0) goes to (-50, -25), then (-100, -50), then (100,
// 30).
Affine DisplayObject::localTransform() const {
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale) *
         Affine::translate(-anchorX * contentWidth(), -anchorY * contentHeight());
}

Affine DisplayObject::worldTransform() const {
  Affine m = localTransform();
  // Each parent's map is put on the left, because it must act after the maps below it. The walk
  // ends at the node without a parent, whose own transform is included.
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Bounds DisplayObject::contentBounds() const { return worldTransform().mapRect(0, 0, contentWidth(), contentHeight()); }

Point DisplayObject::localToContent(double lx, double ly) const { return worldTransform().apply({lx, ly}); }
Point DisplayObject::contentToLocal(double cx, double cy) const { return worldTransform().inverse().apply({cx, cy}); }

bool DisplayObject::isEffectivelyVisible() const {
  // Starts at the object itself; one hidden or fully transparent ancestor is enough to hide it.
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->isVisible || o->alpha <= 0) return false;
  return true;
}

double DisplayObject::effectiveAlpha() const {
  double a = 1;
  // Alphas multiply up the chain: 0.5 inside a group at 0.5 gives 0.25.
  for (const DisplayObject* o = this; o; o = o->parent_) a *= o->alpha;
  return a;
}

bool DisplayObject::passesHitMask(Point p) const {
  // The mask counts only when the flag, a mask and an installed test are all present; if one is
  // missing the point passes.
  if (isHitTestMasked && mask && maskHitSlot()) return maskHitSlot()(*this, p);
  return true;
}

bool DisplayObject::containsLocal(Point p) const {
  // The edges count as inside, so two objects that touch both contain a point on their shared
  // edge.
  bool inside = p.x >= 0 && p.y >= 0 && p.x <= contentWidth() && p.y <= contentHeight();
  return inside && passesHitMask(p);
}

int DisplayObject::addTouchListener(TouchListener fn) {
  // Touch and tap listeners share one list and one run of ids, so removeListener() needs no kind.
  // Ids start at 1 and are unique only within this object.
  listeners_.push_back({nextListenerId_, std::move(fn), nullptr});
  return nextListenerId_++;
}
int DisplayObject::addTapListener(TapListener fn) {
  listeners_.push_back({nextListenerId_, nullptr, std::move(fn)});
  return nextListenerId_++;
}
void DisplayObject::removeListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}
void DisplayObject::removeAllListeners() { listeners_.clear(); }
bool DisplayObject::hasTouchListeners() const {
  return std::any_of(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.touch); });
}
bool DisplayObject::hasTapListeners() const {
  return std::any_of(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.tap); });
}

// Runs the listeners of one kind, chosen by member pointer, in the order they were added until one
// returns true. Because the list is copied, a listener removed during the call still gets its
// turn, and one added must wait for the next event.
template <class Event, class Member>
bool DisplayObject::dispatchTo(Event& e, Member which) {
  auto keep = shared_from_this();  // a listener may remove the object
  auto copy = listeners_;          // or add and remove listeners
  for (auto& l : copy) {
    auto& fn = l.*which;
    // Entries of the other kind have this function empty, and calling it would throw.
    if (!fn) continue;
    // Set before each call, since listeners receive the event by reference and an earlier one may
    // have changed it.
    e.target = this;
    if (fn(e)) return true;
  }
  return false;
}

bool DisplayObject::dispatchTouch(TouchEvent& e) { return dispatchTo(e, &Listener::touch); }
bool DisplayObject::dispatchTap(TapEvent& e) { return dispatchTo(e, &Listener::tap); }

}  // namespace engine
