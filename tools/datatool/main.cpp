// zorpidata: the data-file tool. Stamps and checks saved tables for whoever
// prepares files outside the app, and builds the catalogue archive that ships
// in the resource directory, stamped with the app's key.
//
//   zorpidata stamp TABLE.json OUTPUT       wraps a JSON table as a stamped saved table
//   zorpidata verify FILE...                checks each file's stamp (exit 1 when one fails)
//   zorpidata catalogue --records DIR --out ARCHIVE [--texts DIR] [--plain-covers]
//   zorpidata media --records DIR --texts DIR --out DIR [--stories IDS] [-j N]
//                                          makes the stories' picture archives and narrations
//   zorpidata media --check DIR [--records DIR] [--stories IDS]
//   zorpidata untar ARCHIVE DIR             unpacks a tar the way the app does (contained)
//   zorpidata fetch URL FILE                downloads the way the app does (HTTP client, atomic)
//
// A card thumbnail shows the story's first page as its texts file describes
// it, so the catalogue and the picture archive carry the same bytes.
//
// untar and fetch run the app's own archive and network code as a command,
// so that it can be timed beside GNU tar and curl, start-up included.
// The key is the app's stampKey; the environment variable ZC_STAMP_KEY
// replaces it. It is never printed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/catalogue_archive.hpp"
#include "engine/archive/tar_extract.hpp"
#include "engine/core/settings.hpp"
#include "engine/data/json.hpp"
#include "engine/io/file_ops.hpp"
#include "engine/net/http_client.hpp"
#include "services/saved_tables.hpp"
#include "services/zorpi_library.hpp"
#include "state/settings.hpp"
#include "tools/media/media_build.hpp"
#include "tools/media/media_cache.hpp"
#include "tools/media/media_check.hpp"
#include "tools/media/media_writers.hpp"

namespace {

std::string stampKey() {
  if (const char* k = std::getenv("ZC_STAMP_KEY"); k && *k) return k;
  engine::Settings s;
  zorpi::fillAppSettings(s);
  return s.get(zorpi::setting::kStampKey);
}

int usage() {
  std::fputs(
      "usage: zorpidata stamp TABLE.json OUTPUT\n"
      "       zorpidata verify FILE...\n"
      "       zorpidata catalogue --records DIR --out ARCHIVE [--version V] [--texts DIR] [--plain-covers]\n"
      "       zorpidata media --records DIR --texts DIR --out DIR [--stories ID,ID,...|sample] [-j N]\n"
      "                       [--cache DIR] [--resources DIR] [--progress]\n"
      "       zorpidata media --check DIR [--records DIR] [--stories ID,ID,...|sample]\n"
      "       zorpidata untar ARCHIVE DIR\n"
      "       zorpidata fetch URL FILE\n",
      stderr);
  return 2;
}

int stamp(const std::string& in, const std::string& out) {
  std::string error;
  auto table = engine::readJsonFile(in, error);
  if (!table) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  auto written = engine::writeFileAtomic(out, zorpi::encodeSavedTable(*table, stampKey()));
  if (!written) return std::fprintf(stderr, "%s\n", written.error().c_str()), 1;
  return 0;
}

int verify(const std::vector<std::string>& files) {
  const std::string key = stampKey();
  int failed = 0;
  for (auto& f : files) {
    auto bytes = engine::readWholeFile(f);
    const char* verdict = "missing";
    if (bytes) verdict = zorpi::describe(zorpi::decodeSavedTable(*bytes, key).check);
    std::printf("%s: %s\n", f.c_str(), verdict);
    if (std::string(verdict) != "ok") ++failed;
  }
  return failed ? 1 : 0;
}

// A cover drawn in the house style from the story's first page, as JPEG bytes.
std::optional<std::string> drawnCover(const std::string& tmpDir, const std::string& textsDir, const std::string& id,
                                      std::string& error) {
  auto scene = media::firstPageScene(textsDir, id, error);
  if (!scene) return std::nullopt;
  const std::string path = tmpDir + "/cover-" + id + ".jpg";
  error = media::writeStoryCover(path, id, *scene);
  if (!error.empty()) return std::nullopt;
  auto bytes = engine::readWholeFile(path);
  std::filesystem::remove(path);
  if (!bytes) error = "cannot read " + path;
  return bytes;
}

int catalogue(const std::string& records, const std::string& out, const std::string& version, const std::string& texts,
              bool plain) {
  const std::string tmp = out + ".covers";
  std::filesystem::create_directories(tmp);
  zorpi::CoverMaker covers = zorpi::plainCover;
  if (!plain)
    // The English thumbnail shows the same first page: pictures carry no words.
    covers = [&](const std::string& id, bool, std::string& err) { return drawnCover(tmp, texts, id, err); };
  auto result = zorpi::buildCatalogueArchive(out, records, stampKey(), version, covers);
  std::filesystem::remove_all(tmp);
  for (auto& w : result.warnings) std::fprintf(stderr, "%s\n", w.c_str());
  if (!result.ok) return std::fprintf(stderr, "zorpidata: %s\n", result.error.c_str()), 1;
  std::printf("%s: %zu entries\n", out.c_str(), result.entries.size());
  return 0;
}

// "0015,0054" or "sample"; false for an empty list.
bool storyList(const std::string& text, std::vector<std::string>& ids) {
  if (text == "sample") {
    ids = media::sampleStories();
    return true;
  }
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) ids.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return !ids.empty();
}

int mediaCommand(const std::vector<std::string>& args) {
  media::MediaOptions o;
  o.records = ZC_SOURCE_DIR "/mediapacks";
  o.resources = ZC_DEFAULT_RESOURCE_DIR;
  o.cache = media::defaultCacheRoot();
  std::string check;
  bool haveTexts = false, haveOut = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool more = i + 1 < args.size();
    if (args[i] == "--records" && more) {
      o.records = args[++i];
    } else if (args[i] == "--texts" && more) {
      o.texts = args[++i];
      haveTexts = true;
    } else if (args[i] == "--out" && more) {
      o.out = args[++i];
      haveOut = true;
    } else if (args[i] == "--cache" && more) {
      o.cache = args[++i];
    } else if (args[i] == "--resources" && more) {
      o.resources = args[++i];
    } else if (args[i] == "--check" && more) {
      check = args[++i];
    } else if (args[i] == "--stories" && more) {
      if (!storyList(args[++i], o.stories)) return usage();
    } else if ((args[i] == "-j" || args[i] == "--jobs") && more) {
      o.jobs = std::max(1, std::atoi(args[++i].c_str()));
    } else if (args[i] == "--progress") {
      o.progress = true;
    } else {
      return usage();
    }
  }
  if (!check.empty()) {
    auto r = media::checkMedia({check, o.records, o.stories});
    for (const auto& p : r.problems) std::fprintf(stderr, "zorpidata: %s\n", p.c_str());
    std::printf("%s: %zu stories checked, %zu cues heard (onsets within %.1f ms, ends within %.1f ms), %s\n",
                check.c_str(), r.checked.size(), r.spread.cues, r.spread.onsetMs, r.spread.endMs,
                r.ok() ? "all sound" : (std::to_string(r.problems.size()) + " problems").c_str());
    return r.ok() ? 0 : 1;
  }
  if (!haveTexts || !haveOut) return usage();
  auto r = media::buildMedia(o);
  for (const auto& n : r.notices) std::fprintf(stderr, "zorpidata: %s\n", n.c_str());
  for (const auto& p : r.problems) std::fprintf(stderr, "zorpidata: %s\n", p.c_str());
  std::printf("%s: media of %zu stories (%zu made, %zu files from the cache)\n", o.out.c_str(), r.made.size(),
              r.jobsRun, r.filesCached);
  return r.ok() ? 0 : 1;

}

int untar(const std::string& archive, const std::string& dir) {
  std::filesystem::create_directories(dir);
  auto result = engine::extractTar(archive, dir);
  if (!result) return std::fprintf(stderr, "zorpidata: %s\n", result.error.c_str()), 1;
  return 0;
}

int fetch(const std::string& url, const std::string& file) {
  engine::HttpClient http;
  bool ended = false, ok = false;
  engine::HttpRequest request;
  request.url = url;
  http.download(request, file, [&](const engine::DownloadEvent& e) {
    if (e.phase != engine::DownloadPhase::Ended) return;
    ended = true;
    ok = !e.error && e.status >= 200 && e.status < 300;
    if (e.error) std::fprintf(stderr, "zorpidata: %s\n", e.error->message.c_str());
  });
  while (!ended) http.pump(100);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  if (args[0] == "stamp" && args.size() == 3) return stamp(args[1], args[2]);
  if (args[0] == "verify" && args.size() >= 2) return verify({args.begin() + 1, args.end()});
  if (args[0] == "untar" && args.size() == 3) return untar(args[1], args[2]);
  if (args[0] == "fetch" && args.size() == 3) return fetch(args[1], args[2]);
  if (args[0] == "catalogue") {
    std::string records, out, texts, version = zorpi::kShippedLibraryVersion;
    bool plain = false;
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--records" && i + 1 < args.size())
        records = args[++i];
      else if (args[i] == "--out" && i + 1 < args.size())
        out = args[++i];
      else if (args[i] == "--version" && i + 1 < args.size())
        version = args[++i];
      else if (args[i] == "--texts" && i + 1 < args.size())
        texts = args[++i];
      else if (args[i] == "--plain-covers")
        plain = true;
      else
        return usage();
    }
    if (records.empty() || out.empty()) return usage();
    return catalogue(records, out, version, texts, plain);
  }
  if (args[0] == "media") return mediaCommand({args.begin() + 1, args.end()});
  return usage();
}
