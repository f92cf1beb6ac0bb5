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

// What one kind of archive may hold, checked before anything of it lands.
struct TarEntryRules {
  // Why an entry may not be in the archive (its path in normal form, relative
  // to the target, without a trailing slash); empty when it may.
  std::function<std::string(const std::filesystem::path& entry, bool isDirectory)> refuse;
  // Files the archive must hold, relative to the target.
  std::vector<std::string> required;
};

struct TarOptions {
  TarFileHook onFile;
  TarLimits limits;
  TarEntryRules rules;
  // Asked before each move of the merge into the target, numbered from 1; a
  // text makes that move fail with it (tests use it to fail part-way).
  std::function<std::string(int move)> failMove;
};

// Extracts a tar (ustar, pax or GNU) archive into `target`, creating it and
// any parent directories that entries need. Only regular files and
// directories are accepted: an entry with an absolute path, a ".." part, a
// backslash, a link of either kind, a device, a fifo, or sparse data refuses
// the whole archive, and so do the limits and the rules. Entries are first
// extracted into a staging directory (inside the target when it exists,
// beside it otherwise) and moved into the target only when every entry has
// passed. Files already in the target are replaced, others kept; the merge is
// all or nothing: a move that fails puts back every file replaced and removes
// every one added, so a refused archive leaves the target as it was. Each
// file is replaced by a rename, so a process killed part-way leaves every
// file whole, old or new, and a hidden ".NAME.staging-XXXXXX" folder that
// sweepLeftovers removes.
TarResult extractTar(const std::filesystem::path& archive, const std::filesystem::path& target,
                     const TarFileHook& onFile = {}, const TarLimits& limits = {});
TarResult extractTar(const std::filesystem::path& archive, const std::filesystem::path& target,
                     const TarOptions& options);

}  // namespace engine
