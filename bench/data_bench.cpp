// Saving and loading a large "profiles" saved table (about 64 KB of JSON),
// beside the durable store a user would pick instead: SQLite in WAL mode
// with synchronous=FULL, holding the same text as one row; alternated pair
// by pair in one run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "bench/bench_support.hpp"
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

// The app's documents folder, in a scratch folder of the system's.
struct BenchWorld {
  BenchWorld() {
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
  benchsupport::ScratchDir scratch;
  fs::path dir = scratch.path();
  std::unique_ptr<engine::Runtime> rt;
  zorpi::GlobalState state;
  std::unique_ptr<engine::Files> files;
  std::unique_ptr<zorpi::AppContext> ctx;
};

// One SQLite database in WAL mode, every commit durable (synchronous=FULL),
// with a table of named texts.
class Sqlite {
 public:
  explicit Sqlite(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) return;
    ok_ = exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL") &&
          exec("CREATE TABLE IF NOT EXISTS saved(name TEXT PRIMARY KEY, value TEXT NOT NULL)") &&
          sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO saved(name, value) VALUES('profiles', ?1)", -1, &put_,
                             nullptr) == SQLITE_OK &&
          sqlite3_prepare_v2(db_, "SELECT value FROM saved WHERE name = 'profiles'", -1, &get_, nullptr) == SQLITE_OK;
  }
  ~Sqlite() {
    sqlite3_finalize(put_);
    sqlite3_finalize(get_);
    sqlite3_close(db_);
  }
  bool ok() const { return ok_; }
  // One row written and committed (each statement is its own transaction).
  bool put(const std::string& text) {
    sqlite3_bind_text(put_, 1, text.data(), int(text.size()), SQLITE_STATIC);
    const bool done = sqlite3_step(put_) == SQLITE_DONE;
    sqlite3_reset(put_);
    return done;
  }
  std::optional<std::string> get() {
    std::optional<std::string> out;
    if (sqlite3_step(get_) == SQLITE_ROW)
      out.emplace(reinterpret_cast<const char*>(sqlite3_column_text(get_, 0)), size_t(sqlite3_column_bytes(get_, 0)));
    sqlite3_reset(get_);
    return out;
  }

 private:
  bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  bool ok_ = false;
};

// Both stores hold the same stamped text (the envelope of the table and its
// stamp), so the two ways differ only in where it lies: a file of its own
// replaced atomically, or one row of a SQLite database.

// saveTable (encode and stamp, then the atomic replace: temporary file, flush
// to disk, rename, flush of the folder) against encoding and stamping the
// same way and committing the text as one row.
void BM_SaveTableVsSqlite(benchmark::State& state) {
  BenchWorld w;
  const engine::Table profile = bigProfile(64 * 1024);
  const std::string key = w.rt->settings.get(zorpi::setting::kStampKey);
  Sqlite db(w.dir / "store.db");
  if (!db.ok()) return state.SkipWithError("cannot open SQLite");
  benchsupport::alternate(state, {{"saveTable", [&] { return zorpi::saveTable(*w.ctx, profile, "profiles"); }},
                                  {"sqlite", [&] { return db.put(zorpi::encodeSavedTable(profile, key)); }}});
  state.counters["bytes"] = double(zorpi::encodeSavedTable(profile, key).size());
}
BENCHMARK(BM_SaveTableVsSqlite)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

// loadTable (read the file, check the stamp, decode) against reading the row
// back and checking and decoding it the same way.
void BM_LoadTableVsSqlite(benchmark::State& state) {
  BenchWorld w;
  const engine::Table profile = bigProfile(64 * 1024);
  const std::string key = w.rt->settings.get(zorpi::setting::kStampKey);
  zorpi::saveTable(*w.ctx, profile, "profiles");
  Sqlite db(w.dir / "store.db");
  if (!db.ok() || !db.put(zorpi::encodeSavedTable(profile, key))) return state.SkipWithError("cannot write SQLite");
  benchsupport::alternate(state, {{"loadTable",
                                   [&] {
                                     auto t = zorpi::loadTable(*w.ctx, "profiles");
                                     benchmark::DoNotOptimize(t);
                                     return t.has_value();
                                   }},
                                  {"sqlite", [&] {
                                     auto text = db.get();
                                     if (!text) return false;
                                     auto opened = zorpi::decodeSavedTable(*text, key);
                                     benchmark::DoNotOptimize(opened);
                                     return opened.check == zorpi::StampCheck::Ok;
                                   }}});
}
BENCHMARK(BM_LoadTableVsSqlite)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The save without the file: encoding and stamping only, the share of a save
// that is not bound by the disk.
void BM_EncodeProfile64K(benchmark::State& st) {
  const engine::Table profile = bigProfile(64 * 1024);
  const std::string key(35, 'k');
  for (auto _ : st) benchmark::DoNotOptimize(zorpi::encodeSavedTable(profile, key));
}
BENCHMARK(BM_EncodeProfile64K)->Unit(benchmark::kMicrosecond);

}  // namespace
