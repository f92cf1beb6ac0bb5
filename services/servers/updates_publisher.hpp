#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json.hpp"

namespace zorpi::servers {

// The platform names the media server publishes an updates-info file for:
// iOS, macOS, Android, Windows and Linux.
const std::vector<std::string>& publishedPlatforms();

// Writes `record` as a saved table stamped with `stampKey` into `folder`,
// once per published platform under the name the app asks for on it. Files
// already there are kept unless `replace`, so that an edited record survives
// a restart. Returns the names written; false in `ok` when a write failed.
std::vector<std::string> publishUpdatesInfo(const std::filesystem::path& folder, const engine::Table& record,
                                            std::string_view stampKey, bool replace, bool& ok);

}  // namespace zorpi::servers
