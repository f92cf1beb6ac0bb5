#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/json.hpp"

namespace zorpi {

struct AppContext;
class SavedTables;

// The authoring mode: writes the app's data files as stamped saved tables
// into the documents directory (the three updates-info files, the catalogue
// file of version "v2011" and every listed story's ".conf" record), then
// shows "Guardando Ficheros" and ends the app. A developer switch: the
// setting createFiles on a platform reported as "Win".

inline constexpr const char* kAuthoringAlertTitle = "Guardando Ficheros";
inline constexpr const char* kAuthoringAlertText =
    "los ficheros de configuración deberían haberse creado con éxito. Sal de la applicación y modifica el valor de "
    "createFiles en main";
// Where the story records' JSON files lie (setting "recordsDir").
inline constexpr const char* kRecordsDirSetting = "recordsDir";

// Reads the record of a story from the records folder (id + ".json").
std::optional<engine::Table> readRecordSource(const std::string& recordsDir, const std::string& id, std::string& error);

struct AuthoringResult {
  std::vector<std::string> written;   // file names, in order of writing
  std::vector<std::string> warnings;  // page-list warnings
  std::vector<std::string> errors;    // records that could not be read or written
  bool ok() const { return errors.empty(); }
};

// Where records go: the saved-table writer, or an archive being built.
using TableSink = std::function<bool(const std::string& name, const engine::Table& table)>;
using LogLine = std::function<void(const std::string&)>;

// Writes the record of every story that `storiesList` lists as base name +
// ".conf", logging the page-list warnings and "saving file: " lines.
void writeStoryRecords(const engine::Table& storiesList, const std::string& recordsDir, const TableSink& save,
                       const LogLine& log, AuthoringResult& result);

// Writes the catalogue file of `version` and the record of every story it
// lists; every console line goes to `log`.
AuthoringResult writeCatalogueAndRecords(const SavedTables& tables, const std::string& recordsDir,
                                         const std::string& version, const LogLine& log);

// The whole authoring run's files: updates-info, catalogue "v2011", records.
AuthoringResult writeAuthoringFiles(const SavedTables& tables, const std::string& recordsDir, const LogLine& log);

// The platform name the app reports (setting "platformName", else the device's).
std::string reportedPlatform(AppContext& ctx);
// createFiles is on and the platform is "Win".
bool authoringRequested(AppContext& ctx);
// Runs the authoring mode: files, alert, exit. True when it ran.
bool runAuthoringModeIfRequested(AppContext& ctx);

}  // namespace zorpi
