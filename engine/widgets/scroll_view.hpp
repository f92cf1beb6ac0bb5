#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"

namespace engine {

class Runtime;

struct ScrollViewOptions {
  double left = 0, top = 0, width = 0, height = 0;
  std::optional<Color> backgroundColor;  // none: a transparent view that still takes drags
  bool horizontalScrollDisabled = false, verticalScrollDisabled = false;
  // Every touch the view handles, with its phase.
  std::function<void(TouchEvent&)> listener;
};

// A view of a content group larger than itself: a finger dragged on the view
// (or handed over by a child with takeFocus) moves the content, held within
// its edges. Content is placed from the view's top-left corner.
class ScrollView : public Group {
 public:
  static std::shared_ptr<ScrollView> create(Runtime& rt, Group* parent, ScrollViewOptions opts);

  // Puts an object into the scrolled content.
  void insertContent(const ObjectPtr& o);
  Group& content() { return *content_; }
  // A child that sees a touch turn into a scroll hands it over with this.
  void takeFocus(const TouchEvent& e);
  // Moves the content so that (x, y) of it sits at the view's corner, within the edges.
  void scrollToPosition(double x, double y);
  Point contentPosition() const { return {-content_->x, -content_->y}; }
  double viewWidth() const { return opts_.width; }
  double viewHeight() const { return opts_.height; }

 private:
  explicit ScrollView(Runtime& rt) : rt_(rt) {}
  bool onTouch(TouchEvent& e);
  void moveContentTo(double cx, double cy);

  Runtime& rt_;
  ScrollViewOptions opts_;
  GroupPtr content_;
  ObjectPtr background_;
  bool dragging_ = false;
  double grabX_ = 0, grabY_ = 0, startX_ = 0, startY_ = 0;
};

}  // namespace engine
