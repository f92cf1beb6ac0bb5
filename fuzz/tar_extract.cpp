// Extraction of archives from outside into a folder that already holds
// files. Whatever the archive: nothing outside the target changes; a refused
// archive (by its form, by the rules of its kind, or by a failure injected at
// some move of the merge) leaves the target byte for byte as it was; and no
// staging or backup folder is left behind.
#include "engine/archive/tar_extract.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/io/file_ops.hpp"
#include "fuzz_support.hpp"
#include "services/archive_rules.hpp"
#include "tests/support/tree_snapshot.hpp"

namespace fs = std::filesystem;

namespace {

// A documents folder with a story folder, the profile and a file beside
// them all; the archive is written apart.
struct World {
  FuzzScratch scratch{"tar"};
  fs::path root = scratch.root;
  fs::path docs = root / "docs", story = docs / "img0015", archive = root / "input.tar";

  void reset() {
    fs::remove_all(root);
    fs::create_directories(story);
    fs::create_directories(root / "beside");
    engine::writeFileAtomic(story / "07.jpg", "old picture", false);
    engine::writeFileAtomic(story / "low-01.jpg", "cover", false);
    engine::writeFileAtomic(docs / "profiles", "the profile", false);
    engine::writeFileAtomic(docs / "0015.conf", "a record", false);
    engine::writeFileAtomic(root / "beside" / "secret", "not the app's", false);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  if (size < 1) return 0;
  world.reset();
  // The first byte picks the kind of archive and the move that fails.
  const unsigned pick = data[0];
  engine::writeFileAtomic(world.archive, std::string(reinterpret_cast<const char*>(data) + 1, size - 1), false);

  const int kind = pick % 3;
  const fs::path target = kind == 2 ? world.docs : world.story;
  engine::TarOptions options;
  if (kind == 1) options.rules = zorpi::pictureArchiveRules();
  if (kind == 2) options.rules = zorpi::catalogueArchiveRules("zorpiLibrary-v2020");
  const int failAt = static_cast<int>(pick / 3) % 8;  // 0: no failure
  if (failAt > 0)
    options.failMove = [failAt](int move) { return move == failAt ? std::string("injected") : std::string(); };
  options.limits.maxTotalBytes = 1 << 20;

  auto before = testsupport::treeSnapshot(world.root);
  engine::TarResult result = engine::extractTar(world.archive, target, options);
  auto after = testsupport::treeSnapshot(world.root);

  // Nothing beside the documents changes.
  for (const auto& [path, content] : before)
    if (path.rfind("docs", 0) != 0) FUZZ_EXPECT(after.count(path) && after[path] == content);
  for (const auto& [path, content] : after)
    if (path.rfind("docs", 0) != 0) FUZZ_EXPECT(before.count(path));
  if (!result.ok) FUZZ_EXPECT(after == before);
  // No work in progress is left anywhere.
  for (const auto& [path, content] : after)
    FUZZ_EXPECT(!engine::isLeftoverName(
        fs::path(path.back() == '/' ? path.substr(0, path.size() - 1) : path).filename().string()));
  if (result.ok && kind != 0) {
    // Only what the kind's rules allow landed.
    for (const auto& f : result.files) FUZZ_EXPECT(options.rules.refuse(f, false).empty());
  }
  return 0;
}
