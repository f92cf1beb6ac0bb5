// Platform services: tar extraction beside GNU tar, a loopback download
// beside curl (each alternated with its peer in one run), and stamping a table.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.hpp"
#include "engine/archive/tar_extract.hpp"
#include "engine/data/crypto.hpp"
#include "engine/data/json.hpp"
#include "engine/io/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/testing/loopback_server.hpp"

namespace {
namespace fs = std::filesystem;

constexpr std::size_t kArchiveFiles = 40;
constexpr std::size_t kFileBytes = 512 * 1024;  // 40 x 512 KB = 20 MB

using benchsupport::noise;

// A scratch directory removed at exit.
const fs::path& scratch() {
  static benchsupport::ScratchDir s;
  return s.path();
}

// A loopback server answering "/0015.tar" with `body`; false, with the
// benchmark skipped, when it cannot start or the build has no server.
bool serveArchive(engine::LoopbackServer& server, std::string body, benchmark::State& state) {
#if !ENGINE_HAS_LOOPBACK_SERVER
  (void)server;
  (void)body;
  state.SkipWithError("the build does not link cpp-httplib");
  return false;
#else
  engine::setLogSilenced(true);
  engine::LoopbackReply reply;
  reply.body = std::move(body);
  server.on("/0015.tar", reply);
  if (!server.start()) {
    state.SkipWithError("cannot start the loopback server");
    return false;
  }
  return true;
#endif
}

// A story-picture-like archive: pictures and their low copies in a folder.
const fs::path& archive20MB() {
  static fs::path path = [] {
    fs::path p = scratch() / "story.tar";
    archive* a = archive_write_new();
    archive_write_set_format_ustar(a);
    archive_write_open_filename(a, p.c_str());
    for (std::size_t i = 0; i < kArchiveFiles; ++i)
      benchsupport::addTarFile(a, (i % 2 ? "low-" : "") + std::to_string(i) + ".jpg",
                               noise(kFileBytes, static_cast<unsigned>(i)));
    archive_write_close(a);
    archive_write_free(a);
    return p;
  }();
  return path;
}

// The contained extraction beside GNU tar on the same archive: in this
// process, and as a command (zorpidata untar), which starts a process as tar does.
void BM_TarExtract20MBVsGnuTar(benchmark::State& state) {
  const fs::path& tar = archive20MB();
  fs::path target = scratch() / "img0015";
  auto fresh = [target] {
    fs::remove_all(target);
    fs::create_directories(target);
  };
  benchsupport::alternate(state,
                          {{"inProcess", [&] { return bool(engine::extractTar(tar, target)); }, fresh},
                           {"command",
                            [&] {
                              return benchsupport::run({ZC_DATATOOL, "untar", tar.string(), target.string()}) == 0;
                            },
                            fresh},
                           {"gnuTar",
                            [&] {
                              return benchsupport::run({"tar", "-xf", tar.string(), "-C", target.string()}) == 0;
                            },
                            fresh}});
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kArchiveFiles * kFileBytes));
}
BENCHMARK(BM_TarExtract20MBVsGnuTar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// A 20 MB download from a loopback server into a file beside curl: the HTTP
// client in this process, as a command (zorpidata fetch), and curl.
void BM_LoopbackDownload20MBVsCurl(benchmark::State& state) {
  constexpr std::size_t kBytes = 20u << 20;
  engine::LoopbackServer server;
  if (!serveArchive(server, noise(kBytes, 7), state)) return;
  engine::HttpClient client;
  fs::path file = scratch() / "download.tar";
  const std::string url = server.url("/0015.tar?Signature=abc");
  auto fresh = [file] { fs::remove(file); };  // as a caller does before it downloads again
  auto inProcess = [&] {
    bool ended = false;
    std::uint64_t got = 0;
    engine::HttpRequest req;
    req.url = url;
    client.download(req, file, [&](const engine::DownloadEvent& e) {
      if (e.phase == engine::DownloadPhase::Ended) {
        ended = true;
        got = e.error ? 0 : e.bytesReceived;
      }
    });
    while (!ended) client.pump(40);
    return got == kBytes;
  };
  benchsupport::alternate(state, {{"inProcess", inProcess, fresh},
                                  {"command",
                                   [&] {
                                     return benchsupport::run({ZC_DATATOOL, "fetch", url, file.string()}) == 0;
                                   },
                                   fresh},
                                  {"curl",
                                   [&] {
                                     return benchsupport::run({"curl", "-sf", "-o", file.string(), url}) == 0;
                                   },
                                   fresh}});
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_LoopbackDownload20MBVsCurl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The same answer into memory: the network path without the disk.
void BM_LoopbackGet20MB(benchmark::State& state) {
  constexpr std::size_t kBytes = 20u << 20;
  engine::LoopbackServer server;
  if (!serveArchive(server, noise(kBytes, 9), state)) return;
  engine::HttpClient client;
  for (auto _ : state) {
    std::size_t got = 0;
    bool ended = false;
    engine::HttpRequest req;
    req.url = server.url("/0015.tar");
    client.send(req, [&](const engine::HttpResponse& r) {
      ended = true;
      got = r.body.size();
    });
    while (!ended) client.pump(40);
    if (got != kBytes) state.SkipWithError("answer incomplete");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_LoopbackGet20MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// A profile-like table of about 64 KB of JSON text.
engine::Table table64KB() {
  engine::Table t = engine::Table::object();
  engine::Table stories = engine::Table::object();
  for (int i = 0; engine::encodeJson(stories).size() < 64 * 1024; ++i) {
    std::string id = std::to_string(i);
    id.insert(0, id.size() < 4 ? 4 - id.size() : 0, '0');
    stories[id] = {{"firstTime", 1767225600 + i},
                   {"expiryTime", 1767225600 + 86400 * 3 + i},
                   {"filmStar", i % 3 == 0},
                   {"lang", "es-es"},
                   {"pages", {1, 2, 3, 4, 5, 6}}};
  }
  t["activeStories"] = std::move(stories);
  return t;
}

constexpr const char* kKey = "k3y-for-benchmarks-only-35-chars-xx";

void BM_HmacSha256Of64KBTable(benchmark::State& state) {
  const std::string text = engine::encodeJson(table64KB());
  for (auto _ : state) benchmark::DoNotOptimize(engine::hmacSha256Hex(kKey, text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["textBytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_HmacSha256Of64KBTable)->Unit(benchmark::kMicrosecond);

// What saving a table costs before the write: encode, stamp, wrap.
void BM_EncodeAndStamp64KBTable(benchmark::State& state) {
  const engine::Table t = table64KB();
  for (auto _ : state) {
    std::string text = engine::encodeJson(t);
    engine::Table wrapped = engine::Table::object();
    wrapped["value"] = text;
    wrapped["stamp"] = engine::hmacSha256Hex(kKey, text);
    benchmark::DoNotOptimize(engine::encodeJson(wrapped));
  }
}
BENCHMARK(BM_EncodeAndStamp64KBTable)->Unit(benchmark::kMicrosecond);

}  // namespace
