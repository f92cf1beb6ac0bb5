/*
 * Builds, saves and reads the story catalogue, a table that maps story ids to record names and
 * language variants to flag pictures. With save set, getZorpiLibrary writes the built-in catalogue
 * and answers from memory without reading the file back. Without it, the file is read through
 * SavedTables and its storiesList is filtered by sanitizeStoriesList before a caller sees it. The
 * AppContext overload only finds the tables and forwards to the other one.
 */
#include "services/zorpi_library.hpp"

#include <algorithm>

#include "engine/io/log.hpp"
#include "services/saved_tables.hpp"
#include "services/table_ops.hpp"

namespace zorpi {

std::string libraryFileName(const std::string& version) { return "zorpiLibrary-" + version; }

const std::vector<std::string>& builtInStoryIds() {
  static const std::vector<std::string> ids{"0022", "0032", "0035", "0043", "0054", "0069", "0075", "0098", "0141",
                                            "0171", "0175", "0192", "0199", "0202", "0216", "0222", "0224", "0239",
                                            "0251", "0252", "0333", "0357", "0360", "0410", "0480", "0015", "0021",
                                            "0340", "0342", "0244", "0189", "0087", "0458", "0316", "0509", "0036",
                                            "0080", "0235", "0107", "0200", "0219", "0354", "0420"};
  return ids;
}

engine::Table builtInStoriesList() {
  engine::Table files = engine::Table::object();
  // Every built-in id is also its own record name ("0022" maps to "0022"); a catalogue read from a
  // file may pair an id with another name.
  for (auto& id : builtInStoryIds()) files[id] = id;
  engine::Table flags{
      {"es-es", "es.png"}, {"es-lat", "es-lat.png"}, {"en-us", "us.png"}, {"en-us-b", "us.png"}, {"en-uk", "uk.png"}};
  return engine::Table{{"storiesFiles", std::move(files)}, {"zorpiFlags", std::move(flags)}};
}

// A list that is not an object, or that has no storiesFiles object, comes back unchanged.
// Otherwise only storiesFiles is replaced; members such as zorpiFlags stay as they were.
engine::Table sanitizeStoriesList(engine::Table list) {
  if (!list.is_object()) return list;
  auto files = list.find("storiesFiles");
  if (files == list.end() || !files->is_object()) return list;
  // Accepted entries are gathered in a new table, so nothing is erased from the one the loop is
  // walking.
  engine::Table kept = engine::Table::object();
  for (auto& [id, base] : files->items()) {
    // The id names the story's folder, so it must be four digits; the base
    // name only names its record file, which may be any plain word.
    if (!isStoryId(id))
      engine::logLine("catalogue: skipping entry \"" + id + "\", not a four-digit story id");
    else if (!base.is_string() || !isPlainWord(base.get<std::string>()))
      engine::logLine("catalogue: skipping entry \"" + id + "\", its record name is not a plain name");
    else
      kept[id] = base;
  }
  *files = std::move(kept);
  return list;
}

std::optional<engine::Table> getZorpiLibrary(const SavedTables& tables, const std::string& part,
                                             const std::string& version, bool save, bool* saved) {
  const std::string name = libraryFileName(version);
  if (save) {
    engine::Table list = builtInStoriesList();
    const bool ok = tables.saveTable(engine::Table{{"storiesList", list}}, name);
    if (saved) *saved = ok;
    // The list is returned even when the write failed; only `saved` tells the difference. Any
    // other part gives nothing, although the file has been written by then.
    if (part == "storiesList") return list;
    return std::nullopt;
  }
  auto file = tables.loadTable(name);
  if (!file || !file->is_object()) return std::nullopt;
  auto member = file->find(part);
  if (member == file->end()) return std::nullopt;
  if (part == "storiesList") return sanitizeStoriesList(*member);
  return *member;
}

std::optional<engine::Table> getZorpiLibrary(AppContext& ctx, const std::string& part, const std::string& version,
                                             bool save) {
  return getZorpiLibrary(savedTables(ctx), part, version, save);
}

std::vector<std::string> catalogueStoryIds(const engine::Table& list) {
  std::vector<std::string> ids;
  if (list.is_object() && list.contains("storiesFiles") && list["storiesFiles"].is_object())
    for (auto& [id, base] : list["storiesFiles"].items()) ids.push_back(id);
  // The order is that of text, which for zero-padded four-digit ids is also numeric: "0015" comes
  // before "0022", unlike in builtInStoryIds.
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace zorpi
