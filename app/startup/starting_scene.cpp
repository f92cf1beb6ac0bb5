/*
 * Runs the start-up behind the splash: it checks for updates, loads and completes the profile,
 * obtains a user id, and then opens the start gate to the main menu or a scene asked for by a
 * script. The network work is asynchronous, and each piece that must hold the start is entered as
 * a pending task. A frame listener tests the gate until no task is left, the delay flag is down
 * and the minimum time has passed. The branches of the updates check therefore have to end it
 * exactly once, apart from those that mean to keep the app here.
 */
#include "app/startup/starting_scene.hpp"

#include <filesystem>

#include "engine/archive/tar_extract.hpp"
#include "engine/io/files.hpp"
#include "engine/io/log.hpp"
#include "services/archive_rules.hpp"
#include "services/network.hpp"
#include "services/network_timeouts.hpp"
#include "services/profile.hpp"
#include "services/saved_tables.hpp"
#include "services/texts.hpp"
#include "services/ui_platform.hpp"
#include "services/updates_info.hpp"
#include "services/web_protocol.hpp"
#include "services/zorpi_library.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/platform_services.hpp"
#include "state/settings.hpp"
#include "ui/ui_services.hpp"

namespace zorpi {

using engine::Table;

namespace {

// Switches of the updates-info record are 0 or 1, as numbers or numerals.
bool isOn(const Table& v) {
  // On are 1, 1.0, "1" and true; 2, "true", null and everything else count as off.
  if (v.is_number()) return v.get<double>() == 1;
  if (v.is_string()) return v.get<std::string>() == "1";
  if (v.is_boolean()) return v.get<bool>();
  return false;
}

// Brings ids to one form for comparing, so that the number 12 and the text "12" are equal. A value
// that is neither text nor number becomes empty.
std::string textOf(const Table& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) return v.dump();
  return "";
}

// A per-language member (promoUrl, messageText): the entry of the interface
// language, or a plain text that serves every language.
std::optional<std::string> perLanguage(const Table& info, const char* key, const std::string& lang) {
  // A table without a usable entry for this language gives nothing; there is no falling back to
  // another language. Empty texts count as absent.
  if (!info.contains(key)) return std::nullopt;
  const Table& v = info[key];
  if (v.is_object()) {
    if (v.contains(lang) && v[lang].is_string() && !v[lang].get<std::string>().empty())
      return v[lang].get<std::string>();
    return std::nullopt;
  }
  if (v.is_string() && !v.get<std::string>().empty()) return v.get<std::string>();
  return std::nullopt;
}

// A missing or malformed list counts as 0 stories, so any filled list is larger than it.
size_t storyCount(const std::optional<Table>& storiesList) {
  if (!storiesList || !storiesList->is_object() || !storiesList->contains("storiesFiles")) return 0;
  const Table& files = (*storiesList)["storiesFiles"];
  return files.is_object() || files.is_array() ? files.size() : 0;
}

}  // namespace

// Takes off the last entry, whichever task has ended. That is enough because the gate only asks
// whether the list is empty: with two tasks pending, the first to end leaves one entry.
void StartingScene::endTask() {
  if (!state_.pendingTasks.empty()) state_.pendingTasks.pop_back();
}

// Lets go of both things the check holds the gate with. A second call for the same check could
// take off the registration's entry and open the gate too early.
void StartingScene::endUpdatesCheck() {
  ctx_.state.delayStart = false;
  endTask();
}

void StartingScene::create(engine::SceneEvent&) {
  GlobalState& s = ctx_.state;
  state_ = StartupState{};
  // The creation second first: the gate counts from it.
  state_.createdSecond = ctx_.rt.clock.wallWhole();
  // Must come before the check starts: when offline, the check clears this flag at once, and
  // setting it afterwards would hold the start for good.
  s.delayStart = true;
  startUpdatesCheck();
  // The profile is loaded, with the catalogue, then migrated and completed.
  profile_ = beginProfileStartup(ctx_);
  migrateProfile(ctx_, profile_);
  // The interface language follows the language setting.
  std::string uiLang = "auto";
  // Without a readable setting the language stays "auto", which asks the device. If findLanguage
  // has no answer in either case, the present interface language is kept.
  if (profile_.contains("settings") && profile_["settings"].is_object() && profile_["settings"].contains("uiLang") &&
      profile_["settings"]["uiLang"].is_string())
    uiLang = profile_["settings"]["uiLang"].get<std::string>();
  if (uiLang == "auto")
    s.interfaceLang = findLanguage(ctx_).value_or(s.interfaceLang);
  else
    s.interfaceLang = findLanguage(ctx_, uiLang).value_or(s.interfaceLang);
  // The storage-saver setting, then the user id, then the rest of the
  // profile's start (factory progress, award clock, referral prize, start
  // count) and its save.
  ensureSaveStorage(profile_);
  // Reads the user record from the profile, so it has to follow the loading and migration above.
  startUserIdRequest();
  finishProfileStartup(ctx_, profile_, ctx_.rt.clock.wallWhole());
}

void StartingScene::enter(engine::SceneEvent&) {
  scope().onFrame([this](const engine::FrameEvent&) { gateFrame(); });
}

void StartingScene::gateFrame() {
  GlobalState& s = ctx_.state;
  // Once the gate is open, the frames that still arrive during the cross-fade must not ask for the
  // scene again.
  if (state_.forcedUpgradeAnnounced || state_.gateOpened) return;
  if (s.messageStatus == "waiting") return;
  double sinceCreation = static_cast<double>(ctx_.rt.clock.wallWhole() - state_.createdSecond);
  // The comparison is strict and in whole seconds. Were the minimum 3, a scene created in second
  // 100 would pass at 104, not at 103.
  if (sinceCreation > kMinimumSeconds && !s.delayStart && state_.pendingTasks.empty()) {
    state_.gateOpened = true;
    s.startGateOpened = true;
    // The main menu, unless a development script asked for another scene.
    ctx_.rt.scenes.gotoScene(s.startGateScene, engine::GotoOptions{"crossFade", 1000, s.startGateParams});
  }
}

// ---------------- updates check ----------------

void StartingScene::startUpdatesCheck() {
  GlobalState& s = ctx_.state;
  // networkConnected is optional, so this covers both "no network" and "not known yet". No task
  // has been entered at this point, hence only the flag is cleared and endUpdatesCheck is not
  // called.
  if (s.networkConnected != true || !scope().hasHttp() || !ctx_.network) {
    state_.updates = StartupState::Updates::Offline;
    s.delayStart = false;
    return;
  }
  state_.updates = StartupState::Updates::Downloading;
  beginTask(StartupState::Task::UpdatesCheck);
  std::string fileName = updatesInfoFileName(platformName(ctx_));
  engine::HttpRequest request;
  request.url = ctx_.network->downloads.mediaAddress(fileName);
  request.timeoutMs = timeouts::kUpdatesInfoMs;
  request.maxBodyBytes = limits::kUpdatesInfoBytes;
  scope().download(std::move(request), ctx_.files.pathFor(fileName, engine::BaseDir::Documents),
                   [this, fileName](const engine::DownloadEvent& e) {
                     if (e.phase == engine::DownloadPhase::Ended) onUpdatesInfoFile(e, fileName);
                   });
}

// The common end of a failed check: the downloaded file is removed, so it is not left among the
// documents, and the start goes on as if there were no news.
void StartingScene::dropUpdatesInfo(const std::string& fileName, const std::string& why) {
  engine::logLine("updates check: " + why);
  state_.updates = StartupState::Updates::NoRecord;
  ctx_.files.remove(fileName, engine::BaseDir::Documents);
  endUpdatesCheck();
}

void StartingScene::onUpdatesInfoFile(const engine::DownloadEvent& e, const std::string& fileName) {
  // A transport error has no useful status, so its message is logged; an answer such as 404 is
  // logged as "status 404".
  if (e.error || e.status < 200 || e.status >= 300) {
    dropUpdatesInfo(
        fileName, "no updates-info file (" + (e.error ? e.error->message : "status " + std::to_string(e.status)) + ")");
    return;
  }
  // A body that is no saved table at all (a portal's page, a cut-off answer)
  // is a failed check; a saved table with a wrong stamp is tampering.
  auto bytes = ctx_.files.read(fileName, engine::BaseDir::Documents);
  OpenedTable opened = decodeSavedTable(bytes.value_or(""), ctx_.rt.settings.get(setting::kStampKey));
  if (!bytes || opened.check == StampCheck::NotAnEnvelope || opened.check == StampCheck::BadValue) {
    dropUpdatesInfo(fileName,
                    std::string("the updates-info file is not a saved table (") + describe(opened.check) + ")");
    return;
  }
  std::optional<Table> info = savedTables(ctx_).accept(fileName, std::move(opened));
  if (!info) return;  // the tamper alert ends the app
  // Well stamped but no record (a list, a number): nothing to act on, and the
  // start must not wait for it.
  if (!info->is_object()) {
    dropUpdatesInfo(fileName, "the updates-info file holds no record");
    return;
  }
  actOnUpdatesInfo(*info);
}

// Applies one outcome per start, the first that fits: upgrade, promotion, start message, catalogue
// update. While a promotion or message is switched on, a new catalogue therefore waits for a later
// start.
void StartingScene::actOnUpdatesInfo(const Table& info) {
  GlobalState& s = ctx_.state;
  // Stored ahead of the version test, so the prize is updated even when the branch below stops the
  // start.
  if (info.contains("referralMagicInkPrize") && info["referralMagicInkPrize"].is_number()) {
    profile_["referralMagicInkPrize"] = info["referralMagicInkPrize"];
    saveTable(ctx_, profile_, kProfilesTable);
  }
  std::string versionId = info.contains("versionId") ? textOf(info["versionId"]) : "";
  // Any difference counts, not only a higher number. A record without versionId compares as empty
  // text.
  if (versionId != s.currentVersionId) {
    if (info.contains("forceUpgrade") && isOn(info["forceUpgrade"])) {
      showFlyingMessage(zorpiString(ctx_, "forcedUpgradeMessage"));
      state_.updates = StartupState::Updates::ForcedUpgrade;
      state_.forcedUpgradeAnnounced = true;  // the task never ends: the app stays here
      return;
    }
    state_.updates = StartupState::Updates::OptionalUpgrade;
    showFlyingMessage(zorpiString(ctx_, "optionalUpgradeMessage"));
    endUpdatesCheck();
    return;
  }
  if (info.contains("showPromo") && isOn(info["showPromo"])) {
    state_.updates = StartupState::Updates::Promotion;
    showPromotion(info);
    return;
  }
  if (info.contains("showMessage") && isOn(info["showMessage"])) {
    state_.updates = StartupState::Updates::StartMessage;
    auto text = perLanguage(info, "messageText", s.interfaceLang);
    if (!text) {
      endUpdatesCheck();
      return;
    }
    showFlyingMessage(*text);
    // The check stays open while the message is on screen, which keeps the gate shut for that
    // time.
    scope().timer(kStartMessageHoldMs, [this] { endUpdatesCheck(); });
    return;
  }
  std::string newVersion = info.contains("libraryVersion") ? textOf(info["libraryVersion"]) : "";
  std::string current = profile_.contains("libraryVersion") ? textOf(profile_["libraryVersion"]) : "";
  // An empty version means the record names none, and "initial" is what finishCatalogueUpdate
  // assumes for a profile without a version; neither is fetched.
  if (!newVersion.empty() && newVersion != current && newVersion != "initial") {
    state_.updates = StartupState::Updates::CatalogueUpdate;
    startCatalogueUpdate(newVersion);
    return;
  }
  state_.updates = StartupState::Updates::UpToDate;
  endUpdatesCheck();
}

// Without UI services the message is skipped and the caller carries on. It is inserted into the
// scene's view, so it belongs to this scene and not to the stage.
void StartingScene::showFlyingMessage(const std::string& text) {
  if (!ctx_.ui) return;
  if (auto msg = ctx_.ui->messages.zorpiBuildMessage(text, "flying")) view->insert(msg);
}

// Each way out ends the check once: no address for the language, no picture, or the end of the
// hold time.
void StartingScene::showPromotion(const Table& info) {
  auto url = perLanguage(info, "promoUrl", ctx_.state.interfaceLang);
  if (!url) {
    endUpdatesCheck();
    return;
  }
  const std::string file = "promoImage.png";
  engine::HttpRequest request;
  request.url = *url;
  request.timeoutMs = timeouts::kPromoPictureMs;
  request.maxBodyBytes = limits::kPromoPictureBytes;
  scope().download(std::move(request), ctx_.files.pathFor(file, engine::BaseDir::Temporary),
                   [this, file](const engine::DownloadEvent& e) {
                     if (e.phase != engine::DownloadPhase::Ended) return;
                     GlobalState& s = ctx_.state;
                     std::shared_ptr<engine::ImageObject> picture;
                     if (!e.error && e.status >= 200 && e.status < 300)
                       picture = ctx_.rt.display.newImageRect(view.get(), file, engine::BaseDir::Temporary, 0.8 * s.w,
                                                              0.8 * s.h);
                     // Covers a failed download and also a file that arrived but could not be made
                     // into a picture.
                     if (!picture) {
                       engine::logLine("updates check: the promotion picture did not arrive");
                       endUpdatesCheck();
                       return;
                     }
                     picture->x = 0.5 * s.w;
                     picture->y = 0.5 * s.h;
                     picture->alpha = 0;
                     engine::TweenParams fade;
                     fade.props = {{"alpha", 1}};
                     scope().tween(picture, fade);
                     // Started together with the fade, so the hold time includes it.
                     scope().timer(kPromoHoldMs, [this] { endUpdatesCheck(); });
                   });
}

void StartingScene::startCatalogueUpdate(const std::string& version) {
  const std::string archive = libraryFileName(version) + ".tar";
  // An archive without its catalogue beside it was moved into place but
  // never unpacked (the run ended in between): counted as already there it
  // would never be fetched again.
  if (ctx_.files.isFile(archive, engine::BaseDir::Documents) && !doesFileExist(ctx_, libraryFileName(version))) {
    engine::logLine("catalogue update: " + archive + " was never unpacked; fetching it again");
    ctx_.files.remove(archive, engine::BaseDir::Documents);
  }
  MediaLookup answer = ctx_.network->downloads.selectFile(archive, "normal");
  if (answer.status != "downloading") {
    // The archive is already here, or the connection went: nothing to unpack.
    endUpdatesCheck();
    return;
  }
  // The listener needs its own id to remove itself, but the id is known only when onFrame returns.
  // The shared int carries it into the callback, which runs later.
  auto watcher = std::make_shared<int>(0);
  *watcher = scope().onFrame([this, version, watcher](const engine::FrameEvent&) {
    GlobalState& st = ctx_.state;
    // Completion is read from the shared download state on each frame. The listener goes first, so
    // the archive is unpacked once.
    if (st.isDownloading) return;
    scope().removeFrameListener(*watcher);
    if (st.downloadResult != "success") {
      endUpdatesCheck();
      return;
    }
    finishCatalogueUpdate(version);
  });
}

// The new version is written to the profile only after the archive has been unpacked and its
// catalogue read. Any failure before that leaves the old version in place, so the next start sees
// a difference and tries again.
void StartingScene::finishCatalogueUpdate(const std::string& version) {
  const std::string archive = libraryFileName(version) + ".tar";
  engine::Files& files = ctx_.files;
  auto result = unpackArchive(files, files.pathFor(archive, engine::BaseDir::Documents),
                              files.dir(engine::BaseDir::Documents), catalogueArchiveRules(libraryFileName(version)));
  if (!result) {
    // Deleted, so that the next start downloads it again.
    engine::logLine("catalogue update: cannot unpack " + archive + ": " + result.error);
    files.remove(archive, engine::BaseDir::Documents);
    endUpdatesCheck();
    return;
  }
  std::string oldVersion = profile_.contains("libraryVersion") ? textOf(profile_["libraryVersion"]) : "initial";
  auto oldList = getZorpiLibrary(ctx_, "storiesList", oldVersion);
  auto newList = getZorpiLibrary(ctx_, "storiesList", version);
  if (!newList) {
    // Kept, the archive would count as downloaded and the next start would
    // never fetch a good one again.
    engine::logLine("catalogue update: " + version + " holds no readable catalogue");
    files.remove(archive, engine::BaseDir::Documents);
    endUpdatesCheck();
    return;
  }
  // Only the number of stories is compared: going from 12 to 13 schedules the notification, while
  // swapping one of 12 for another does not.
  if (storyCount(newList) > storyCount(oldList) && ctx_.platform)
    ctx_.platform->notifications.schedule(kNotifyNewStoriesSeconds, zorpiString(ctx_, "newStoriesAdded"), 1,
                                          "award.mp3");
  profile_["libraryVersion"] = version;
  saveTable(ctx_, profile_, kProfilesTable);
  endUpdatesCheck();
}

// ---------------- user id ----------------

void StartingScene::startUserIdRequest() {
  GlobalState& s = ctx_.state;
  // After an unauthorised change the app only waits to end: a registration
  // now would leave an orphan id on the service.
  if (s.networkConnected != true || !ctx_.network || s.tamperDetected) {
    s.startupRegistrationEnded = true;
    return;
  }
  std::optional<std::string> userId;
  if (profile_.contains("settings") && profile_["settings"].is_object() && profile_["settings"].contains("user"))
    userId = WebServiceClient::idIn(profile_["settings"]["user"], "zorpiID");
  // The placeholder counts as having no id and leads to a registration. A real id is only checked
  // with the service; no task is entered for that, so the gate does not wait for the reply.
  if (userId && *userId != kPlaceholderUserId) {
    // Outside the scene's scope on purpose: its reply may come once the menu
    // has removed this scene, and must still reach serverResponse.
    WebServiceClient& ws = ctx_.network->webService;
    ws.sendSigned("checkID/" + *userId, [&ws](const engine::HttpResponse& r) { ws.genericServerResponseListener(r); });
    s.startupRegistrationEnded = true;
    return;
  }
  // This one task spans both requests, newID and confirmID, and is ended by endRegistration
  // whatever the outcome.
  beginTask(StartupState::Task::UserRegistration);
  scope().adoptRequest(ctx_.network->webService.sendSigned(
      "newID", scope().guard([this](const engine::HttpResponse& r) { onNewId(r); })));
}

// First half of the registration. The id is not stored yet; it is only sent back for confirmation,
// so an interrupted run leaves the profile without it.
void StartingScene::onNewId(const engine::HttpResponse& reply) {
  WebServiceClient& ws = ctx_.network->webService;
  auto value = ws.acceptedValue(reply);
  auto newId = value ? WebServiceClient::idIn(*value, "newID") : std::nullopt;
  if (!newId) {
    engine::logLine("registration: no usable new id");
    endRegistration();
    return;
  }
  scope().adoptRequest(
      ws.sendSigned("confirmID/" + *newId, scope().guard([this](const engine::HttpResponse& r) { onConfirmId(r); })));
}

void StartingScene::onConfirmId(const engine::HttpResponse& reply) {
  WebServiceClient& ws = ctx_.network->webService;
  auto value = ws.acceptedValue(reply);
  auto id = value ? WebServiceClient::idIn(*value, "zorpiID") : std::nullopt;
  // The stored id is the one in the confirmation, not the one sent. When refused, the profile
  // keeps its user entry as it was, so a later start with a network can register again.
  if (id) {
    if (!profile_.contains("settings") || !profile_["settings"].is_object()) profile_["settings"] = Table::object();
    profile_["settings"]["user"] = defaultUserRecord(*id);
    saveTable(ctx_, profile_, kProfilesTable);
  } else {
    engine::logLine("registration: the confirmation was refused");
  }
  endRegistration();
}

// Reached from the failed and the successful paths alike; without it the pending task would keep
// the gate shut.
void StartingScene::endRegistration() {
  endTask();
  ctx_.state.startupRegistrationEnded = true;
}

}  // namespace zorpi
