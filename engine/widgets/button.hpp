#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/display/display_object.hpp"

namespace engine {

class Runtime;
class WidgetButton;

struct ButtonEvent {
  // "began", "moved", "ended" (released on the button) or "cancelled"
  // (released off it, or the touch was cancelled).
  std::string phase;
  WidgetButton* target = nullptr;
  std::string id;
  double x = 0, y = 0;
};

struct ButtonOptions {
  std::string id;
  std::string defaultFile, overFile;  // the pressed picture is optional
  BaseDir dir = BaseDir::Resource;
  double width = 0, height = 0;  // 0: the picture's own size
  double x = 0, y = 0;
  std::string label, font;
  double fontSize = 20;
  Color labelColor{0, 0, 0, 1}, labelOverColor{0, 0, 0, 1};
  // The press animation of the button convention (shrink on press, grow back after release).
  bool animate = true;
  // Every phase as it comes; return value ignored, the button always takes the touch.
  std::function<void(ButtonEvent&)> onEvent;
  // The action: runs actionDelayMs after a release on the button.
  std::function<void(ButtonEvent&)> onRelease;
  double actionDelayMs = 400;
};

// A picture button drawn by the engine: shows the pressed picture while the
// finger is on it, keeps the touch's focus from press to release, and runs its
// action 400 ms after a release on it (the widget buttons' share of the button
// convention). It is a group: place and insert it like any other object.
class WidgetButton : public Group {
 public:
  static std::shared_ptr<WidgetButton> create(Runtime& rt, Group* parent, ButtonOptions opts);

  const std::string& id() const { return opts_.id; }
  bool isPressed() const { return pressed_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  void setLabel(const std::string& text);
  std::string label() const;

 private:
  explicit WidgetButton(Runtime& rt) : rt_(rt) {}
  bool onTouch(TouchEvent& e);
  void showPressed(bool on);
  bool inside(double x, double y) const;

  Runtime& rt_;
  ButtonOptions opts_;
  ObjectPtr hitArea_, defaultView_, overView_;
  std::shared_ptr<TextObject> labelText_;
  bool pressed_ = false, tracking_ = false, enabled_ = true;
};

}  // namespace engine
