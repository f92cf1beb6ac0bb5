#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/data/json.hpp"

namespace zorpi {

struct AppContext;
class SavedTables;

// The story catalogue ("storiesList"): `storiesFiles` (story id -> base name of
// its record file, base name + ".conf") and `zorpiFlags` (variant -> flag
// picture). One stamped file per version, "zorpiLibrary-" + version, holding
// the single member "storiesList".

inline constexpr const char* kShippedLibraryVersion = "v2010";
inline constexpr const char* kAuthoringLibraryVersion = "v2011";
inline constexpr const char* kShippedLibraryArchive = "zorpiLibrary-v2010.tar";

// "zorpiLibrary-" + version.
std::string libraryFileName(const std::string& version);
// The 43 story ids of the built-in catalogue, in their order of writing.
const std::vector<std::string>& builtInStoryIds();
// The built-in storiesList.
engine::Table builtInStoriesList();

// Drops every storiesFiles entry whose id or base name is not a four-digit
// story id (a console line each), so that no name from a file builds a path.
engine::Table sanitizeStoriesList(engine::Table storiesList);

// Reads (or, with save, first writes the built-in catalogue as) the
// catalogue file of `version` and gives its member `part`; nothing when the
// file is missing or fails its stamp. With save, `saved` (when given) tells
// whether the file was written.
std::optional<engine::Table> getZorpiLibrary(const SavedTables& tables, const std::string& part,
                                             const std::string& version, bool save, bool* saved = nullptr);
std::optional<engine::Table> getZorpiLibrary(AppContext& ctx, const std::string& part, const std::string& version,
                                             bool save = false);

// The ids a catalogue lists, sorted.
std::vector<std::string> catalogueStoryIds(const engine::Table& storiesList);

}  // namespace zorpi
