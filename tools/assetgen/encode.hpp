#pragma once
// Writers for the file formats of the resource directory.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.hpp"

namespace assetgen {

enum class PngMode { Rgba, Grey };

// Each writer returns an empty string on success, else what went wrong.
std::string writePng(const std::string& path, const Canvas& c, PngMode mode = PngMode::Rgba, int zlibLevel = 6);
// JPEG has no alpha: the picture is flattened over `background`. Grey writes a one-channel file.
std::string writeJpeg(const std::string& path, const Canvas& c, int quality = 85, bool grey = false,
                      RGBA background = {1, 1, 1, 1});

// Mono samples in -1..1.
std::string writeWav(const std::string& path, const std::vector<float>& samples, int rate);
std::string writeMp3(const std::string& path, const std::vector<float>& samples, int rate, int kbps);

// Creates the parent folders of a path.
bool makeParents(const std::string& path);

}  // namespace assetgen
