#pragma once
// Every kind of node of the display tree: the base and one header per kind.
#include "engine/display/display_object_base.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image_object.hpp"
#include "engine/display/line_object.hpp"
#include "engine/display/shape_object.hpp"
#include "engine/display/sprite.hpp"
#include "engine/display/text_object.hpp"
