// A story's 20 MB picture archive from the media server to unpacked pictures:
// the app's own path (selectImage, the download pumped by the frame loop, the
// contained extraction, the profile record) against curl and GNU tar on the
// same archive from the same server.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.hpp"
#include "engine/io/files.hpp"
#include "engine/io/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/runtime.hpp"
#include "services/network.hpp"
#include "services/saved_tables.hpp"
#include "services/servers/media_server.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"

namespace {
namespace fs = std::filesystem;

constexpr std::size_t kPictures = 20;
constexpr std::size_t kPictureBytes = 800 * 1024;  // 20 pictures and 20 low copies of a quarter: 20 MB
constexpr std::size_t kLowBytes = kPictureBytes / 4;

using benchsupport::addTarFile;
using benchsupport::noise;
using benchsupport::run;

// The media server over a folder holding the story's archive "0099.tar".
struct Bench {
  benchsupport::ScratchDir scratch{fs::path(ZC_RESOURCE_DIR).parent_path()};  // first: it goes after the server
  fs::path root = scratch.path();
  std::uint64_t archiveBytes = 0;
  std::unique_ptr<zorpi::servers::MediaServer> media;
  std::string signature = "?Expires=1924991999&Signature=bench-signature&Key-Pair-Id=KBENCH";

  Bench() {
    engine::setLogSilenced(true);
    fs::create_directories(root / "media");
    writeArchive(root / "media" / "0099.tar");
    archiveBytes = fs::file_size(root / "media" / "0099.tar");
    media = std::make_unique<zorpi::servers::MediaServer>(
        zorpi::servers::MediaServerConfig{root / "media", signature, 0, {}});
    std::string error;
    if (!media->start(error)) media.reset();
  }
  static void writeArchive(const fs::path& path) {
    archive* a = archive_write_new();
    archive_write_set_format_ustar(a);
    archive_write_open_filename(a, path.c_str());
    for (std::size_t i = 1; i <= kPictures; ++i) {
      std::string name = (i < 10 ? "0" : "") + std::to_string(i) + ".jpg";
      addTarFile(a, name, noise(kPictureBytes, static_cast<unsigned>(i)));
      addTarFile(a, "low-" + name, noise(kLowBytes, static_cast<unsigned>(100 + i)));
    }
    addTarFile(a, "audio0099__es_cas_qx__bench.srt", "1\n00:00:00,000 --> 00:00:02,000\nHola\n\n");
    archive_write_close(a);
    archive_write_free(a);
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

// The app's path: a page lookup that finds no picture downloads and unpacks
// the story's archive; done when the frame loop sees the flag drop.
void BM_PictureArchiveAppPath(benchmark::State& state) {
  Bench& b = bench();
  if (!b.media) {
    state.SkipWithError("cannot start the media server");
    return;
  }
  engine::RuntimeOptions ro;
  ro.headless = true;
  ro.virtualClock = true;
  engine::Runtime rt(ro);
  zorpi::fillAppSettings(rt.settings);
  rt.settings.set(zorpi::setting::kMediaServerUrl, b.media->baseUrl());
  rt.settings.set(zorpi::setting::kUrlSignature, b.signature);
  zorpi::GlobalState gs;
  fs::path docs = b.root / "app-docs", tmp = b.root / "app-tmp";
  engine::Files files(docs, tmp, b.root / "media");
  files.createBaseDirectories();
  zorpi::AppContext ctx{rt, {}, docs.string(), tmp.string(), (b.root / "media").string(), gs, files};
  engine::HttpClient http;
  rt.addPump([&http](int wait) { return http.pump(wait); });
  zorpi::NetworkServices net(ctx, http);
  zorpi::saveTable(ctx, engine::Table{{"downloadedStories", engine::Table::object()}}, "profiles");
  gs.networkConnected = true;
  const engine::Table record{{"id", "0099"}, {"zorpiImages", {"01.jpg", "02.jpg", "03.jpg"}}};
  zorpi::ImageOptions page1;
  page1.sceneID = 1;
  page1.lang = "es-es";

  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(docs / "img0099");
    fs::remove(tmp / "0099.tar");
    state.ResumeTiming();
    if (net.downloads.selectImage(record, page1).status != "downloading") {
      state.SkipWithError("no download started");
      break;
    }
    while (gs.isDownloadingBundle) rt.frame();
    if (!gs.bundleDownloadSuccessful || !fs::exists(docs / "img0099" / "20.jpg")) {
      state.SkipWithError("the pictures are not in place");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.archiveBytes));
}
BENCHMARK(BM_PictureArchiveAppPath)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same archive from the same server with curl, unpacked by GNU tar.
void BM_PictureArchiveCurlAndTar(benchmark::State& state) {
  Bench& b = bench();
  if (!b.media) {
    state.SkipWithError("cannot start the media server");
    return;
  }
  fs::path target = b.root / "cli" / "img0099", file = b.root / "cli-0099.tar";
  std::string url = b.media->baseUrl() + "0099.tar" + b.signature;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(target);
    fs::remove(file);
    fs::create_directories(target);
    state.ResumeTiming();
    if (run({"curl", "-sf", "-o", file.string(), url}) != 0 ||
        run({"tar", "-xf", file.string(), "-C", target.string()}) != 0) {
      state.SkipWithError("curl or tar failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.archiveBytes));
}
BENCHMARK(BM_PictureArchiveCurlAndTar)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
