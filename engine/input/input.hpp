#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"

namespace engine {

class ErrorHook;

// Touch, tap and key dispatch over the display tree: front-to-back hit testing
// until a listener handles the event, touch focus per touch id, tap counting.
class Input {
 public:
  Input(Group& root, ErrorHook& errors) : root_(root), errors_(errors) {}

  // Raw touch in content coordinates; xStart/yStart and time are filled here.
  void touch(const std::string& phase, double x, double y, long id, double timeMs);
  void key(const std::string& phase, const std::string& keyName);

  // Touch focus: every later event of that touch goes to obj alone.
  void setFocus(DisplayObject* obj, long touchId = 0);
  DisplayObject* focus(long touchId = 0) const;
  void clearAllFocus() { focus_.clear(); }

  // Runtime-wide listeners, asked after the display tree.
  using TouchFn = std::function<bool(TouchEvent&)>;
  using KeyFn = std::function<bool(KeyEvent&)>;
  int addGlobalTouchListener(TouchFn fn);
  int addKeyListener(KeyFn fn);
  void removeGlobalListener(int id);

  // While blocked (scene transitions) touches reach nothing.
  void setBlocked(bool b) { blocked_ = b; }
  bool blocked() const { return blocked_; }

  // Objects under a content point, front to back; a group follows its children.
  std::vector<DisplayObject*> hitTest(double x, double y) const;

  // Movement beyond this many units turns a touch into a drag, not a tap.
  static constexpr double kTapSlop = 10;
  static constexpr double kMultiTapMs = 350;

 private:
  void collectHits(DisplayObject& o, Point p, std::vector<DisplayObject*>& out, bool& any) const;
  bool deliverTouch(TouchEvent& e);
  void deliverTap(double x, double y, double timeMs);

  Group& root_;
  ErrorHook& errors_;
  bool blocked_ = false;
  struct Active {
    double xStart, yStart, startMs;
    bool moved = false;
  };
  std::map<long, Active> active_;
  std::map<long, std::weak_ptr<DisplayObject>> focus_;
  struct Global {
    int id;
    TouchFn touch;
    KeyFn key;
  };
  std::vector<Global> globals_;
  int nextId_ = 1;
  double lastTapMs_ = -1e9, lastTapX_ = 0, lastTapY_ = 0;
  int tapCount_ = 0;
};

}  // namespace engine
