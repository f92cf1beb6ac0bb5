/*
 * Creates, upgrades and saves the user's profile record at start. beginProfileStartup loads the
 * record or starts a new one and reads the story catalogue; migrateProfile converts older entries
 * and adds missing sections; finishProfileStartup adds progress, updates the counters and saves.
 * The last stage relies on the sections from the second, because its counters are skipped when
 * their path is missing. Most steps edit the record in place and leave values that are already
 * there.
 */
#include "services/profile.hpp"

#include <initializer_list>

#include "engine/archive/tar_extract.hpp"
#include "engine/io/files.hpp"
#include "engine/io/log.hpp"
#include "services/archive_rules.hpp"
#include "services/saved_tables.hpp"
#include "services/story_record.hpp"
#include "services/table_ops.hpp"
#include "services/texts.hpp"
#include "services/zorpi_library.hpp"
#include "services/zorpi_tips.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"

namespace zorpi {

using engine::Table;

namespace {

// The member at `path` inside nested objects, or nullptr when a step is missing.
Table* memberAt(Table& t, std::initializer_list<const char*> path) {
  // The result points into the record itself, so adding members to an object on the path can leave
  // it dangling. A step through something that is not an object also gives nullptr.
  Table* cur = &t;
  for (const char* key : path) {
    if (!cur->is_object()) return nullptr;
    auto it = cur->find(key);
    if (it == cur->end()) return nullptr;
    cur = &*it;
  }
  return cur;
}

Table proposal() { return Table{{"active", 0}, {"date", 0}, {"proposed", 0}, {"lastProposalTime", 0}}; }
Table countedList() { return Table{{"totalCount", 0}, {"currentList", Table::array()}}; }
Table tutorialProgress() {
  return Table{{"stepNumber", 0}, {"currentStage", 0}, {"currentStep", 0},
               {"enabled", 1},    {"completed", 0},    {"stages", Table::array()}};
}
Table tutorialSwitches() { return Table{{"reactivate", 0}, {"neverShow", 0}}; }

// Unlocks the first `storyCount` built-in stories, or all of them when there are fewer.
Table progressWith(int level, size_t storyCount) {
  Table ids = Table::array();
  const auto& all = builtInStoryIds();
  for (size_t i = 0; i < storyCount && i < all.size(); ++i) ids.push_back(all[i]);
  return Table{{"level", level}, {"timeToNewStoryReady", 0}, {"writingNewStory", 0}, {"unlockedStories", ids}};
}

// A key that is present counts as given, even when its value is null.
void giveDefault(Table& record, const char* key, Table value) {
  if (!record.contains(key)) record[key] = std::move(value);
}

// The time of a download entry: the last numeric value it holds.
std::optional<double> lastDownloadTime(const Table& entry) {
  // The last number in the entry's order wins, not the largest: {"es-es": 200, "en-us": 100} gives
  // 100. An entry without numbers gives nothing.
  std::optional<double> t;
  if (!entry.is_object()) return t;
  for (auto& [variant, when] : entry.items())
    if (when.is_number()) t = when.get<double>();
  return t;
}

// Keeps whole seconds whole in the file.
Table number(double v) {
  // 1700000000.0 is stored as the integer 1700000000, while 1.5 stays a double.
  if (v == double(int64_t(v))) return Table(int64_t(v));
  return Table(v);
}

}  // namespace

Table defaultProfileSettings() {
  return Table{
      {"audio", {{"active", 1}, {"defaultLanguage", "none"}}},
      {"text", {{"active", 1}, {"noAudio", "normal"}, {"fontSize", 40}}},
      {"preventTouch", {{"active", 0}}},
      {"uiLang", "auto"},
      {"miniGames", {{"active", 1}}},
      {"mode", "normal"},
      {"tutorials",
       {{"welcomeTour", tutorialSwitches()}, {"profile", tutorialSwitches()}, {"parentsSchool", tutorialSwitches()}}}};
}

Table defaultScore() {
  return Table{{"level", 1}, {"points", {{"fantasy", 500}, {"magicInk", 180}}}, {"achievements", Table::object()}};
}

Table defaultSecurity() { return Table{{"lastTime", 0}}; }

// ensureSaveStorage, startRewardClock and countStart look up members by the names and nesting
// built here, "001" included. Renaming one here without changing their paths would make them
// silently do nothing.
Table defaultHistoryData(const std::vector<std::string>& welcomeStages) {
  Table stats{{"upload", {{"uploadStatus", 0}, {"lastUploadTime", 0}}},
              {"installDate", 0},
              {"playingTime", {{"aggregate", 0}, {"currentList", Table::array()}}},
              {"lastStartRewardTime", 0},
              {"playingTimes", 1},
              {"fantasySpent", 0},
              {"magicInkSpent", 0},
              {"facebookShares", Table::array()},
              {"twitterShares", Table::array()},
              {"googlePlusShares", Table::array()},
              {"emailShares", Table::array()},
              {"marketReview", 0},
              {"startedStories", countedList()},
              {"finishedStories", countedList()},
              {"spanishStories", countedList()},
              {"englishStories", countedList()},
              {"rewards", {{"totalCount", 0}, {"currentList", Table::array()}, {"magicInkStory", 0}}},
              {"specialOfferings", Table::array()}};
  Table remaining = Table::array();
  for (auto& s : welcomeStages) remaining.push_back(s);
  Table welcomeTour{
      {"stepNumber", 0},          {"currentStage", "none"},      {"currentStep", 0}, {"enabled", 1}, {"completed", 0},
      {"stages", Table::array()}, {"remainingStages", remaining}};
  Table history{{"emailSubscription", proposal()},
                {"social", {{"facebook", proposal()}, {"twitter", proposal()}, {"googlePlus", proposal()}}},
                {"stats", std::move(stats)},
                {"tutorials",
                 {{"welcomeTour", std::move(welcomeTour)},
                  {"profile", tutorialProgress()},
                  {"parentsSchool", tutorialProgress()}}}};
  return Table{{"001", std::move(history)}};
}

std::string uiLangSetting(const Table& record) {
  auto settings = record.is_object() ? record.find("settings") : record.end();
  if (!record.is_object() || settings == record.end() || !settings->is_object()) return "auto";
  auto ui = settings->find("uiLang");
  if (ui == settings->end() || !ui->is_string()) return "auto";
  const std::string value = ui->get<std::string>();
  // Only a listed variant is passed on; any other text reads as "auto", the same as a missing
  // setting.
  for (const char* variant : kLanguageVariants)
    if (value == variant) return value;
  return "auto";
}

Table defaultProgress() { return progressWith(15, builtInStoryIds().size()); }
Table firstGenerationProgress() { return progressWith(24, 24); }

Table defaultUserRecord(const std::string& zorpiId) {
  return Table{{"zorpiID", zorpiId}, {"referrals", {{"totalCount", 0}, {"magicInkCount", 0}, {"fantasyCount", 0}}}};
}

// A missing version asks for the shipped catalogue, as do the four listed ones. A version that is
// not text does not, and beginProfileStartup then returns without reading a catalogue.
bool needsShippedCatalogue(const Table& record) {
  auto v = record.find("libraryVersion");
  if (v == record.end()) return true;
  if (!v->is_string()) return false;
  const std::string& s = v->get_ref<const std::string&>();
  return s == "initial" || s == "v2001" || s == "v2002" || s == "v2003";
}

bool isFirstGenerationProfile(const Table& record) {
  // A record this version made may read "initial" too (its first unpacking
  // failed); it keeps the progress it was given.
  auto creator = record.find(kCreatedWithLibraryField);
  if (creator != record.end() && creator->is_string()) return false;
  return needsShippedCatalogue(record);
}

ProfileStart beginProfile(const std::optional<Table>& loaded) {
  ProfileStart start;
  if (!loaded || !loaded->is_object()) {
    // Marks the record as made by this version, which is what later keeps isFirstGenerationProfile
    // from replacing its progress.
    start.record[kCreatedWithLibraryField] = kShippedLibraryVersion;
    start.unpack = true;
    return start;
  }
  start.record = *loaded;
  // Has to happen while the record still holds its old libraryVersion, since that is how such a
  // profile is recognised; beginProfileStartup overwrites it after unpacking.
  if (isFirstGenerationProfile(start.record)) start.record["progress"] = firstGenerationProgress();
  start.unpack = needsShippedCatalogue(start.record);
  return start;
}

void migrateActiveStories(Table& record) {
  auto it = record.find("activeStories");
  if (it == record.end() || !it->is_object()) {
    // Only a missing section is created here; one of the wrong type is left for
    // rentalsFromDownloads to replace.
    if (it == record.end()) record["activeStories"] = Table::object();
    return;
  }
  it->erase("__orderedIndex");
  for (auto& [id, entry] : it->items()) {
    if (!entry.is_object()) continue;
    auto os = entry.find("osTime");
    const bool haveOs = os != entry.end() && os->is_number();
    if (!entry.contains("firstTime") && haveOs) entry["firstTime"] = *os;
    if (!entry.contains("status")) entry["status"] = "active";
    // Looked up after the insertions above, because adding a member to an ordered object can move
    // the others. For the same reason osTime is read again by key below instead of through `os`.
    auto expiry = entry.find("expiryTime");
    if (haveOs && expiry != entry.end() && expiry->is_number()) {
      double e = expiry->get<double>();
      // Older entries held the rental's length instead of its end.
      if (e > 10 && e < 100000) *expiry = number(e + entry["osTime"].get<double>());
    }
  }
}

// Gives each downloaded story that has no active entry a rental counted from its download time.
// Entries without a usable time are skipped, and existing rentals are not touched.
void rentalsFromDownloads(Table& record) {
  auto downloads = record.find("downloadedStories");
  if (downloads == record.end()) {
    record["downloadedStories"] = Table::object();
    return;
  }
  if (!downloads->is_object()) return;
  if (!record.contains("activeStories") || !record["activeStories"].is_object())
    record["activeStories"] = Table::object();
  Table& active = record["activeStories"];
  // Fetched again rather than through `downloads`, because adding "activeStories" above may have
  // moved the record's members. Nothing is added to the record itself from here on, so `active`
  // stays valid through the loop.
  for (auto& [id, entry] : record["downloadedStories"].items()) {
    if (!isStoryId(id)) {
      engine::logLine("profile: skipping download entry \"" + id + "\", not a four-digit story id");
      continue;
    }
    if (active.contains(id)) continue;
    auto t = lastDownloadTime(entry);
    if (!t) continue;
    // A download at 1700000000 gives a rental that ends at 1700086400. No status is set here;
    // migrateActiveStories adds "active" when the record next passes through it.
    active[id] = Table{{"expiryTime", number(*t + 86400)}, {"osTime", number(*t)}, {"firstTime", number(*t)}};
  }
}

// Works on whole sections: one that exists keeps its content, even if some of its inner fields are
// missing.
void fillMissingSections(Table& record, const std::vector<std::string>& welcomeStages) {
  giveDefault(record, "security", defaultSecurity());
  giveDefault(record, "profiles", Table::array());
  giveDefault(record, "settings", defaultProfileSettings());
  giveDefault(record, "historyData", defaultHistoryData(welcomeStages));
  giveDefault(record, "score", defaultScore());
  giveDefault(record, "objects", Table::object());
}

void ensureSaveStorage(Table& record) {
  Table* settings = memberAt(record, {"settings"});
  // The saveStorage key doubles as the mark that this step is done, so a second call does not
  // append "stage7" again. Without a settings object neither change is made.
  if (!settings || !settings->is_object() || settings->contains("saveStorage")) return;
  (*settings)["saveStorage"] = Table{{"active", 1}, {"mode", "normal"}};
  Table* remaining = memberAt(record, {"historyData", "001", "tutorials", "welcomeTour", "remainingStages"});
  if (remaining && remaining->is_array()) remaining->push_back("stage7");
}

// Does nothing when progress exists, so the progress that beginProfile gave a first-generation
// profile survives.
void fillProgress(Table& record) { giveDefault(record, "progress", defaultProgress()); }

void startRewardClock(Table& record, int64_t now) {
  Table* t = memberAt(record, {"historyData", "001", "stats", "lastStartRewardTime"});
  // Zero stands for a clock not yet started; a running one keeps its time.
  if (t && t->is_number() && t->get<double>() == 0) *t = now;
}

void setReferralPrize(Table& record, int prize) { record["referralMagicInkPrize"] = prize; }

void countStart(Table& record) {
  Table* n = memberAt(record, {"historyData", "001", "stats", "playingTimes"});
  if (n && n->is_number()) *n = number(n->get<double>() + 1);
}

std::vector<std::string> welcomeStageList(AppContext& ctx) {
  // Without loaded tips the fixed list below stands in for their stage names.
  if (ctx.state.zorpiTips) return ctx.state.zorpiTips->stageNames();
  return {"stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "stage7"};
}

// A failure is logged here and reported as false; the callers decide how to go on.
bool unpackShippedCatalogue(AppContext& ctx) {
  auto archive = ctx.files.pathFor(kShippedLibraryArchive, engine::BaseDir::Resource);
  auto target = ctx.files.dir(engine::BaseDir::Documents);
  auto result =
      unpackArchive(ctx.files, archive, target, catalogueArchiveRules(libraryFileName(kShippedLibraryVersion)));
  if (!result) engine::logLine("cannot unpack the shipped catalogue: " + result.error);
  return bool(result);
}

Table beginProfileStartup(AppContext& ctx) {
  ProfileStart start = beginProfile(loadTable(ctx, kProfilesTable));
  Table& record = start.record;
  if (start.unpack) {
    if (unpackShippedCatalogue(ctx)) {
      // The new version is written only once unpacking has succeeded, and saved at once. After a
      // failure an old version stays in place, so the next start tries again.
      record["libraryVersion"] = kShippedLibraryVersion;
      ctx.state.zorpiLibrary = getZorpiLibrary(ctx, "storiesList", kShippedLibraryVersion).value_or(nullptr);
      saveTable(ctx, record, kProfilesTable);
    } else if (!record.contains("libraryVersion")) {
      // "initial" is one of the versions needsShippedCatalogue accepts, so once this record is
      // saved the next start tries to unpack again.
      record["libraryVersion"] = "initial";
      ctx.state.zorpiLibrary = getZorpiLibrary(ctx, "storiesList", "initial").value_or(nullptr);
    }
    return record;
  }
  // The version exists at this point: a record without one would have taken the unpacking branch
  // above.
  const Table& version = record["libraryVersion"];
  if (!version.is_string()) return record;
  const std::string v = version.get<std::string>();
  if (!doesFileExist(ctx, libraryFileName(v))) {
    // A catalogue update whose archive held no catalogue file: keep the
    // version and read the shipped catalogue so that the menu has stories.
    engine::logLine("catalogue " + v + " is missing; reading the shipped catalogue instead");
    // Unpacks only when the file is not there yet. If that fails too, the read below finds no list
    // and the library becomes null.
    if (!doesFileExist(ctx, libraryFileName(kShippedLibraryVersion))) unpackShippedCatalogue(ctx);
    ctx.state.zorpiLibrary = getZorpiLibrary(ctx, "storiesList", kShippedLibraryVersion).value_or(nullptr);
    return record;
  }
  ctx.state.zorpiLibrary = getZorpiLibrary(ctx, "storiesList", v).value_or(nullptr);
  return record;
}

void migrateProfile(AppContext& ctx, Table& record) {
  // Existing entries are converted first; rentalsFromDownloads then adds the stories they do not
  // cover.
  migrateActiveStories(record);
  rentalsFromDownloads(record);
  fillMissingSections(record, welcomeStageList(ctx));
}

// Expects a record that has been through migrateProfile; without historyData the clock and the
// start count are silently skipped. The result tells whether the record was saved.
bool finishProfileStartup(AppContext& ctx, Table& record, int64_t now) {
  fillProgress(record);
  startRewardClock(record, now);
  setReferralPrize(record);
  countStart(record);
  return saveTable(ctx, record, kProfilesTable);
}

}  // namespace zorpi
