// assetgen: writes every picture and sound of the manifest into the resource directory.
//
//   assetgen --manifest FILE --out DIR [--jobs N] [--only NAME] [--stamp FILE]
//
// Entries are drawn in parallel. The stamp file is written last, only when every
// entry succeeded, so that the build can tell a complete resource directory.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/manifest.hpp"
#include "tools/assetgen/recipes.hpp"

int main(int argc, char** argv) {
  std::string manifestPath, outDir, stamp, only;
  unsigned jobs = std::max(1u, std::min(12u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--manifest")
      manifestPath = value();
    else if (a == "--out")
      outDir = value();
    else if (a == "--stamp")
      stamp = value();
    else if (a == "--only")
      only = value();
    else if (a == "--jobs")
      jobs = std::max(1, std::atoi(value().c_str()));
    else {
      std::fprintf(stderr, "usage: assetgen --manifest FILE --out DIR [--jobs N] [--only NAME] [--stamp FILE]\n");
      return 2;
    }
  }
  if (manifestPath.empty() || outDir.empty()) {
    std::fprintf(stderr, "assetgen: --manifest and --out are required\n");
    return 2;
  }
  auto m = assetgen::readManifest(manifestPath);
  if (!m.error.empty()) {
    std::fprintf(stderr, "assetgen: %s\n", m.error.c_str());
    return 1;
  }
  std::vector<assetgen::Entry> work;
  for (auto& e : m.entries) {
    if (e.external() || (!only.empty() && e.name != only)) continue;
    if (!assetgen::knownRecipe(e)) {
      std::fprintf(stderr, "%s:%d: %s: unknown recipe '%s'\n", manifestPath.c_str(), e.line, e.name.c_str(),
                   e.recipe.c_str());
      return 1;
    }
    work.push_back(e);
  }
  // Large pictures first, so that the slowest ones do not finish last.
  std::stable_sort(work.begin(), work.end(), [](auto& a, auto& b) { return a.width * a.height > b.width * b.height; });

  auto start = std::chrono::steady_clock::now();
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  std::mutex logLock;
  auto worker = [&] {
    for (size_t i; (i = next++) < work.size();) {
      std::string err = assetgen::generate(work[i], outDir);
      if (!err.empty()) {
        std::lock_guard<std::mutex> g(logLock);
        std::fprintf(stderr, "assetgen: %s: %s\n", work[i].name.c_str(), err.c_str());
        ++failures;
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < jobs; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (failures) return 1;
  std::printf("assetgen: %zu files in %.1f s\n", work.size(), secs);
  if (!stamp.empty()) std::ofstream(stamp) << work.size() << "\n";
  return 0;
}
