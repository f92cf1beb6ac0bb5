// The app's own start-up work in an offline start, headless: from launch
// (building the shell) to the first drawn frame, and to the start gate's
// request for the main menu. The virtual clock skips the fixed waits (the
// 3 whole seconds of the gate), so the real time measured is the app's work.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_shell.hpp"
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

}  // namespace
