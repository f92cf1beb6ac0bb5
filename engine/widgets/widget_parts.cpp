/*
 * Makes the optional pictures of widgets, where a width given without a height counts as no size.
 */
#include "engine/widgets/widget_parts.hpp"

namespace engine {

ObjectPtr widgetPicture(Display& d, Group* parent, const std::string& file, BaseDir dir, double w, double h) {
  if (file.empty()) return nullptr;
  if (w > 0 && h > 0) return d.newImageRect(parent, file, dir, w, h);
  return d.newImage(parent, file, dir);
}

}  // namespace engine
