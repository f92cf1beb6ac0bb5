#pragma once
// Made media kept under a hash of everything they are made from, so a run
// with the same inputs copies instead of speaking and drawing again.
#include <filesystem>
#include <string>
#include <vector>

namespace media {

// Raise when the same inputs are to give other files (a new drawing, timeline
// or encoding), so older cached files are no longer taken.
inline constexpr const char* kMediaRecipeVersion = "media-3";

// A key over the parts, in order.
std::string cacheKey(const std::vector<std::string>& parts);

// $XDG_CACHE_HOME/zorpicuentos/media, else ~/.cache/zorpicuentos/media.
std::filesystem::path defaultCacheRoot();

class MediaCache {
 public:
  explicit MediaCache(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }
  // Where the file of a key lives (whether or not it is there yet).
  std::filesystem::path file(const std::string& key, const std::string& extension) const;
  bool has(const std::string& key, const std::string& extension) const;

 private:
  std::filesystem::path root_;
};

}  // namespace media
