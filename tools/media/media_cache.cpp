/*
 * Cached media are found by content: cacheKey hashes whatever went into a file, MediaCache turns
 * that key into a path, and has looks for a regular file there. Nothing here creates a folder or
 * writes a file.
 */
#include "tools/media/media_cache.hpp"

#include <cstdlib>

#include "engine/data/crypto.hpp"

namespace media {

std::string cacheKey(const std::vector<std::string>& parts) {
  std::string all;
  for (const auto& p : parts) {
    all += std::to_string(p.size());  // lengths keep "ab"+"c" apart from "a"+"bc"
    all += ':';
    all += p;
  }
  return engine::sha1Hex(all);
}

std::filesystem::path defaultCacheRoot() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "zorpicuentos" / "media";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".cache" / "zorpicuentos" / "media";
}

std::filesystem::path MediaCache::file(const std::string& key, const std::string& extension) const {
  // Key "ab12" with ".mp3" gives root/ab/ab12.mp3, which spreads the files over subfolders.
  return root_ / key.substr(0, 2) / (key + extension);
}

bool MediaCache::has(const std::string& key, const std::string& extension) const {
  std::error_code ec;
  // With an error code, a failed lookup counts as a miss instead of throwing.
  return std::filesystem::is_regular_file(file(key, extension), ec);
}

}  // namespace media
