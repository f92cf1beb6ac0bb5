#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/base_dir.hpp"
#include "engine/display/geometry.hpp"

namespace engine {

class Group;
struct TouchEvent;
struct TapEvent;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// A fill: nothing, a colour, a linear gradient or a picture. A picture fill is
// tiled/placed with its own scale and offset (fractions of the object's size).
struct Paint {
  enum class Kind { None, Solid, Gradient, Image };
  Kind kind = Kind::None;
  Color color;
  // Gradient from `color` (at the start) to `colorTo`, in direction "down",
  // "up", "left" or "right".
  Color colorTo;
  std::string direction = "down";
  std::string imageFile;
  BaseDir imageDir = BaseDir::Resource;
  double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;

  static Paint solid(Color c) {
    Paint p;
    p.kind = Kind::Solid;
    p.color = c;
    return p;
  }
  static Paint gradient(Color from, Color to, std::string dir = "down") {
    Paint p;
    p.kind = Kind::Gradient;
    p.color = from;
    p.colorTo = to;
    p.direction = std::move(dir);
    return p;
  }
  static Paint image(std::string file, BaseDir dir = BaseDir::Resource) {
    Paint p;
    p.kind = Kind::Image;
    p.imageFile = std::move(file);
    p.imageDir = dir;
    return p;
  }
  bool operator==(const Paint&) const = default;
};

// Greyscale bitmap mask: white shows, black hides. Placed relative to the
// object's own origin (its centre for leaves, its origin for groups).
struct Mask {
  std::string file;
  BaseDir dir = BaseDir::Resource;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
  bool operator==(const Mask&) const = default;
};

// Opacity that stays within 0..1 whatever is assigned, so a tween may aim
// past full opacity and the object simply stays opaque.
class UnitValue {
 public:
  UnitValue(double v = 1.0) { *this = v; }
  UnitValue& operator=(double v) {
    v_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    return *this;
  }
  operator double() const { return v_; }

 private:
  double v_ = 1.0;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  enum class Kind { Group, Image, Sprite, Text, Rect, RoundedRect, Circle, Line };

  explicit DisplayObject(Kind k) : kind_(k) {}
  virtual ~DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }
  static const char* kindName(Kind k);
  bool isGroup() const { return kind_ == Kind::Group; }

  // ---- placement ----
  double x = 0, y = 0;
  double anchorX = 0.5, anchorY = 0.5;  // ignored by groups
  double xScale = 1, yScale = 1;        // negative mirrors
  double rotation = 0;                  // degrees
  UnitValue alpha = 1.0;
  bool isVisible = true;
  bool isHitTestable = false;  // receive touches even while invisible
  bool isHitTestMasked = false;
  std::string name;  // label; every group gets "file:line" at creation

  // Natural (leaf) size. Groups report the size of their content instead.
  double width = 0, height = 0;
  virtual double contentWidth() const { return width; }
  virtual double contentHeight() const { return height; }

  // ---- look (shapes, images, text) ----
  Paint fill;
  Color strokeColor{0, 0, 0, 1};
  double strokeWidth = 0;
  std::optional<Mask> mask;
  void setMask(std::string file, BaseDir dir = BaseDir::Resource) { mask = Mask{std::move(file), dir}; }

  // ---- the app's own fields ----
  std::unordered_map<std::string, std::any> props;
  template <class T>
  T* prop(const std::string& key) {
    auto it = props.find(key);
    return it == props.end() ? nullptr : std::any_cast<T>(&it->second);
  }
  template <class T>
  T propOr(const std::string& key, T fallback) {
    T* v = prop<T>(key);
    return v ? *v : fallback;
  }

  // ---- numeric properties by name (tweens and scripts use these) ----
  virtual bool setNumber(std::string_view key, double v);
  virtual std::optional<double> getNumber(std::string_view key) const;

  // ---- tree ----
  Group* parent() const { return parent_; }
  // Detaches from the parent and marks the object removed: tweens and timers
  // that aim at it end without touching it.
  void removeSelf();
  bool isRemoved() const { return removed_; }
  void toFront();
  void toBack();

  // ---- transforms ----
  // Maps this object's local frame (leaf content spans 0..width, 0..height)
  // into its parent's frame.
  virtual Affine localTransform() const;
  // Local frame into content (stage) coordinates.
  Affine worldTransform() const;
  // Axis-aligned bounds in content coordinates.
  virtual Bounds contentBounds() const;
  Point localToContent(double lx, double ly) const;
  Point contentToLocal(double cx, double cy) const;
  // Visible through every ancestor (visibility and alpha).
  bool isEffectivelyVisible() const;
  double effectiveAlpha() const;

  // ---- events ----
  using TouchListener = std::function<bool(TouchEvent&)>;
  using TapListener = std::function<bool(TapEvent&)>;
  int addTouchListener(TouchListener fn);
  int addTapListener(TapListener fn);
  void removeListener(int id);
  void removeAllListeners();
  bool hasTouchListeners() const;
  bool hasTapListeners() const;
  bool dispatchTouch(TouchEvent& e);
  bool dispatchTap(TapEvent& e);

  // Renderer-owned cache slot (textures, masked composites). Opaque here.
  std::shared_ptr<void> renderCache;

  // Point inside the object's own local frame?
  virtual bool containsLocal(Point p) const;

 protected:
  // False when a hit-test mask hides the local point (true without one).
  bool passesHitMask(Point p) const;

  friend class Group;
  Group* parent_ = nullptr;
  bool removed_ = false;

 private:
  Kind kind_;
  struct Listener {
    int id;
    TouchListener touch;
    TapListener tap;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  template <class Event, class Member>
  bool dispatchTo(Event& e, Member which);
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

// Mask hit test through the mask picture; installed by the renderer.
using MaskHitTest = std::function<bool(const DisplayObject&, Point local)>;
void setMaskHitTest(MaskHitTest fn);

}  // namespace engine
