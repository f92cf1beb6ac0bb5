#pragma once
#include <string>

namespace engine {

// Reads the pixel size of a PNG or JPEG file from its header.
bool readImageSize(const std::string& path, int& width, int& height);

}  // namespace engine
