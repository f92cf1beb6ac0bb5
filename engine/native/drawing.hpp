#pragma once
#include <string>

#include "engine/display/display_object.hpp"

namespace engine {
class Runtime;
}

// Small pieces the engine's own dialogs share.
namespace engine::native_drawing {

// A rectangle over the whole visible screen that swallows every touch and tap
// beneath the dialog, dimmed to the given opacity (0: invisible but still catching).
ObjectPtr addTouchBlocker(Runtime& rt, Group& parent, double dim);

// A short notice near the bottom of the screen that fades away by itself and
// lets touches through (used for the desktop forms of sharing and notifications).
GroupPtr showNotice(Runtime& rt, const std::string& text, double showMs = 2500);

}  // namespace engine::native_drawing
