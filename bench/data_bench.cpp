// Saving and loading a large "profiles" saved table (about 64 KB of JSON).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/data/json.hpp"
#include "engine/io/files.hpp"
#include "engine/runtime.hpp"
#include "services/profile.hpp"
#include "services/saved_tables.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"

namespace {

namespace fs = std::filesystem;

// A well-used profile: the defaults, a Great Book of rentals and a long
// history of story starts, grown until its JSON text reaches `bytes`.
engine::Table bigProfile(size_t bytes) {
  engine::Table r = engine::Table::object();
  zorpi::fillMissingSections(r, {"stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "stage7"});
  zorpi::ensureSaveStorage(r);
  zorpi::fillProgress(r);
  r["activeStories"] = engine::Table::object();
  auto& started = r["historyData"]["001"]["stats"]["startedStories"]["currentList"];
  for (int i = 0; engine::encodeJson(r).size() < bytes; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "%04d", i % 10000);
    r["activeStories"][id] = {{"expiryTime", 1767312000 + i},
                              {"osTime", 1767225600 + i},
                              {"firstTime", 1767225600 + i},
                              {"status", "active"}};
    started.push_back(id);
    r["historyData"]["001"]["stats"]["rewards"]["currentList"].push_back("100daily" + std::to_string(1767225600 + i));
  }
  return r;
}

struct BenchWorld {
  BenchWorld() {
    dir = fs::temp_directory_path() / "zc-data-bench";
    fs::create_directories(dir / "documents");
    engine::RuntimeOptions o;
    o.headless = true;
    o.virtualClock = true;
    rt = std::make_unique<engine::Runtime>(o);
    zorpi::fillAppSettings(rt->settings);
    files = std::make_unique<engine::Files>(dir / "documents", dir, dir);
    ctx = std::unique_ptr<zorpi::AppContext>(new zorpi::AppContext{
        *rt, zorpi::LaunchOptions{}, (dir / "documents").string(), dir.string(), dir.string(), state, *files});
  }
  ~BenchWorld() { fs::remove_all(dir); }
  fs::path dir;
  std::unique_ptr<engine::Runtime> rt;
  zorpi::GlobalState state;
  std::unique_ptr<engine::Files> files;
  std::unique_ptr<zorpi::AppContext> ctx;
};

void BM_SaveProfile64K(benchmark::State& st) {
  BenchWorld w;
  const engine::Table profile = bigProfile(64 * 1024);
  for (auto _ : st) benchmark::DoNotOptimize(zorpi::saveTable(*w.ctx, profile, "profiles"));
  st.counters["bytes"] = double(fs::file_size(w.dir / "documents" / "profiles"));
}
BENCHMARK(BM_SaveProfile64K)->Unit(benchmark::kMicrosecond);

// The same save without the file: encoding and stamping only. The rest of a
// save is the atomic replace (temporary file, fsync, rename, fsync of the
// folder), bound by the disk.
void BM_EncodeProfile64K(benchmark::State& st) {
  const engine::Table profile = bigProfile(64 * 1024);
  const std::string key(35, 'k');
  for (auto _ : st) benchmark::DoNotOptimize(zorpi::encodeSavedTable(profile, key));
}
BENCHMARK(BM_EncodeProfile64K)->Unit(benchmark::kMicrosecond);

void BM_LoadProfile64K(benchmark::State& st) {
  BenchWorld w;
  zorpi::saveTable(*w.ctx, bigProfile(64 * 1024), "profiles");
  for (auto _ : st) {
    auto t = zorpi::loadTable(*w.ctx, "profiles");
    if (!t) st.SkipWithError("profile did not load");
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_LoadProfile64K)->Unit(benchmark::kMicrosecond);

}  // namespace
