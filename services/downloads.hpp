#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base_dir.hpp"
#include "engine/core/listeners.hpp"
#include "engine/core/timers.hpp"
#include "engine/data/json.hpp"
#include "engine/net/http_client.hpp"

namespace zorpi {

struct AppContext;

// The answer of a media lookup: "true" when the caller may go on with the
// path (the file is there, or the app goes on offline without it), or
// "downloading" when a download runs; the path is relative to `dir`.
struct MediaLookup {
  std::string status;
  std::string path;
  engine::BaseDir dir = engine::BaseDir::Documents;
};

struct ImageOptions {
  std::string prefix;               // "mask" asks for a page's mask picture
  std::optional<int> sceneID;       // page from 1; the app-wide sceneId when absent
  std::optional<std::string> lang;  // variant; zorpiLang when absent
  std::string type;                 // "check" forbids a download
};

// One step of a narration or catalogue-archive download, told to the
// listeners of MediaDownloads::progress() as it happens (the app-wide
// progress values are set first, so pollers and listeners agree).
struct MediaProgress {
  enum class Phase { Began, Progress, Succeeded, Failed };
  Phase phase = Phase::Began;
  std::string file;         // the local name of the file
  std::string path;         // where it is kept, relative to the documents directory
  double percent = 0;       // of the expected size (progressBarPercent)
  double percentPerMs = 0;  // measured speed (estimatedDownloadSpeed)
};

// The media server's name of a file: for a narration ("audio") every "_"
// becomes "-" and the first "audio" goes; other kinds keep their name.
std::string remoteMediaName(const std::string& localName, const std::string& kind);

// Finds a story's media on the device or fetches it from the media server:
// narration files and the catalogue archive one by one (with the app-wide
// progress values), pictures and subtitles as the story's picture archive,
// unpacked into its folder "img" + id. Without a network both lookups switch
// the app to silent reading over what is on the device.
class MediaDownloads {
 public:
  static constexpr std::uint64_t kStaleFileBytes = 800;  // such a file is fetched again
  static constexpr double kAssumedSizeBytes = 2000000;   // when the server names no size
  static constexpr int kFileTimeoutMs = 20000;
  static constexpr double kArchiveCleanupMs = 10000, kArchiveCleanupRetryMs = 2000;
  static constexpr double kOfflineNoticeDisplayMs = 2000, kOfflineNoticeHideMs = 1500;

  MediaDownloads(AppContext& ctx, engine::HttpClient& http);
  ~MediaDownloads();
  MediaDownloads(const MediaDownloads&) = delete;
  MediaDownloads& operator=(const MediaDownloads&) = delete;

  // A narration ("audio", the default), subtitle ("text") or catalogue
  // archive ("normal") file. The record (its id and lang) is needed for
  // "audio" and "text".
  MediaLookup selectFile(const std::string& name, const std::string& kind = "audio",
                         const engine::Table& record = engine::Table());
  // A page picture (or its mask); starts the story's picture archive when
  // the picture is missing and a download is allowed.
  MediaLookup selectImage(const engine::Table& record, const ImageOptions& options = {});

  // Shows the offline notice ("showAndHide", 2000 ms, 1500 ms). Until it is
  // set, the notice only goes to the log.
  using Notice = std::function<void(const std::string& text, double displayMs, double hideMs)>;
  void setOfflineNotice(Notice notice) { notice_ = std::move(notice); }

  // The media server's address of a remote name (percent-encoded), with the
  // signed access query.
  std::string mediaAddress(const std::string& remoteName) const;

  // Listeners of the narration and catalogue-archive downloads; a scene
  // subscribes through its scope (SceneScope::listen) rather than polling.
  engine::Listeners<MediaProgress>& progress() { return progress_; }

  bool isFetching(const std::string& path) const { return filesInFlight_.count(path) > 0; }
  bool isFetchingArchive(const std::string& storyId) const { return archivesInFlight_.count(storyId) > 0; }

 private:
  MediaLookup goOffline(const std::string& path);
  void fetchFile(const std::string& localName, const std::string& path, const std::string& kind,
                 const std::string& storyId, const std::string& lang);
  void onFileEvent(const engine::DownloadEvent& e, const std::string& localName, const std::string& path,
                   const std::string& kind, const std::string& storyId, const std::string& lang);
  void fetchArchive(const std::string& storyId);
  void onArchiveDone(const engine::DownloadEvent& e, const std::string& storyId);
  void scheduleArchiveCleanup(const std::string& archiveName, double delayMs, bool retry);
  void recordDownload(const std::string& storyId, const std::string& key);
  void tell(MediaProgress::Phase phase, const std::string& localName, const std::string& path);

  AppContext& ctx_;
  engine::HttpClient& http_;
  Notice notice_;
  std::map<std::string, engine::RequestId> filesInFlight_;     // by documents path
  std::map<std::string, engine::RequestId> archivesInFlight_;  // by story id
  std::vector<engine::TimerHandle> cleanups_;
  engine::Listeners<MediaProgress> progress_;
};

}  // namespace zorpi
