/*
 * Turns the JSON story records and the catalogue into the app's saved tables, as a run of its own
 * that ends the app. runAuthoringModeIfRequested() checks the switch and calls
 * writeAuthoringFiles(), which goes through writeCatalogueAndRecords() to writeStoryRecords().
 * Failures are gathered in one AuthoringResult instead of stopping the work, so a single run names
 * every record that failed, and the result decides the exit status.
 */
#include "app/authoring.hpp"

#include <algorithm>

#include "engine/device/device_info.hpp"
#include "engine/io/file_ops.hpp"
#include "engine/io/log.hpp"
#include "engine/native/alerts.hpp"
#include "services/saved_tables.hpp"
#include "services/story_record.hpp"
#include "services/table_ops.hpp"
#include "services/updates_info.hpp"
#include "services/zorpi_library.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"

#ifndef ZC_SOURCE_DIR
#define ZC_SOURCE_DIR "."
#endif

namespace zorpi {

using engine::Table;

// The id is checked before it becomes part of a path: "1234" leads to recordsDir/1234.json, while
// anything isStoryId() rejects never reaches the disk.
std::optional<Table> readRecordSource(const std::string& recordsDir, const std::string& id, std::string& error) {
  if (!isStoryId(id)) {
    error = "\"" + id + "\" is not a four-digit story id";
    return std::nullopt;
  }
  const std::string path = recordsDir + "/" + id + ".json";
  auto record = engine::readJsonFile(path, error);
  if (!record) return std::nullopt;
  if (!record->is_object()) {
    error = path + " is not a JSON object";
    return std::nullopt;
  }
  return record;
}

void writeStoryRecords(const Table& storiesList, const std::string& recordsDir, const TableSink& save,
                       const LogLine& log, AuthoringResult& result) {
  // The file name comes from the entry's value, not its key. The list must hold "storiesFiles",
  // since access to a const table cannot add it.
  for (auto& [id, base] : storiesList["storiesFiles"].items()) {
    const std::string baseName = base.is_string() ? base.get<std::string>() : "";
    std::string error;
    auto record = readRecordSource(recordsDir, baseName, error);
    if (!record) {
      log("error: " + error);
      result.errors.push_back(error);
      continue;
    }
    // Warnings are logged and kept, but the record is still saved.
    for (auto& w : pageListWarnings(*record, baseName)) {
      log(w);
      result.warnings.push_back(w);
    }
    const std::string file = baseName + ".conf";
    log("saving file: " + file);
    if (save(file, *record))
      result.written.push_back(file);
    else
      result.errors.push_back("cannot write " + file);
  }
}

AuthoringResult writeCatalogueAndRecords(const SavedTables& tables, const std::string& recordsDir,
                                         const std::string& version, const LogLine& log) {
  AuthoringResult result;
  bool saved = false;
  // When the library yields no table, the built-in list takes its place and the records are still
  // written. Whether the catalogue file itself was saved is told separately by the flag.
  Table list = getZorpiLibrary(tables, "storiesList", version, true, &saved).value_or(builtInStoriesList());
  if (saved)
    result.written.push_back(libraryFileName(version));
  else
    result.errors.push_back("cannot write " + libraryFileName(version));
  writeStoryRecords(
      list, recordsDir, [&tables](const std::string& name, const Table& t) { return tables.saveTable(t, name); }, log,
      result);
  return result;
}

AuthoringResult writeAuthoringFiles(const SavedTables& tables, const std::string& recordsDir, const LogLine& log) {
  std::vector<std::string> updatesInfo;
  loadUpdatesInfoModule(tables, true, &updatesInfo);
  AuthoringResult result = writeCatalogueAndRecords(tables, recordsDir, kAuthoringLibraryVersion, log);
  // The module reports only the names it wrote, so an expected name missing from that list counts
  // as an error.
  for (const char* name : kAuthoredUpdatesInfoFiles)
    if (std::find(updatesInfo.begin(), updatesInfo.end(), name) == updatesInfo.end())
      result.errors.push_back(std::string("cannot write ") + name);
  // These files were written first, so they go to the front to keep the list in order of writing.
  result.written.insert(result.written.begin(), updatesInfo.begin(), updatesInfo.end());
  return result;
}

std::string reportedPlatform(AppContext& ctx) {
  // The setting wins over detection, so a run can be made to report another platform.
  if (auto p = ctx.rt.settings.find(setting::kPlatformName)) return *p;
  return engine::DeviceInfo::detect(ctx.rt.settings).platformName();
}

bool authoringRequested(AppContext& ctx) {
  const std::string on = ctx.rt.settings.get(setting::kCreateFiles, "false");
  // Only "true" and "1" switch it on; "yes", which the verbose setting accepts, does not.
  return (on == "true" || on == "1") && reportedPlatform(ctx) == "Win";
}

// Returning true tells the caller to stop its start-up, as the exit has been requested: status 0
// when every file was written, otherwise 1.
bool runAuthoringModeIfRequested(AppContext& ctx) {
  if (!authoringRequested(ctx)) return false;
  ctx.state.createFiles = true;
  const std::string recordsDir = ctx.rt.settings.get(kRecordsDirSetting, ZC_SOURCE_DIR "/mediapacks");
  AuthoringResult result = writeAuthoringFiles(savedTables(ctx), recordsDir, engine::logLine);
  if (!result.ok()) engine::logLine("authoring: " + std::to_string(result.errors.size()) + " file(s) not written");
  if (ctx.alerts) ctx.alerts->show(kAuthoringAlertTitle, kAuthoringAlertText, {"OK"});
  ctx.rt.requestExit(result.ok() ? 0 : 1);
  return true;
}

}  // namespace zorpi
