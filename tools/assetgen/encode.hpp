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

// How an MP3 is encoded. Constant bit rate without a tag suits short sounds;
// narration is encoded at a variable bit rate with the LAME tag, whose
// encoder delay and padding let the decoder put every sample back where it
// was (without it, decoded speech starts about 50 ms late).
struct Mp3Encoding {
  int kbps = 0;        // constant bit rate, no tag, when above 0
  int vbrQuality = 9;  // otherwise tagged VBR at this quality (0 best .. 9 smallest)
  static Mp3Encoding constant(int kbps) { return {kbps, 0}; }
  static Mp3Encoding taggedVbr(int quality = 9) { return {0, quality}; }
};
std::string writeMp3(const std::string& path, const std::vector<float>& samples, int rate, Mp3Encoding encoding);
// The MP3 encoder's version, for whoever keeps encoded files by their inputs.
std::string mp3EncoderVersion();

// Creates the parent folders of a path.
bool makeParents(const std::string& path);

}  // namespace assetgen
