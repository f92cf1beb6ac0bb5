// The app's own start-up work in an offline start, headless: from launch
// (building the shell) to the first drawn frame, and to the start gate's
// request for the main menu. The virtual clock skips the fixed waits (the
// 3 whole seconds of the gate), so the real time measured is the app's work.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app_shell.hpp"
#include "bench/bench_support.hpp"
#include "engine/io/log.hpp"
#include "state/settings.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh documents and temporary folder per launch: every start is a first start.
class FreshDirs {
 public:
  FreshDirs() {
    std::string pattern = (fs::temp_directory_path() / "zc-startup-bench-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) path_ = buf.data();
  }
  ~FreshDirs() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

zorpi::LaunchOptions offlineLaunch(const FreshDirs& dirs) {
  zorpi::LaunchOptions o;
  o.headless = true;
  o.dataDir = (dirs.path() / "docs").string();
  o.tempDir = (dirs.path() / "tmp").string();
  o.resourceDir = ZC_RESOURCE_DIR;
  // A closed port: the probe answers "not connected" at once.
  o.settings.emplace_back(zorpi::setting::kProbeUrl, "http://127.0.0.1:1/probe");
  o.settings.emplace_back(zorpi::setting::kPlatformName, "Linux");
  return o;
}

bool gateRequested(engine::Runtime& rt) {
  for (auto& r : rt.scenes.requests())
    if (r.name == "zorpiMainMenu") return true;
  return false;
}

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A started offline app; null, with the benchmark marked failed, when it cannot start.
std::unique_ptr<zorpi::AppShell> startOffline(FreshDirs& dirs, benchmark::State& state) {
  auto shell = std::make_unique<zorpi::AppShell>(offlineLaunch(dirs));
  std::string error;
  int status = 0;
  if (!shell->start(error, status)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  return shell;
}

void BM_OfflineStartToFirstFrame(benchmark::State& state) {
  engine::setLogSilenced(true);
  double drawn = 0, startMs = 0;
  for (auto _ : state) {
    FreshDirs dirs;
    auto begin = Clock::now();
    auto shell = startOffline(dirs, state);
    if (!shell) break;
    startMs += msSince(begin);
    shell->runtime().frame();
    state.SetIterationTime(msSince(begin) / 1000.0);
    drawn = shell->runtime().render ? 1 : 0;
  }
  state.counters["drawn"] = drawn;  // 1 when a renderer drew the frame
  // Of which the shell's preparation before the first frame (window, fonts, tables, entry module).
  state.counters["startMs"] = benchmark::Counter(startMs, benchmark::Counter::kAvgIterations);
  engine::setLogSilenced(false);
}
BENCHMARK(BM_OfflineStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OfflineStartToGateRequest(benchmark::State& state) {
  engine::setLogSilenced(true);
  double frames = 0, appMs = 0;
  for (auto _ : state) {
    FreshDirs dirs;
    auto begin = Clock::now();
    auto shell = startOffline(dirs, state);
    if (!shell) break;
    engine::Runtime& rt = shell->runtime();
    while (!gateRequested(rt) && rt.clock.ms() < 10000) rt.frame();
    state.SetIterationTime(msSince(begin) / 1000.0);
    if (!gateRequested(rt)) {
      state.SkipWithError("the gate never opened");
      break;
    }
    frames = static_cast<double>(rt.frameCount());
    appMs = rt.clock.ms();
  }
  state.counters["frames"] = frames;        // frames drawn up to the gate
  state.counters["skippedWaitMs"] = appMs;  // app-clock time the virtual clock skipped
  engine::setLogSilenced(false);
}
BENCHMARK(BM_OfflineStartToGateRequest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Launch to the first frame as processes, alternated in one run, each clock
// stopped when the program says its first frame is presented (and before it
// ends): the app binary, headless and offline on a first start, whose first
// terminal line ("scene: startingSplash") follows its first frame; and the
// bare SDL program that opens its window and presents one frame on the same
// driver ("presented"), built once more to draw the splash picture before it
// presents. What is above the bare program is the app's own start: its
// libraries, its services and the drawing of the splash picture; what is
// above the picture-drawing one, all but the picture.
void BM_LaunchToFirstFrameVsBareSdl(benchmark::State& state) {
  FreshDirs dirs;
  const fs::path docs = dirs.path() / "docs", tmp = dirs.path() / "tmp";
  auto fresh = [&] {
    fs::remove_all(docs);
    fs::remove_all(tmp);
  };
  double last = 0;
  auto timed = [&last](std::vector<std::string> args, const char* line) {
    return [&last, args, line] {
      // The clock of this contestant is the time to the line, not to the end.
      last = benchsupport::secondsUntilLine(args, line);
      return last > 0;
    };
  };
  std::vector<benchsupport::Contestant> contestants{
      {"app",
       timed({ZC_BINARY, "--headless", "--frames", "1", "--data-dir", docs.string(), "--temp-dir", tmp.string(),
              "--set", "probeUrl=http://127.0.0.1:1/probe"},
             "scene: startingSplash"),
       fresh},
      {"bareSdlPicture",
       timed({ZC_BARE_SDL_PICTURE, "--headless", std::string(ZC_RESOURCE_DIR) + "/starting-splash.jpg"}, "presented")},
      {"bareSdl", timed({ZC_BARE_SDL_FRAME, "--headless"}, "presented")}};
  benchsupport::alternate(state, contestants, [&last] { return last; });
}
BENCHMARK(BM_LaunchToFirstFrameVsBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Peak memory of headless runs of the message gallery on the accelerated
// renderer, 10 s and 240 s of app time: a run that draws for minutes must
// stay within 1.2 times the short one. Each run reports its own peak in its
// state dump (a child's own figure: what the system counts for a spawned
// child also holds its parent's memory at the spawn). The long run takes
// some 15 s.
void BM_HeadlessGalleryPeakMemory(benchmark::State& state) {
  double shortMB = 0, longMB = 0;
  for (auto _ : state) {
    for (auto [seconds, out] : {std::pair{"10", &shortMB}, std::pair{"240", &longMB}}) {
      FreshDirs dirs;
      const std::string dump = (dirs.path() / "state.json").string();
      if (benchsupport::run({ZC_BINARY, "--headless", "--data-dir", (dirs.path() / "docs").string(), "--temp-dir",
                             (dirs.path() / "tmp").string(), "--set", "probeUrl=http://127.0.0.1:1/probe", "--set",
                             "firstScene=messageGallery", "--seconds", seconds, "--dump-state", dump}) != 0)
        return state.SkipWithError("the gallery run failed");
      std::ifstream in(dump);
      auto j = nlohmann::ordered_json::parse(in, nullptr, false);
      if (j.is_discarded() || !j["memory"]["peakKB"].is_number()) return state.SkipWithError("no memory in the dump");
      *out = j["memory"]["peakKB"].get<double>() / 1024.0;
    }
  }
  state.counters["peak10sMB"] = shortMB;
  state.counters["peak240sMB"] = longMB;
  state.counters["240s/10s"] = shortMB > 0 ? longMB / shortMB : 0;
}
BENCHMARK(BM_HeadlessGalleryPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
