#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/io_result.hpp"

namespace engine {

// One member of an archive to write: a regular file with its bytes, or a
// directory (its path ending in "/" by convention, no data).
struct TarMember {
  std::string path;
  std::string data;
  bool directory = false;
};

// Writes a ustar archive holding `members` in the given order. Every member
// carries the same fixed time, owner 0 and mode 0644 (0755 for directories),
// so the same members always give the same bytes. The archive is written
// beside the target as target + ".partial" and renamed over it at the end:
// a failure leaves no half-written archive under the target's name.
[[nodiscard]] IoResult writeTar(const std::filesystem::path& target, const std::vector<TarMember>& members);

}  // namespace engine
