#pragma once
#include "engine/display/display_object.hpp"
#include "engine/display/geometry.hpp"

namespace zorpi {

// Bounds of an object in its own frame, before its own position, scale and
// rotation: what a layout means by an object's "own width and height".
engine::Bounds ownBounds(const engine::DisplayObject& o);
double ownWidth(const engine::DisplayObject& o);
double ownHeight(const engine::DisplayObject& o);

// Is the object still part of the stage tree (not removed, every ancestor up
// to a root without parent present)?
bool isAttachedTo(const engine::DisplayObject& o, const engine::DisplayObject& root);

}  // namespace zorpi
