#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct TarLimits {
  std::uint64_t maxTotalBytes = 1ull << 30;  // sum of the file sizes
  std::size_t maxEntries = 20000;
};

struct TarResult {
  bool ok = false;
  std::string error;               // why the archive was refused
  std::vector<std::string> files;  // regular files, relative to the target, in archive order
  std::uint64_t bytes = 0;
  explicit operator bool() const { return ok; }
};

// Called for each extracted file with its final path, once all are in place.
using TarFileHook = std::function<void(const std::filesystem::path& file)>;

// Extracts a tar (ustar, pax or GNU) archive into `target`, creating it and
// any parent directories that entries need. Only regular files and
// directories are accepted: an entry with an absolute path, a ".." part, a
// backslash, a link of either kind, a device, a fifo, or sparse data refuses
// the whole archive, and so do the limits. Entries are first extracted into a
// staging directory beside the target and moved into it only when every
// entry has passed, so a refused archive leaves the target as it was. Files
// already in the target are replaced; others are kept.
TarResult extractTar(const std::filesystem::path& archive, const std::filesystem::path& target,
                     const TarFileHook& onFile = {}, const TarLimits& limits = {});

}  // namespace engine
