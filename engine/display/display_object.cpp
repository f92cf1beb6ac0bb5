#include "engine/display/display_object.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/events.hpp"

namespace engine {

namespace {

std::shared_ptr<TextMeasurer>& measurerSlot() {
  static std::shared_ptr<TextMeasurer> slot;
  return slot;
}

MaskHitTest& maskHitSlot() {
  static MaskHitTest slot;
  return slot;
}

// Counts code points of UTF-8 text (not bytes).
size_t codePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void setTextMeasurer(std::shared_ptr<TextMeasurer> m) { measurerSlot() = std::move(m); }
TextMeasurer* textMeasurer() { return measurerSlot().get(); }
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

Affine DisplayObject::localTransform() const {
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale) *
         Affine::translate(-anchorX * contentWidth(), -anchorY * contentHeight());
}

Affine DisplayObject::worldTransform() const {
  Affine m = localTransform();
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Bounds DisplayObject::contentBounds() const { return worldTransform().mapRect(0, 0, contentWidth(), contentHeight()); }

Point DisplayObject::localToContent(double lx, double ly) const { return worldTransform().apply({lx, ly}); }
Point DisplayObject::contentToLocal(double cx, double cy) const { return worldTransform().inverse().apply({cx, cy}); }

bool DisplayObject::isEffectivelyVisible() const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->isVisible || o->alpha <= 0) return false;
  return true;
}

double DisplayObject::effectiveAlpha() const {
  double a = 1;
  for (const DisplayObject* o = this; o; o = o->parent_) a *= o->alpha;
  return a;
}

bool DisplayObject::containsLocal(Point p) const {
  bool inside = p.x >= 0 && p.y >= 0 && p.x <= contentWidth() && p.y <= contentHeight();
  if (inside && isHitTestMasked && mask && maskHitSlot()) return maskHitSlot()(*this, p);
  return inside;
}

int DisplayObject::addTouchListener(TouchListener fn) {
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

template <class Event, class Member>
bool DisplayObject::dispatchTo(Event& e, Member which) {
  auto keep = shared_from_this();  // a listener may remove the object
  auto copy = listeners_;          // or add and remove listeners
  for (auto& l : copy) {
    auto& fn = l.*which;
    if (!fn) continue;
    e.target = this;
    if (fn(e)) return true;
  }
  return false;
}

bool DisplayObject::dispatchTouch(TouchEvent& e) { return dispatchTo(e, &Listener::touch); }
bool DisplayObject::dispatchTap(TapEvent& e) { return dispatchTo(e, &Listener::tap); }

// ---------------- Group ----------------

void Group::insert(const ObjectPtr& child) { insertAt(numChildren() + 1, child); }

void Group::insertAt(int index, const ObjectPtr& child) {
  if (!child || child.get() == this) return;
  if (child->parent_) child->parent_->remove(child);
  child->removed_ = false;
  index = std::clamp(index, 1, numChildren() + 1);
  children_.insert(children_.begin() + (index - 1), child);
  child->parent_ = this;
}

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
  auto copy = children_;
  for (auto& c : copy) c->removeSelf();
}

Affine Group::localTransform() const {
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale);
}

Bounds Group::contentBounds() const {
  Bounds b;
  for (auto& c : children_) b.add(c->contentBounds());
  if (b.empty) {
    Point p = worldTransform().apply({0, 0});
    b.add(p);
  }
  return b;
}

bool Group::containsLocal(Point) const { return false; }

ObjectPtr Group::findByName(std::string_view label) const {
  for (auto& c : children_) {
    if (c->name == label) return c;
    if (c->isGroup())
      if (auto f = static_cast<Group*>(c.get())->findByName(label)) return f;
  }
  return nullptr;
}

// ---------------- sheets and sprites ----------------

void ImageSheet::frameRect(int frame, int& px, int& py) const {
  int perRow = frameWidth > 0 ? std::max(1, sheetWidth / frameWidth) : 1;
  int i = std::max(0, frame - 1);
  px = (i % perRow) * frameWidth;
  py = (i / perRow) * frameHeight;
}

const SpriteSequence* Sprite::sequence() const {
  if (sequences.empty()) return nullptr;
  return &sequences[static_cast<size_t>(std::clamp(seq_, 0, static_cast<int>(sequences.size()) - 1))];
}

void Sprite::setSequence(const std::string& seqName) {
  for (size_t i = 0; i < sequences.size(); ++i)
    if (sequences[i].name == seqName) {
      seq_ = static_cast<int>(i);
      frameIndex_ = 0;
      loopsDone_ = 0;
      elapsedBeforePause_ = 0;
      startMs_ = -1;
      return;
    }
}

void Sprite::play() {
  if (playing_) return;
  playing_ = true;
  startMs_ = -1;  // picked up on the next step
  if (onSpriteEvent) onSpriteEvent("began");
}

void Sprite::pause() {
  playing_ = false;
  startMs_ = -1;
}

void Sprite::setFrame(int indexInSequence) {
  const SpriteSequence* s = sequence();
  int n = s ? s->frameCount() : 1;
  frameIndex_ = std::clamp(indexInSequence - 1, 0, n - 1);
  if (s) elapsedBeforePause_ = s->time * frameIndex_ / std::max(1, n);
  startMs_ = -1;
}

int Sprite::sheetFrame() const {
  const SpriteSequence* s = sequence();
  return s ? s->frameAt(frameIndex_) : 1;
}

void Sprite::step(double nowMs) {
  const SpriteSequence* s = sequence();
  if (!playing_ || !s) return;
  if (startMs_ < 0) {
    startMs_ = nowMs - elapsedBeforePause_;
  }
  int n = s->frameCount();
  double elapsed = nowMs - startMs_;
  elapsedBeforePause_ = elapsed;
  double perFrame = s->time / std::max(1, n);
  // One pass: n frames forward, or forward and back (2n - 2) when bouncing.
  int passFrames = s->bounce ? std::max(1, 2 * n - 2) : n;
  int64_t tick = perFrame > 0 ? static_cast<int64_t>(elapsed / perFrame) : 0;
  int64_t pass = tick / passFrames;
  if (s->loopCount > 0 && pass >= s->loopCount) {
    frameIndex_ = s->bounce ? 0 : n - 1;
    playing_ = false;
    if (onSpriteEvent) onSpriteEvent("ended");
    return;
  }
  if (pass > loopsDone_) {
    loopsDone_ = static_cast<int>(pass);
    if (onSpriteEvent) onSpriteEvent("loop");
  }
  int inPass = static_cast<int>(tick % passFrames);
  frameIndex_ = (s->bounce && inPass >= n) ? (2 * n - 2 - inPass) : inPass;
}

// ---------------- text ----------------

namespace {
class EstimateMeasurer : public TextMeasurer {
 public:
  void measure(const TextObject& t, double& w, double& h) override {
    // Rough metrics: half an em per letter, 1.2 em per line.
    size_t lines = 1, longest = 0, cur = 0;
    for (size_t i = 0; i < t.text.size();) {
      unsigned char c = static_cast<unsigned char>(t.text[i]);
      size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      if (c == '\n') {
        ++lines;
        longest = std::max(longest, cur);
        cur = 0;
      } else {
        ++cur;
      }
      i += len;
    }
    longest = std::max(longest, cur);
    w = t.boxWidth > 0 ? t.boxWidth : longest * t.fontSize * 0.5;
    if (t.boxWidth > 0) {
      double perLine = std::max(1.0, std::floor(t.boxWidth / (t.fontSize * 0.5)));
      lines = std::max<size_t>(lines, static_cast<size_t>(std::ceil(codePoints(t.text) / perLine)));
    }
    h = t.boxHeight > 0 ? t.boxHeight : lines * t.fontSize * 1.2;
  }
};
}  // namespace

void TextObject::measure() const {
  std::string key = text + '\x1f' + font + '\x1f' + std::to_string(fontSize) + '\x1f' + std::to_string(boxWidth) +
                    '\x1f' + std::to_string(boxHeight);
  if (key == measuredKey_) return;
  measuredKey_ = key;
  TextMeasurer* m = textMeasurer();
  if (m) {
    m->measure(*this, mw_, mh_);
  } else {
    EstimateMeasurer est;
    est.measure(*this, mw_, mh_);
  }
}

double TextObject::contentWidth() const {
  measure();
  return mw_;
}
double TextObject::contentHeight() const {
  measure();
  return mh_;
}

Affine TextObject::localTransform() const {
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale) *
         Affine::translate(-anchorX * contentWidth(), -anchorY * contentHeight());
}

bool TextObject::containsLocal(Point p) const {
  return p.x >= 0 && p.y >= 0 && p.x <= contentWidth() && p.y <= contentHeight();
}

bool TextObject::setNumber(std::string_view key, double v) {
  if (key == "size" || key == "fontSize") {
    fontSize = v;
    return true;
  }
  return DisplayObject::setNumber(key, v);
}

std::optional<double> TextObject::getNumber(std::string_view key) const {
  if (key == "size" || key == "fontSize") return fontSize;
  return DisplayObject::getNumber(key);
}

// ---------------- shapes ----------------

bool ShapeObject::containsLocal(Point p) const {
  if (kind() == Kind::Circle) {
    double r = radius;
    double dx = p.x - r, dy = p.y - r;
    if (dx * dx + dy * dy > r * r) return false;
    if (isHitTestMasked && mask && maskHitSlot()) return maskHitSlot()(*this, p);
    return true;
  }
  return DisplayObject::containsLocal(p);
}

bool ShapeObject::setNumber(std::string_view key, double v) {
  if (key == "radius" && kind() == Kind::Circle) {
    radius = v;
    width = height = 2 * v;
    return true;
  }
  if (key == "cornerRadius") {
    cornerRadius = v;
    return true;
  }
  return DisplayObject::setNumber(key, v);
}

std::optional<double> ShapeObject::getNumber(std::string_view key) const {
  if (key == "radius") return radius;
  if (key == "cornerRadius") return cornerRadius;
  return DisplayObject::getNumber(key);
}

// ---------------- lines ----------------

void LineObject::append(double px, double py) { points.push_back({px, py}); }

Affine LineObject::localTransform() const {
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale);
}

Bounds LineObject::contentBounds() const {
  Affine m = worldTransform();
  Bounds b;
  for (auto& p : points) b.add(m.apply(p));
  if (b.empty) b.add(m.apply({0, 0}));
  return b;
}

}  // namespace engine
