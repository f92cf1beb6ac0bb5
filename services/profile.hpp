#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/json.hpp"

namespace zorpi {

struct AppContext;

// The user's lasting record, the saved table "profiles": its defaults, the
// migrations of older forms and the start-up steps that the scene "starting"
// runs at every start, in this order:
//   beginProfileStartup    load, first-generation check, shipped catalogue
//   migrateProfile         Great Book entries, rentals from downloads, defaults
//   (the scene sets interfaceLang from settings.uiLang)
//   ensureSaveStorage      storage saver and its tour stage
//   (the scene sends its user-id request)
//   finishProfileStartup   factory progress, reward clock, prize, start count, save

inline constexpr const char* kProfilesTable = "profiles";
inline constexpr int kDefaultReferralPrize = 200;

// ---- defaults ----
engine::Table defaultProfileSettings();  // without saveStorage and user
engine::Table defaultScore();
engine::Table defaultSecurity();
engine::Table defaultHistoryData(const std::vector<std::string>& welcomeStages);
engine::Table defaultProgress();                              // a new profile: level 15, the 43 built-in ids
engine::Table firstGenerationProgress();                      // level 24, the first 24 ids
engine::Table defaultUserRecord(const std::string& zorpiId);  // settings.user, referrals all 0

// Set on a record when this version creates it: the catalogue version the
// app shipped with. Such a record never counts as first generation.
inline constexpr const char* kCreatedWithLibraryField = "createdWithLibrary";

// A libraryVersion with no catalogue to read (absent, "initial", or a
// first-generation one): the shipped catalogue is unpacked.
bool needsShippedCatalogue(const engine::Table& record);
// A first-generation profile: such a libraryVersion on a record that an older
// version created (it has no createdWithLibrary).
bool isFirstGenerationProfile(const engine::Table& record);

// ---- the steps on one record (pure), in the order the start takes them ----
struct ProfileStart {
  engine::Table record = engine::Table::object();
  bool unpack = false;  // the shipped catalogue must be unpacked
};
// The loaded record, or an empty one; a first-generation one gets its old progress.
ProfileStart beginProfile(const std::optional<engine::Table>& loaded);
// Active stories of older forms brought up to date.
void migrateActiveStories(engine::Table& record);
// Downloaded stories without an active entry become rentals.
void rentalsFromDownloads(engine::Table& record);
// Missing sections get their defaults.
void fillMissingSections(engine::Table& record, const std::vector<std::string>& welcomeStages);
// The storage-saver setting, with its welcome-tour stage.
void ensureSaveStorage(engine::Table& record);
// The story factory's progress for a new profile.
void fillProgress(engine::Table& record);
// The daily award's clock, when it has never run.
void startRewardClock(engine::Table& record, int64_t now);
void setReferralPrize(engine::Table& record, int prize = kDefaultReferralPrize);
// One more start.
void countStart(engine::Table& record);

// ---- the steps with the app's files and state ----
// The record loaded, with the catalogue of its version in zorpiLibrary (the
// shipped one unpacked first when needed).
engine::Table beginProfileStartup(AppContext& ctx);
// Unpacks "zorpiLibrary-v2010.tar" from the resource directory into the
// documents directory; false when it could not.
bool unpackShippedCatalogue(AppContext& ctx);
// Active stories migrated, rentals from downloads and the missing sections,
// with the welcome tour's stage list of the tips tables.
void migrateProfile(AppContext& ctx, engine::Table& record);
// Factory progress, award clock, referral prize and start count, then the
// save; the result of the save.
bool finishProfileStartup(AppContext& ctx, engine::Table& record, int64_t now);

// The language setting (settings.uiLang): a language variant, or "auto" for
// the device's language. Anything else (missing, a misspelt or retired value)
// acts as "auto".
std::string uiLangSetting(const engine::Table& record);

// The welcome tour's stage names ("stage1" to "stage7"), from the tips tables.
std::vector<std::string> welcomeStageList(AppContext& ctx);

}  // namespace zorpi
