// A story's 20 MB picture archive from the media server to unpacked pictures:
// the app's own path (selectImage, the download pumped by the frame loop, the
// contained extraction, the profile record) beside curl and GNU tar on the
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
  benchsupport::ScratchDir scratch;  // first: it goes after the server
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

// The app's path beside curl and GNU tar, alternated in one run: a page
// lookup that finds no picture downloads and unpacks the story's archive, done
// when the frame loop sees the flag drop; the same archive fetched and
// unpacked by the app's code as two commands (zorpidata fetch, untar), which
// start processes as curl and tar do; and curl with GNU tar.
void BM_PictureArchiveVsCurlAndTar(benchmark::State& state) {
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
  auto appPath = [&] {
    if (net.downloads.selectImage(record, page1).status != "downloading") return false;
    while (gs.isDownloadingBundle) rt.frame();
    return gs.bundleDownloadSuccessful && fs::exists(docs / "img0099" / "20.jpg");
  };
  auto appFresh = [&] {
    fs::remove_all(docs / "img0099");
    fs::remove(tmp / "0099.tar");
  };
  const fs::path target = b.root / "cli" / "img0099", file = b.root / "cli-0099.tar";
  const std::string url = b.media->baseUrl() + "0099.tar" + b.signature;
  auto cliFresh = [&] {
    fs::remove_all(target);
    fs::remove(file);
    fs::create_directories(target);
  };
  auto twoCommands = [&](std::vector<std::string> fetch, std::vector<std::string> unpack) {
    return [&, fetch, unpack] { return run(fetch) == 0 && run(unpack) == 0 && fs::exists(target / "20.jpg"); };
  };
  benchsupport::alternate(
      state,
      {{"appPath", appPath, appFresh},
       {"commands",
        twoCommands({ZC_DATATOOL, "fetch", url, file.string()}, {ZC_DATATOOL, "untar", file.string(), target.string()}),
        cliFresh},
       {"curlTar",
        twoCommands({"curl", "-sf", "-o", file.string(), url}, {"tar", "-xf", file.string(), "-C", target.string()}),
        cliFresh}});
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.archiveBytes));
}
BENCHMARK(BM_PictureArchiveVsCurlAndTar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
