// The media server's handling of one request, whatever it asks: 403 without
// the exact signed query, 404 for anything but a flat name of a file that is
// really in its folder (links out of it included), 200 with that file.
#include "services/servers/media_server.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/io/file_ops.hpp"
#include "fuzz_support.hpp"
#include "request_text.hpp"

namespace fs = std::filesystem;

namespace {

const std::string kSignature = "?Expires=1924991999&Signature=fuzz&Key-Pair-Id=KFUZZ";

struct World {
  FuzzScratch scratch{"media"};
  fs::path root = scratch.root;
  fs::path folder = root / "media";
  std::unique_ptr<zorpi::servers::MediaServer> server;

  World() {
    fs::create_directories(folder / "sub");
    fs::create_directories(root / "outside");
    engine::writeFileAtomic(folder / "0015.tar", "archive", false);
    engine::writeFileAtomic(folder / "updatesInfoV2Linux", "{}", false);
    engine::writeFileAtomic(folder / "sub" / "deep.tar", "deep", false);
    engine::writeFileAtomic(root / "outside" / "secret", "secret", false);
    fs::create_symlink(folder / "0015.tar", folder / "alias.tar");
    fs::create_symlink(root / "outside" / "secret", folder / "secret.tar");
    fs::create_symlink("../outside", folder / "out");
    server =
        std::make_unique<zorpi::servers::MediaServer>(zorpi::servers::MediaServerConfig{folder, kSignature, 0, {}});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  // The first byte: whether the request carries the signed query, so that
  // the names get looked at.
  if (size < 1) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    auto nl = text.find('\n');
    text.insert(nl == std::string::npos ? text.size() : nl, kSignature);
  }
  auto ex = exchangeOf(text);
  zorpi::servers::HttpAnswer a = world.server->answer(ex);
  FUZZ_EXPECT(a.status == 200 || a.status == 403 || a.status == 404);
  if (a.status != 200) {
    FUZZ_EXPECT(a.file.empty());
    return 0;
  }
  FUZZ_EXPECT(("?" + ex.query) == kSignature);
  const fs::path real = fs::canonical(a.file);
  FUZZ_EXPECT(real.parent_path() == fs::canonical(world.folder));
  FUZZ_EXPECT(fs::is_regular_file(real) && fs::file_size(real) == a.fileSize);
  return 0;
}
