/*
 * Looks for story media on the device first and starts a download when something is lacking and
 * the network allows it. The lookups return at once, and the outcome arrives later through the
 * HTTP client's callbacks, which update the app-wide state. Single files go to the temporary
 * directory and are moved into the documents directory after a successful answer; picture archives
 * are unpacked from there into the story's folder. The two in-flight maps keep a second lookup
 * from starting the same download again, and their entries must go when a download ends.
 */
#include "services/downloads.hpp"

#include "engine/archive/tar_extract.hpp"
#include "engine/io/files.hpp"
#include "engine/io/log.hpp"
#include "engine/net/url_encode.hpp"
#include "engine/net/url_log.hpp"
#include "services/archive_rules.hpp"
#include "services/network_timeouts.hpp"
#include "services/profile.hpp"
#include "services/saved_tables.hpp"
#include "services/texts.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"

namespace zorpi {

namespace {

using engine::BaseDir;

bool isStoryId(const std::string& id) {
  if (id.size() != 4) return false;
  for (char c : id)
    if (c < '0' || c > '9') return false;
  return true;
}

// A file name without any directory part.
bool isPlainName(const std::string& name) {
  // Refusing separators and the dot names keeps a joined path inside the story's folder, since
  // names can come from records.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

std::string textOf(const engine::Table& record, const char* key) {
  auto it = record.is_object() ? record.find(key) : record.end();
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement is not scanned again. The text
  // to replace must not be empty, or the loop would not end.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

bool isSuccess(int status) { return status >= 200 && status < 300; }

}  // namespace

std::string remoteMediaName(const std::string& localName, const std::string& kind) {
  // For example "audio_0012_3.mp3" becomes "audio-0012-3.mp3" and then "-0012-3.mp3". Only the
  // address uses this form; on the device the file keeps its local name.
  if (kind != "audio") return localName;
  std::string remote = localName;
  replaceAll(remote, "_", "-");
  if (auto at = remote.find("audio"); at != std::string::npos) remote.erase(at, 5);
  return remote;
}

MediaDownloads::MediaDownloads(AppContext& ctx, engine::HttpClient& http) : ctx_(ctx), http_(http) {}

MediaDownloads::~MediaDownloads() {
  // The download callbacks and the cleanup timers hold a pointer to this object, so they are
  // cancelled before it goes; a late call would reach freed memory.
  for (auto& [path, id] : filesInFlight_) http_.cancel(id);
  for (auto& [story, id] : archivesInFlight_) http_.cancel(id);
  for (auto& t : cleanups_) t.cancel();
}

std::string MediaDownloads::mediaAddress(const std::string& remoteName) const {
  // Names may come from the updates-info record (a catalogue version is any
  // text): encoded, they stay one name on the server.
  return ctx_.rt.settings.get(setting::kMediaServerUrl) + engine::percentEncoded(remoteName) +
         ctx_.rt.settings.get(setting::kUrlSignature);
}

MediaLookup MediaDownloads::goOffline(const std::string& path) {
  // These flags stay set after the lookup: from now on selectImage asks for the "low-" pictures.
  // The status is "true" so that the caller goes on without the file and does not wait for a
  // download.
  ctx_.state.offlineModeEnabled = true;
  ctx_.state.textMode = "scroll";
  return {"true", path, BaseDir::Documents};
}

MediaLookup MediaDownloads::selectFile(const std::string& name, const std::string& kind, const engine::Table& record) {
  GlobalState& s = ctx_.state;
  const bool normal = kind == "normal";
  const std::string storyId = normal ? "" : textOf(record, "id");
  // Only a "normal" file may come without a story id, because it is kept at the top of the
  // documents directory. A refused name still answers "true", so the caller does not wait for a
  // download that was not started.
  if (!isPlainName(name) || (!normal && !isStoryId(storyId))) {
    engine::logLine("selectFile: refusing the name \"" + name + "\" of story \"" + storyId + "\"");
    return {"true", name, BaseDir::Documents};
  }
  const std::string path = normal ? name : "img" + storyId + "/" + name;

  // This comes before the tests on the disk, as a second fetch would remove the temporary file the
  // running one is writing to.
  if (filesInFlight_.count(path)) return {"downloading", path, BaseDir::Documents};
  // A tiny file is what is left of an error page: fetch it again. Subtitles
  // cannot be fetched on their own, so they are never thrown away.
  if (kind != "text") {
    auto size = ctx_.files.size(path, BaseDir::Documents);
    // The limit is inclusive: 800 bytes are removed, 801 are kept. The removal must precede the
    // isFile test, which would otherwise accept the remains.
    if (size && *size <= kStaleFileBytes) ctx_.files.remove(path, BaseDir::Documents);
  }
  if (ctx_.files.isFile(path, BaseDir::Documents)) return {"true", path, BaseDir::Documents};

  if (s.networkConnected == true) {
    // Subtitles only arrive inside the picture archive: nothing to fetch.
    if (kind == "text") return {"true", path, BaseDir::Documents};
    fetchFile(name, path, kind, storyId, textOf(record, "lang"));
    return {"downloading", path, BaseDir::Documents};
  }

  // Only the switch to offline mode is wanted here; the returned lookup is dropped.
  goOffline(name);
  // The flag limits the notice to one showing however many files are asked for offline, and it is
  // set even when the text only went to the log.
  if (s.zorpiNoNetworkMessageDisplayed == false) {
    std::string text = zorpiString(ctx_, "switchingToOfflineMode");
    if (notice_)
      notice_(text, kOfflineNoticeDisplayMs, kOfflineNoticeHideMs);
    else
      engine::logLine("offline notice: " + text);
    s.zorpiNoNetworkMessageDisplayed = true;
  }
  return {"true", name, BaseDir::Documents};
}

void MediaDownloads::fetchFile(const std::string& localName, const std::string& path, const std::string& kind,
                               const std::string& storyId, const std::string& lang) {
  GlobalState& s = ctx_.state;
  // Clears what an earlier attempt may have left under the same temporary name.
  ctx_.files.remove(localName, BaseDir::Temporary);
  s.isDownloading = true;
  // onFileEvent measures the speed from this moment, so it must be set before the request starts.
  s.downloadStartTime = ctx_.rt.clock.ms();
  s.estimatedDownloadSpeed = 0;
  s.estimatedProgressBarPercent = 0;

  engine::HttpRequest request;
  request.url = mediaAddress(remoteMediaName(localName, kind));
  request.timeoutMs = kFileTimeoutMs;
  // Besides narrations only "normal" files get here, as selectFile answers for subtitles before it
  // would fetch.
  request.maxBodyBytes = kind == "audio" ? limits::kNarrationBytes : limits::kCatalogueArchiveBytes;
  auto target = ctx_.files.pathFor(localName, BaseDir::Temporary);
  // The names are captured by value, because the events arrive after the caller's strings may be
  // gone.
  filesInFlight_[path] = http_.download(std::move(request), target,
                                        [this, localName, path, kind, storyId, lang](const engine::DownloadEvent& e) {
                                          onFileEvent(e, localName, path, kind, storyId, lang);
                                        });
}

void MediaDownloads::onFileEvent(const engine::DownloadEvent& e, const std::string& localName, const std::string& path,
                                 const std::string& kind, const std::string& storyId, const std::string& lang) {
  GlobalState& s = ctx_.state;
  auto progress = [&] {
    // Without a size from the server, 2000000 bytes are assumed: 500000 received bytes give 25
    // percent, and after 1000 ms a speed of 0.025 percent per ms. A file larger than assumed goes
    // past 100.
    double size = e.expectedSize && *e.expectedSize > 0 ? static_cast<double>(*e.expectedSize) : kAssumedSizeBytes;
    s.progressBarPercent = 100.0 * static_cast<double>(e.bytesReceived) / size;
    double elapsed = ctx_.rt.clock.ms() - s.downloadStartTime;
    s.estimatedDownloadSpeed = elapsed > 0 ? s.progressBarPercent / elapsed : 0;
  };
  using Phase = MediaProgress::Phase;
  switch (e.phase) {
    case engine::DownloadPhase::Began:
      s.estimatedDownloadSpeed = 0;
      s.estimatedProgressBarPercent = 0;
      // Bytes that came with the headers count: the client may report them
      // here and never again.
      if (e.bytesReceived > 0) progress();
      tell(Phase::Began, localName, path);
      return;
    case engine::DownloadPhase::Progress:
      progress();
      tell(Phase::Progress, localName, path);
      return;
    case engine::DownloadPhase::Ended: break;
  }
  // From here on the download has ended, well or badly. The entry goes before the listeners are
  // told, so a listener that calls selectFile again gets a fresh answer and not "downloading".
  filesInFlight_.erase(path);
  s.isDownloading = false;
  if (e.error) {
    engine::logLine("download failed: " + localName + " (" + e.error->message + ")");
    s.downloadResult = "failure";
    tell(Phase::Failed, localName, path);
    return;
  }
  // An error page is a complete transfer too, so the status must be checked before the body could
  // be kept as media.
  if (!isSuccess(e.status)) {
    engine::logLine("download failed: " + localName + " (status " + std::to_string(e.status) + ")");
    ctx_.files.remove(localName, BaseDir::Temporary);
    s.downloadResult = "failure";
    tell(Phase::Failed, localName, path);
    return;
  }
  // A story's first file may find no folder yet. A catalogue archive has no slash in its path and
  // needs none.
  if (auto slash = path.rfind('/'); slash != std::string::npos)
    ctx_.files.createDirectory(path.substr(0, slash), BaseDir::Documents);
  // Moving the file only now means an unfinished download does not appear under its final path,
  // where selectFile would take it for the real file.
  if (auto moved = ctx_.files.move(localName, BaseDir::Temporary, path, BaseDir::Documents); !moved) {
    engine::logLine("download not kept: " + localName + " (" + moved.error() + ")");
    ctx_.files.remove(localName, BaseDir::Temporary);
    s.downloadResult = "failure";
    tell(Phase::Failed, localName, path);
    return;
  }
  ctx_.files.excludeFromBackup(ctx_.files.pathFor(path, BaseDir::Documents));
  s.downloadResult = "success";
  // Only narrations are recorded here; a catalogue archive belongs to no story and has an empty
  // storyId.
  if (kind == "audio") recordDownload(storyId, lang);
  tell(Phase::Succeeded, localName, path);
}

void MediaDownloads::tell(MediaProgress::Phase phase, const std::string& localName, const std::string& path) {
  const GlobalState& s = ctx_.state;
  // The percentage is the last one measured, so a Succeeded step need not carry 100.
  progress_.notify(MediaProgress{phase, localName, path, s.progressBarPercent, s.estimatedDownloadSpeed});
}

MediaLookup MediaDownloads::selectImage(const engine::Table& record, const ImageOptions& options) {
  GlobalState& s = ctx_.state;
  const int page = options.sceneID.value_or(s.sceneId);
  const std::string variant = options.lang.value_or(s.zorpiLang);
  // "es" is looked for first, so a variant that contains both "es" and "en" gets no prefix; a
  // variant with neither gets none as well.
  const std::string langPrefix =
      variant.find("es") != std::string::npos ? "" : (variant.find("en") != std::string::npos ? "en-" : "");
  // The parts join in a fixed order: offline, the English variant of "p1.jpg" is looked for as
  // "low-en-p1.jpg".
  const std::string prefix = (s.offlineModeEnabled ? "low-" : "") + options.prefix;

  const std::string storyId = textOf(record, "id");
  std::string picture;
  // Each test guards the next one, and page 1 reads position 0. If any fails, the picture name
  // stays empty and isPlainName refuses it below.
  if (record.is_object() && record.contains("zorpiImages") && record["zorpiImages"].is_array() && page >= 1 &&
      page <= static_cast<int>(record["zorpiImages"].size()) && record["zorpiImages"][page - 1].is_string())
    picture = record["zorpiImages"][page - 1].get<std::string>();
  const std::string folder = "img" + storyId;
  if (!isStoryId(storyId) || !isPlainName(picture)) {
    engine::logLine("selectImage: no picture for page " + std::to_string(page) + " of story \"" + storyId + "\"");
    return {"true", folder + "/" + prefix + langPrefix + picture, BaseDir::Documents};
  }

  std::string a = prefix + langPrefix + picture, b = prefix + picture;
  // Masks are looked for as png although the record lists the page's jpg: "maskp1.jpg" becomes
  // "maskp1.png".
  if (prefix == "mask") {
    replaceAll(a, "jpg", "png");
    replaceAll(b, "jpg", "png");
  }
  // The language outranks the place: a variant bundled with the app is taken before a picture
  // without language prefix in the documents directory.
  for (const auto& name : {a, b})
    for (BaseDir dir : {BaseDir::Documents, BaseDir::Resource})
      if (ctx_.files.isFile(folder + "/" + name, dir)) return {"true", folder + "/" + name, dir};

  if (prefix != "mask" && s.networkConnected == true && options.type != "check") {
    // All pages of a story share one archive, so a second missing page only joins the wait. The
    // returned path names that archive, not the picture.
    if (!archivesInFlight_.count(storyId)) fetchArchive(storyId);
    return {"downloading", folder + "/" + storyId + ".tar", BaseDir::Documents};
  }
  return goOffline(folder + "/" + a);
}

void MediaDownloads::fetchArchive(const std::string& storyId) {
  const std::string archive = storyId + ".tar";
  ctx_.files.createDirectory("img" + storyId, BaseDir::Documents);
  ctx_.state.isDownloadingBundle = true;
  engine::HttpRequest request;
  request.url = mediaAddress(archive);
  request.maxBodyBytes = limits::kPictureArchiveBytes;
  // Unlike fetchFile, this sets no timeoutMs; the request carries a lowest speed and a stall
  // window instead.
  request.floorBytesPerSecond = timeouts::kPictureArchiveFloorBytesPerSecond;
  request.stallTimeoutMs = timeouts::kPictureArchiveFloorWindowMs;
  archivesInFlight_[storyId] = http_.download(std::move(request), ctx_.files.pathFor(archive, BaseDir::Temporary),
                                              [this, storyId](const engine::DownloadEvent& e) {
                                                // Progress of a picture archive is not passed on to
                                                // the progress() listeners; isDownloadingBundle and
                                                // isFetchingArchive show that it runs.
                                                if (e.phase == engine::DownloadPhase::Ended) onArchiveDone(e, storyId);
                                              });
}

void MediaDownloads::onArchiveDone(const engine::DownloadEvent& e, const std::string& storyId) {
  GlobalState& s = ctx_.state;
  const std::string archive = storyId + ".tar";
  // Cleared before the outcome is known, so that after a failure the next selectImage can start
  // the archive again.
  archivesInFlight_.erase(storyId);
  s.isDownloadingBundle = false;
  // A failed answer or an archive that cannot be unpacked counts as no
  // answer at all: the story's folder stays as it was.
  auto fail = [&](const std::string& why) {
    engine::logLine("picture archive " + archive + " not unpacked: " + why);
    ctx_.files.remove(archive, BaseDir::Temporary);
    s.bundleDownloadSuccessful = false;
  };
  if (e.error) return fail(e.error->message);
  if (!isSuccess(e.status)) return fail("status " + std::to_string(e.status));

  const std::string folder = "img" + storyId;
  auto result = unpackArchive(ctx_.files, ctx_.files.pathFor(archive, BaseDir::Temporary),
                              ctx_.files.pathFor(folder, BaseDir::Documents), pictureArchiveRules());
  if (!result) return fail(result.error);
  s.bundleDownloadSuccessful = true;
  // After success the archive stays for 10000 ms before it is removed, while a failure removes it
  // at once.
  scheduleArchiveCleanup(archive, kArchiveCleanupMs, true);
  recordDownload(storyId, "bundle");
}

void MediaDownloads::scheduleArchiveCleanup(const std::string& archiveName, double delayMs, bool retry) {
  // Handles of finished timers are dropped here so the list does not grow with each archive; the
  // rest are kept for the destructor to cancel.
  std::erase_if(cleanups_, [](const engine::TimerHandle& t) { return !t.isActive(); });
  cleanups_.push_back(ctx_.rt.timers.performWithDelay(delayMs, [this, archiveName, retry] {
    ctx_.files.remove(archiveName, BaseDir::Temporary);
    // The second attempt comes 2000 ms after the first and passes false, so there are at most two.
    if (retry && ctx_.files.exists(archiveName, BaseDir::Temporary))
      scheduleArchiveCleanup(archiveName, kArchiveCleanupRetryMs, false);
  }));
}

void MediaDownloads::recordDownload(const std::string& storyId, const std::string& key) {
  auto profile = loadTable(ctx_, kProfilesTable);
  // Without a profile only the record is skipped; the downloaded files stay in place.
  if (!profile || !profile->is_object()) {
    engine::logLine("download of story " + storyId + " not recorded: no profile");
    return;
  }
  auto& downloads = (*profile)["downloadedStories"];
  if (!downloads.is_object()) downloads = engine::Table::object();  // absent, or written as an empty list
  // The story's entry is replaced as a whole, so it holds just the latest key and its time: after
  // a narration and then a picture archive, only "bundle" is left.
  downloads[storyId] = engine::Table{{key, ctx_.rt.clock.wallWhole()}};
  saveTable(ctx_, *profile, kProfilesTable);
}

}  // namespace zorpi
