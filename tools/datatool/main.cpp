// zorpidata: the data-file tool. Stamps and checks saved tables for whoever
// prepares files outside the app, and builds the catalogue archive that ships
// in the resource directory, stamped with the app's key.
//
//   zorpidata stamp TABLE.json OUTPUT       wraps a JSON table as a stamped saved table
//   zorpidata verify FILE...                checks each file's stamp (exit 1 when one fails)
//   zorpidata catalogue --records DIR --out ARCHIVE [--plain-covers]
//   zorpidata untar ARCHIVE DIR             unpacks a tar the way the app does (contained)
//   zorpidata fetch URL FILE                downloads the way the app does (HTTP client, atomic)
//
// untar and fetch run the app's own archive and network code as a command,
// so that it can be timed beside GNU tar and curl, start-up included.
// The key is the app's stampKey; the environment variable ZC_STAMP_KEY
// replaces it. It is never printed.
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
#include "tools/assetgen/art.hpp"
#include "tools/assetgen/encode.hpp"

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
      "       zorpidata catalogue --records DIR --out ARCHIVE [--version V] [--plain-covers]\n"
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

// A cover drawn in the house style, as JPEG bytes.
std::optional<std::string> drawnCover(const std::string& tmpDir, const std::string& id, bool english,
                                      std::string& error) {
  (void)english;  // the English thumbnail shows the same first page
  const std::string path = tmpDir + "/cover-" + id + ".jpg";
  error = assetgen::writeJpeg(path, assetgen::drawStoryCover(id, 390, 276), 80);
  if (!error.empty()) return std::nullopt;
  auto bytes = engine::readWholeFile(path);
  std::filesystem::remove(path);
  if (!bytes) error = "cannot read " + path;
  return bytes;
}

int catalogue(const std::string& records, const std::string& out, const std::string& version, bool plain) {
  const std::string tmp = out + ".covers";
  std::filesystem::create_directories(tmp);
  zorpi::CoverMaker covers = zorpi::plainCover;
  if (!plain)
    covers = [&tmp](const std::string& id, bool en, std::string& err) { return drawnCover(tmp, id, en, err); };
  auto result = zorpi::buildCatalogueArchive(out, records, stampKey(), version, covers);
  std::filesystem::remove_all(tmp);
  for (auto& w : result.warnings) std::fprintf(stderr, "%s\n", w.c_str());
  if (!result.ok) return std::fprintf(stderr, "zorpidata: %s\n", result.error.c_str()), 1;
  std::printf("%s: %zu entries\n", out.c_str(), result.entries.size());
  return 0;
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
    std::string records, out, version = zorpi::kShippedLibraryVersion;
    bool plain = false;
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--records" && i + 1 < args.size())
        records = args[++i];
      else if (args[i] == "--out" && i + 1 < args.size())
        out = args[++i];
      else if (args[i] == "--version" && i + 1 < args.size())
        version = args[++i];
      else if (args[i] == "--plain-covers")
        plain = true;
      else
        return usage();
    }
    if (records.empty() || out.empty()) return usage();
    return catalogue(records, out, version, plain);
  }
  return usage();
}
