#pragma once
// Greyscale masks: white shows, black hides, and outside the picture hides too.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/display/display.hpp"

namespace engine {

struct MaskBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> level;  // 0 hides .. 255 shows, row by row

  // Bilinear sample at a point in mask pixels (0,0 is the top-left corner).
  float sample(double u, double v) const;
};
using MaskPtr = std::shared_ptr<const MaskBitmap>;

// Masks by file, loaded once and kept while used.
class MaskCache {
 public:
  MaskPtr get(const std::string& path);

 private:
  std::map<std::string, std::weak_ptr<const MaskBitmap>> byPath_;
  std::mutex lock_;
};

// Maps the mask picture's pixels into the masked object's local frame: the
// mask is centred on the object's middle (leaves) or origin (groups), moved by
// the mask offset and scaled and turned by the mask's own values.
Affine maskToLocal(const DisplayObject& o, const MaskBitmap& m);

// How much of the object shows at a local point, 0..1.
float maskCoverage(const DisplayObject& o, const MaskBitmap& m, Point local);

// Lets objects with `isHitTestMasked` take touches only where their mask shows.
void installMaskHitTest(Display& display, std::shared_ptr<MaskCache> cache);

}  // namespace engine
