// What runs killed while writing left behind goes at the next start, before
// anything is saved; nothing else of the folders does.
#include "tests/app/startup/startup_fixture.hpp"
#include "tests/support/tree_snapshot.hpp"

namespace startuptest {
namespace {

TEST_F(StartupTest, TheStartSweepsLeftoversOfKilledRunsAndKeepsTheRest) {
  const auto tmp = dir.path() / "tmp";
  struct Case {
    std::filesystem::path path;
    bool swept;
  } cases[] = {
      {docs() / ".profiles.tmp-Ab12Cd", true},
      {docs() / ".zorpiLibrary-v2020.tmp-000000", true},
      {docs() / ".docs.staging-x1Y2z3/0015.conf", true},
      {docs() / "img0015/.07.jpg.tmp-qwerty", true},
      {docs() / "img0015/.img0015.staging-abcdef/07.jpg", true},
      {tmp / ".0015.tar.tmp-ZZZZZZ", true},
      {docs() / "img0015/07.jpg", false},
      {docs() / "img0015/notes.tmp-abcdef", false},          // not hidden: not ours
      {docs() / "photos/.face.jpg.tmp-abcdef", false},       // not a story folder
      {docs() / "img15/.07.jpg.tmp-abcdef", false},          // nor this
      {docs() / "img0015/pages/.07.jpg.tmp-abcdef", false},  // nor below one
      {docs() / "character1.png", false},
  };
  for (const auto& c : cases) writeBytes(c.path, "left by a kill");
  // A story folder that is a link leads outside: not swept through.
  testsupport::TempDir outside;
  writeBytes(outside / ".x.tmp-abcdef", "mine");
  std::filesystem::create_directory_symlink(outside.path(), docs() / "img0016");

  launch(how(false));
  // Swept by the time the app has started, before its first frame.
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(c.path), !c.swept) << c.path;
  EXPECT_TRUE(std::filesystem::exists(outside / ".x.tmp-abcdef"));
  ASSERT_TRUE(runUntil([&] { return createdSecond >= 0; }, 5000));
  runForMs(200);
  EXPECT_TRUE(profileOnDisk().is_object());
  for (const auto& entry : std::filesystem::directory_iterator(docs()))
    EXPECT_FALSE(engine::isLeftoverName(entry.path().filename().string())) << entry.path();
}

}  // namespace
}  // namespace startuptest
