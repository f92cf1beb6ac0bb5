// The servers under load on loopback. New ids through the web service with
// 200 clients at once (ids asked for together share one durable commit),
// beside the same HTTP host answering a fixed text (the transport's ceiling)
// and the peer SQLite alone committing each id on its own (the store as it
// was). A probe's time beside 64 trickling clients, on the app's media server
// and on the peer cpp-httplib as it comes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.hpp"
#include "engine/data/crypto.hpp"
#include "engine/data/json.hpp"
#include "engine/io/log.hpp"
#include "engine/net/cpp_httplib.hpp"
#include "engine/testing/trickling_clients.hpp"
#include "services/servers/media_server.hpp"
#include "services/servers/web_service.hpp"
#include "services/web_protocol.hpp"

namespace {
namespace fs = std::filesystem;

constexpr int kRequestsPerClient = 20;
const std::string kSalt = "benchsl";
const std::string kSignature = "?Expires=1924991999&Signature=bench-signature&Key-Pair-Id=KBENCH";

fs::path scratchParent() { return fs::path(ZC_RESOURCE_DIR).parent_path(); }

// `clients` threads, each with its own keep-alive connection, each making
// kRequestsPerClient GETs of `path`; `onBody` sees every answer's body.
template <class OnBody>
int hammer(int port, const std::string& path, int clients, OnBody onBody) {
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  threads.reserve(clients);
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_read_timeout(std::chrono::seconds(30));
      for (int i = 0; i < kRequestsPerClient; ++i) {
        auto res = client.Get(path.c_str());
        if (!res || res->status != 200) {
          ++failures;
          continue;
        }
        onBody(res->body);
      }
    });
  for (auto& t : threads) t.join();
  return failures;
}

void BM_NewIdRequests(benchmark::State& state) {
  engine::setLogSilenced(true);
  const int clients = static_cast<int>(state.range(0));
  benchsupport::ScratchDir scratch(scratchParent());
  const std::string db = (scratch.path() / "users.sqlite").string();
  zorpi::servers::WebServiceConfig config;
  config.databasePath = db;
  config.requestSalt = kSalt;
  zorpi::servers::WebService service(config);
  std::string error;
  if (!service.start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string signedUrl = zorpi::signAddress(kSalt, service.baseUrl() + "newID");
  const std::string path = signedUrl.substr(signedUrl.find("/zorpicuentos/"));
  std::mutex idsMutex;
  std::vector<std::string> ids;
  int failures = 0;
  for (auto _ : state) {
    failures += hammer(service.port(), path, clients, [&](const std::string& body) {
      auto reply = engine::decodeJson(body);
      std::string id = reply && reply->is_object() ? (*reply)["value"].value("newID", "") : "";
      std::lock_guard lock(idsMutex);
      ids.push_back(id);
    });
  }
  service.stop();
  // Every id given out must be one row, and no two the same.
  std::set<std::string> distinct(ids.begin(), ids.end());
  sqlite3* check = nullptr;
  std::int64_t rows = -1;
  if (sqlite3_open_v2(db.c_str(), &check, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(check, "SELECT COUNT(*) FROM users", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      rows = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(check);
  state.SetItemsProcessed(static_cast<int64_t>(ids.size()));
  state.counters["failed"] = failures;
  state.counters["duplicates"] = static_cast<double>(ids.size() - distinct.size());
  state.counters["lost"] = static_cast<double>(static_cast<std::int64_t>(distinct.size()) - rows);
}
BENCHMARK(BM_NewIdRequests)->Arg(200)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Beside it: the servers' own HTTP host answering every GET with a fixed
// text, what the transport alone allows.
void BM_FixedReplyCeiling(benchmark::State& state) {
  engine::setLogSilenced(true);
  const int clients = static_cast<int>(state.range(0));
  zorpi::servers::HttpHost host("ceiling",
                                [](const zorpi::servers::HttpExchange&) {
                                  return zorpi::servers::HttpAnswer::text(
                                      200, R"({"value":{"newID":"zc0000000000000"},"hash":"0"})");
                                },
                                {});
  std::string error;
  if (!host.start(0, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  int failures = 0;
  for (auto _ : state) failures += hammer(host.port(), "/zorpicuentos/newID/x", clients, [](const std::string&) {});
  host.stop();
  state.SetItemsProcessed(state.iterations() * clients * kRequestsPerClient);
  state.counters["failed"] = failures;
}
BENCHMARK(BM_FixedReplyCeiling)->Arg(200)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peer: SQLite alone, one synced transaction per new id behind one lock, in
// its default journal: the store's old way, without any HTTP.
void BM_PeerSqliteCommitPerId(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  benchsupport::ScratchDir scratch(scratchParent());
  sqlite3* db = nullptr;
  sqlite3_open_v2((scratch.path() / "users.sqlite").c_str(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE users (id TEXT PRIMARY KEY, confirmed INTEGER NOT NULL DEFAULT 0, created INTEGER)",
               nullptr, nullptr, nullptr);
  std::mutex lock;
  std::atomic<int> failures{0};
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&] {
        for (int i = 0; i < kRequestsPerClient; ++i) {
          std::lock_guard guard(lock);
          sqlite3_stmt* st = nullptr;
          sqlite3_prepare_v2(db, "INSERT INTO users (id, created) VALUES (?1, 0)", -1, &st, nullptr);
          std::string id = "zc" + engine::randomToken(14);
          sqlite3_bind_text(st, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
          if (sqlite3_step(st) != SQLITE_DONE) ++failures;
          sqlite3_finalize(st);
        }
      });
    for (auto& t : threads) t.join();
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * clients * kRequestsPerClient);
  state.counters["failed"] = failures.load();
}
BENCHMARK(BM_PeerSqliteCommitPerId)->Arg(200)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One signed media-server GET with state.range(0) trickling clients holding
// connections; "answered" is the share of probes answered within 2 s.
template <class Probe>
void probeBesideTricklers(benchmark::State& state, int port, Probe probe) {
  engine::TricklingClients tricklers(port, static_cast<int>(state.range(0)), 400);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int answered = 0;
  for (auto _ : state) answered += probe() ? 1 : 0;
  state.counters["tricklers"] = static_cast<double>(tricklers.connected());
  state.counters["answered"] = static_cast<double>(answered) / static_cast<double>(state.iterations());
}

bool probeAnswers(int port, const std::string& path) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(std::chrono::seconds(2));
  client.set_read_timeout(std::chrono::seconds(2));
  auto res = client.Get(path.c_str());
  return res && res->status == 200;
}

void BM_ProbeBesideTricklingClients(benchmark::State& state) {
  engine::setLogSilenced(true);
  benchsupport::ScratchDir scratch(scratchParent());
  fs::create_directories(scratch.path() / "media");
  engine::writeFileAtomic(scratch.path() / "media" / "probe.png", std::string(2000, 'p'));
  zorpi::servers::MediaServer media({scratch.path() / "media", kSignature, 0, {}});
  std::string error;
  if (!media.start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  probeBesideTricklers(state, media.port(), [&] { return probeAnswers(media.port(), "/probe.png" + kSignature); });
}
BENCHMARK(BM_ProbeBesideTricklingClients)
    ->Arg(0)
    ->Arg(64)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Peer: cpp-httplib as it comes (its own thread count and time-outs).
void BM_PeerHttplibBesideTricklingClients(benchmark::State& state) {
  httplib::Server server;
  server.Get(".*", [](const httplib::Request&, httplib::Response& res) { res.set_content("probe", "image/png"); });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  probeBesideTricklers(state, port, [&] { return probeAnswers(port, "/probe.png"); });
  server.stop();
  serving.join();
}
BENCHMARK(BM_PeerHttplibBesideTricklingClients)
    ->Arg(0)
    ->Arg(64)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
