#pragma once
// Writing pixels to PNG and JPEG files.
#include <cstdint>
#include <string>

namespace engine {

// 8-bit pixels, rows top to bottom: 1 channel (grey), 3 (RGB) or 4 (RGBA, straight alpha).
struct PixelView {
  const uint8_t* data = nullptr;
  int width = 0, height = 0;
  int channels = 4;
  size_t stride = 0;  // bytes per row; 0 = width * channels
  size_t rowBytes() const { return stride ? stride : size_t(width) * channels; }
};

// Each returns an empty string on success, else what went wrong. The file
// appears whole or not at all (written beside it, then renamed).
// zlibLevel 1 is fast (screenshots); 6 is the usual trade-off.
std::string writePngFile(const std::string& path, const PixelView& px, int zlibLevel = 1);
// RGBA input is flattened over `background` (0xRRGGBB); 1 channel writes a grey JPEG.
std::string writeJpegFile(const std::string& path, const PixelView& px, int quality = 90,
                          uint32_t background = 0x000000);
// Chooses the format from the extension (".png", ".jpg" or ".jpeg").
std::string writeImageFile(const std::string& path, const PixelView& px, int jpegQuality = 90,
                           uint32_t background = 0x000000);

}  // namespace engine
