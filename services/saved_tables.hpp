#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/base_dir.hpp"
#include "engine/data/json.hpp"

namespace engine {
class Files;
}

namespace zorpi {

struct AppContext;
struct GlobalState;

// ---- The stamped file form ("savedTable") ----
// One JSON object {"value": <the table as JSON text>, "stamp": <HMAC-SHA256 of
// that text under the stamp key, lower-case hex>}. Shared by the app and the
// stamping tool.

std::string stampOf(std::string_view stampKey, std::string_view valueText);
// The whole file for `table`.
std::string encodeSavedTable(const engine::Table& table, std::string_view stampKey);

enum class StampCheck {
  Ok,
  NotAnEnvelope,  // not a JSON object with the texts "value" and "stamp"
  WrongStamp,     // the stamp is not exactly the HMAC of the value text
  BadValue,       // well stamped, but the value text is not JSON
};
struct OpenedTable {
  StampCheck check = StampCheck::NotAnEnvelope;
  engine::Table table;  // the decoded value when check is Ok
};
// Checks the stamp over the exact bytes of the stored value text.
OpenedTable decodeSavedTable(std::string_view fileBytes, std::string_view stampKey);
const char* describe(StampCheck c);

// ---- Saved tables in the documents directory ----
// Once a wrong stamp has been met (GlobalState::tamperDetected), nothing is
// saved any more in this run, so that defaults built after a rejected file
// can never replace it.
class SavedTables {
 public:
  using WrongStampReaction = std::function<void(const std::string& name)>;
  SavedTables(const engine::Files& files, std::string stampKey, GlobalState& state, WrongStampReaction onWrongStamp)
      : files_(files), stampKey_(std::move(stampKey)), state_(state), onWrongStamp_(std::move(onWrongStamp)) {}

  // Replaces the file `name` atomically; false when anything failed, when
  // the name would leave the documents directory, or in the tamper state.
  bool saveTable(const engine::Table& table, const std::string& name) const;
  // The table, or nothing when the file is missing (silently) or fails its
  // check (after the wrong-stamp reaction).
  std::optional<engine::Table> loadTable(const std::string& name) const;
  // The second half of loadTable, for a caller that has opened the file
  // itself: the table when its check passed, else the wrong-stamp reaction.
  std::optional<engine::Table> accept(const std::string& name, OpenedTable opened) const;
  // True when `name` in `dir` is a file that can be opened for reading.
  bool doesFileExist(const std::string& name, engine::BaseDir dir = engine::BaseDir::Documents) const;

 private:
  const engine::Files& files_;
  std::string stampKey_;
  GlobalState& state_;
  WrongStampReaction onWrongStamp_;
};

// ---- The app's saved tables: its files, key, state and tamper reaction ----
SavedTables savedTables(AppContext& ctx);
bool saveTable(AppContext& ctx, const engine::Table& table, const std::string& name);
std::optional<engine::Table> loadTable(AppContext& ctx, const std::string& name);
bool doesFileExist(AppContext& ctx, const std::string& name, engine::BaseDir dir = engine::BaseDir::Documents);

// The reaction to a wrong stamp: a console line, every later run-time error
// swallowed, saves refused, and the Spanish alert whose "OK" ends the app.
void reactToWrongStamp(AppContext& ctx, const std::string& name);
inline constexpr const char* kTamperAlertTitle = "Modificación no autorizada";
inline constexpr const char* kTamperAlertText =
    "Los ficheros de la aplicación han sido modificados sin autorización. No es posible continuar.";

}  // namespace zorpi
