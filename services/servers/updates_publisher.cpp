/*
 * Writes one record under several file names, one for each platform in a fixed list. The record is
 * encoded once before the loop, so the files written by one call have the same content.
 */
#include "services/servers/updates_publisher.hpp"

#include "engine/io/file_ops.hpp"
#include "services/saved_tables.hpp"
#include "services/updates_info.hpp"

namespace zorpi::servers {

const std::vector<std::string>& publishedPlatforms() {
  static const std::vector<std::string> platforms{"iPhone OS", "Mac OS X", "Android", "Win", "Linux"};
  return platforms;
}

std::vector<std::string> publishUpdatesInfo(const std::filesystem::path& folder, const engine::Table& record,
                                            std::string_view stampKey, bool replace, bool& ok) {
  ok = true;
  std::vector<std::string> written;
  const std::string file = encodeSavedTable(record, stampKey);
  for (const auto& platform : publishedPlatforms()) {
    std::string name = updatesInfoFileName(platform);
    std::error_code ec;
    // A file that is kept does not clear ok, so an empty result with ok true means they were all
    // there already.
    if (!replace && std::filesystem::exists(folder / name, ec)) continue;
    if (!engine::writeFileAtomic(folder / name, file)) {
      ok = false;
      continue;
    }
    written.push_back(name);
  }
  return written;
}

}  // namespace zorpi::servers
