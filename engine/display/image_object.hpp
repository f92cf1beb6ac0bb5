#pragma once
#include <string>

#include "engine/display/display_object_base.hpp"

namespace engine {

class ImageObject : public DisplayObject {
 public:
  ImageObject() : DisplayObject(Kind::Image) {}
  std::string file;
  std::string path;  // resolved full path
  BaseDir dir = BaseDir::Resource;
  int pixelWidth = 0, pixelHeight = 0;  // of the file
};

}  // namespace engine
