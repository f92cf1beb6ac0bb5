#pragma once
#include <memory>
#include <string>

#include "engine/display/display.hpp"

namespace engine {

// A widget's optional picture: none without a file, drawn at w × h when both
// are given, else at its own pixel size.
ObjectPtr widgetPicture(Display& d, Group* parent, const std::string& file, BaseDir dir, double w, double h);

// A touch listener that hands touches to `widget`'s handler while the widget
// lives; the listener holds it weakly, so it never keeps a removed widget alive.
template <class W>
DisplayObject::TouchListener forwardTouches(const std::shared_ptr<W>& widget, bool (W::*handler)(TouchEvent&)) {
  std::weak_ptr<W> weak = widget;
  return [weak, handler](TouchEvent& e) {
    auto self = weak.lock();
    return self ? (self.get()->*handler)(e) : false;
  };
}

}  // namespace engine
