/*
 * Builds a tar archive by appending a 512-byte header, then padded contents, for each added entry;
 * bytes() closes a copy, so adding can go on afterwards.
 */
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace nettest {

// A ustar archive in memory: regular files (or any other entry type) with
// their contents, for the picture archives the tests serve.
class TarBuilder {
 public:
  TarBuilder& add(const std::string& name, const std::string& data, char type = '0', const std::string& link = "") {
    char h[512];
    std::memset(h, 0, sizeof h);
    // Names are cut to 99 characters plus the terminator.
    std::snprintf(h, 100, "%s", name.c_str());
    std::snprintf(h + 100, 8, "%07o", 0644);
    std::snprintf(h + 108, 8, "%07o", 0);
    std::snprintf(h + 116, 8, "%07o", 0);
    std::snprintf(h + 124, 12, "%011lo", static_cast<unsigned long>(type == '0' ? data.size() : 0));
    std::snprintf(h + 136, 12, "%011o", 1700000000);
    // The checksum is summed with its own field filled with spaces, so this must come before the
    // sum.
    std::memset(h + 148, ' ', 8);
    h[156] = type;
    std::snprintf(h + 157, 100, "%s", link.c_str());
    std::memcpy(h + 257, "ustar", 6);
    std::memcpy(h + 263, "00", 2);
    unsigned sum = 0;
    for (unsigned char c : h) sum += c;
    std::snprintf(h + 148, 8, "%06o", sum);
    h[155] = ' ';
    out_.append(h, sizeof h);
    if (type == '0') {
      out_ += data;
      // Pads to whole blocks: 700 bytes get 324 zeros, while 512 get none.
      out_.append((512 - data.size() % 512) % 512, '\0');
    }
    return *this;
  }
  std::string bytes() const { return out_ + std::string(1024, '\0'); }

 private:
  std::string out_;
};

}  // namespace nettest
