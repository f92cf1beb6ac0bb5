#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace zorpi {

struct AppContext;

// The start-up screen's own state: what "starting" keeps to itself while it
// works, held by the screen for the whole run so that the state dump shows how
// the start went. Each visit of "starting" begins it afresh. The app-wide
// values of the start (delayStart, the splash, the icon) stay in GlobalState.
struct StartupState {
  // An open start task; the gate waits until none is left.
  enum class Task { UpdatesCheck, UserRegistration };
  // How far the updates check has come, and which case of the record it took.
  enum class Updates {
    NotAsked,         // "starting" has not been created yet
    Offline,          // no check without a connection
    Downloading,      // the updates-info file is on its way
    NoRecord,         // no usable file: the start goes on without it
    ForcedUpgrade,    // a forced upgrade was announced: the app stays here
    OptionalUpgrade,  // an optional upgrade was shown
    Promotion,        // the promotion picture
    StartMessage,     // the start message
    CatalogueUpdate,  // a newer catalogue archive
    UpToDate,         // none of these
  };

  int64_t createdSecond = 0;       // wall-clock second at which "starting" was created
  std::vector<Task> pendingTasks;  // a task that begins appends one entry, one that ends removes the last
  bool forcedUpgradeAnnounced = false;
  Updates updates = Updates::NotAsked;
  bool gateOpened = false;  // the change to the scene after the start was asked for
};

// Names for the dump ("updates check", "forcedUpgrade"...).
const char* taskName(StartupState::Task task);
const char* updatesName(StartupState::Updates updates);
nlohmann::ordered_json toJson(const StartupState& state);

// The start-up screen: "startingSplash" and "starting", the values their
// module sets when it loads, the development log, and the screen's section
// "startup" of the state dump.
void registerStartupScenes(AppContext& ctx);

}  // namespace zorpi
