/*
 * Reads the first 24 bytes, which in a PNG reach to the end of the width and height, and takes the
 * size from there when the signature matches. Otherwise it hops from one JPEG segment to the next
 * until one holds the frame size.
 */
#include "engine/display/image_info.hpp"

#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {

namespace {
uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
}  // namespace

bool readImageSize(const std::string& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  unsigned char head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::equal(png, png + 8, head)) {
    width = static_cast<int>(be32(head + 16));
    height = static_cast<int>(be32(head + 20));
    return width > 0 && height > 0;
  }
  if (head[0] != 0xFF || head[1] != 0xD8) return false;
  // Walk JPEG markers to the first start-of-frame.
  in.seekg(2);
  unsigned char m[9];
  while (in.read(reinterpret_cast<char*>(m), 4)) {
    if (m[0] != 0xFF) return false;
    unsigned char marker = m[1];
    uint16_t len = be16(m + 2);
    // C4, C8 and CC fall inside the start-of-frame range but carry no frame size, so they are
    // skipped like other segments.
    bool sof = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (!in.read(reinterpret_cast<char*>(m), 5)) return false;
      height = be16(m + 1);
      width = be16(m + 3);
      return width > 0 && height > 0;
    }
    if (len < 2) return false;
    // The length counts its own two bytes, already read: a length of 16 leaves 14 to skip.
    in.seekg(len - 2, std::ios::cur);
  }
  return false;
}

}  // namespace engine
