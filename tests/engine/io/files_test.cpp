/*
 * Exercises engine::Files on a scratch tree and checks the outcome through its own calls and,
 * where leftovers matter, through std::filesystem. The fixture lays docs, tmp and res under one
 * TempDir, and a call that names no BaseDir works in docs. Replacing a file is tested at two
 * levels: through files.write, and through an AtomicFileWriter driven by hand, so that a write can
 * be stopped before its commit. Later tests move files within and across file systems and mark
 * them as excluded from backup.
 */
#include "engine/io/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/io/file_ops.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using engine::BaseDir;
using testsupport::TempDir;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  // Must stay declared before files: members are initialised in declaration order, and the paths
  // given to files are built from root.
  TempDir root;
  engine::Files files{root / "docs", root / "tmp", root / "res"};
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works on a half-made
    // tree.
    ASSERT_TRUE(files.createBaseDirectories());
    fs::create_directories(root / "res");
  }
  // Files in a directory other than the named one, e.g. leftovers of a writer.
  std::vector<std::string> entries(const fs::path& dir) {
    // Reads the directory itself instead of asking files.list, so hidden temporary files are
    // counted too. Iteration order is unspecified, hence the sort; a leading dot sorts before
    // letters.
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FilesTest, WriteReadSizeExistsAndList) {
  EXPECT_FALSE(files.exists("profiles"));
  EXPECT_FALSE(files.read("profiles"));
  ASSERT_TRUE(files.write("profiles", "hello"));
  EXPECT_TRUE(files.exists("profiles"));
  EXPECT_TRUE(files.isFile("profiles"));
  EXPECT_EQ(files.read("profiles"), "hello");
  EXPECT_EQ(files.size("profiles"), 5u);
  // Three zero bytes show that content goes by its length, not up to a terminator. They are also
  // shorter than "hello", so a leftover tail of the old text would show.
  ASSERT_TRUE(files.write("profiles", std::string(3, '\0')));
  EXPECT_EQ(files.read("profiles"), std::string(3, '\0'));

  // Both levels are new, so one call has to create the parent as well.
  ASSERT_TRUE(files.createDirectory("img0015/sub"));
  ASSERT_TRUE(files.createDirectory("img0015"));  // existing is fine
  ASSERT_TRUE(files.write("img0015/07.jpg", "x"));
  EXPECT_EQ(files.list(""), (std::vector<std::string>{"img0015", "profiles"}));
  EXPECT_EQ(files.list("img0015"), (std::vector<std::string>{"07.jpg", "sub"}));
  // A plain file and a missing name both give a result that tests false, not an empty list.
  EXPECT_FALSE(files.list("profiles"));
  EXPECT_FALSE(files.list("missing"));
  EXPECT_TRUE(files.isDirectory("img0015"));
  EXPECT_FALSE(files.isFile("img0015"));
  // Only the target remains: no temporary files are left behind.
  EXPECT_EQ(entries(root / "docs"), (std::vector<std::string>{"img0015", "profiles"}));
}

TEST_F(FilesTest, PathLookupPerBaseDirectory) {
  EXPECT_EQ(files.pathFor("a.txt"), root / "docs" / "a.txt");
  EXPECT_EQ(files.pathFor("a.txt", BaseDir::Temporary), root / "tmp" / "a.txt");
  EXPECT_EQ(files.pathFor("sprites/b.png", BaseDir::Resource), root / "res" / "sprites" / "b.png");
  // Components that are just a dot are dropped from the path.
  EXPECT_EQ(files.pathFor("./x/./y"), root / "docs" / "x" / "y");
}

TEST_F(FilesTest, NamesThatLeaveTheirDirectoryAreRefused) {
  // The directory has to exist: otherwise a write to ../outside/f could fail for want of a parent,
  // and the refusal would prove nothing.
  fs::create_directories(root / "outside");
  // The third name enters a, returns to docs, climbs to the root and goes down into outside, so
  // checking only the first component would miss it. The last one names the root, which removeTree
  // would erase with everything below.
  for (const char* name : {"../outside/f", "/etc/passwd", "a/../../outside/f", ".."}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(files.pathFor(name).empty());
    EXPECT_FALSE(files.write(name, "x"));
    EXPECT_FALSE(files.exists(name));
    EXPECT_FALSE(files.read(name));
    EXPECT_FALSE(files.createDirectory(name));
    EXPECT_FALSE(files.removeTree(name));
  }
  EXPECT_FALSE(fs::exists(root / "outside" / "f"));
  EXPECT_TRUE(fs::exists(root / "docs"));
  // The base directory itself cannot be written, moved or removed.
  EXPECT_FALSE(files.remove(""));
  EXPECT_FALSE(files.removeTree("."));
}

TEST_F(FilesTest, AtomicReplaceKeepsOldFileWholeWhenAbandonedBeforeRename) {
  const std::string old(100000, 'o');
  ASSERT_TRUE(files.write("profiles", old));
  {
    // The inner scope sets the moment at which the writer is destroyed. Old and new data differ in
    // letter and length, so a mixture of the two could not compare equal.
    engine::AtomicFileWriter w(files.pathFor("profiles"));
    ASSERT_TRUE(w.isOpen());
    ASSERT_TRUE(w.write(std::string(50000, 'n')));
    // The new data sits in the temporary file only.
    EXPECT_TRUE(fs::exists(w.tempPath()));
    EXPECT_EQ(files.read("profiles"), old);
  }  // destroyed without commit: a failure between write and rename
  EXPECT_EQ(files.read("profiles"), old);
  EXPECT_EQ(entries(root / "docs"), std::vector<std::string>{"profiles"});
}

TEST_F(FilesTest, AtomicReplaceSurvivesAProcessDyingBeforeRename) {
  const std::string old(200000, 'o');
  ASSERT_TRUE(files.write("profiles", old));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child has its own copy of the fixture. Leaving through _exit skips destructors, so neither
  // the writer nor the child's TempDir gets to tidy up the files shared with the parent.
  if (child == 0) {
    engine::AtomicFileWriter w(files.pathFor("profiles"));
    w.write(std::string(300000, 'n'));
    ::_exit(w.isOpen() ? 0 : 1);  // dies without commit or clean-up
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Exit code 0 means the child's writer had opened; with 1 there would have been no interrupted
  // write to examine.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(files.read("profiles"), old);
  // The dead writer's temporary file is beside it, hidden and distinct.
  auto names = entries(root / "docs");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "profiles");
  // rfind with position 0 is a test for a prefix.
  EXPECT_EQ(names[0].rfind(".profiles.tmp-", 0), 0u);
}

TEST_F(FilesTest, CommitReplacesAndFailedCommitReportsWhy) {
  ASSERT_TRUE(files.write("t", "old"));
  engine::AtomicFileWriter w(files.pathFor("t"));
  ASSERT_TRUE(w.write("new"));
  ASSERT_TRUE(w.commit());
  EXPECT_EQ(files.read("t"), "new");
  // A writer commits once; asking again returns false.
  EXPECT_FALSE(w.commit());

  // A directory in the target's place makes the rename fail.
  ASSERT_TRUE(files.createDirectory("d/inner"));
  auto r = files.write("d", "data");
  EXPECT_FALSE(r);
  EXPECT_NE(r.error().find("d"), std::string::npos);
  EXPECT_TRUE(files.isDirectory("d/inner"));
  // The temporary file of the failed write to d is gone as well.
  EXPECT_EQ(entries(root / "docs"), (std::vector<std::string>{"d", "t"}));

  // A missing parent directory fails at once.
  EXPECT_FALSE(files.write("nodir/t", "x"));
}

TEST_F(FilesTest, MoveBetweenDirectoriesAndRemove) {
  ASSERT_TRUE(files.write("0015.mp3", "audio", BaseDir::Temporary));
  ASSERT_TRUE(files.createDirectory("img0015"));
  // The destination already exists, so the move has to replace it.
  ASSERT_TRUE(files.write("img0015/0015.mp3", "stale"));
  ASSERT_TRUE(files.move("0015.mp3", BaseDir::Temporary, "img0015/0015.mp3", BaseDir::Documents));
  EXPECT_EQ(files.read("img0015/0015.mp3"), "audio");
  EXPECT_FALSE(files.exists("0015.mp3", BaseDir::Temporary));

  auto missing = files.move("nothing", BaseDir::Temporary, "x", BaseDir::Documents);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.error().empty());
  // A move that fails leaves its source where it was.
  EXPECT_FALSE(files.move("img0015/0015.mp3", BaseDir::Documents, "nodir/x", BaseDir::Documents));
  EXPECT_TRUE(files.exists("img0015/0015.mp3"));

  EXPECT_FALSE(files.remove("img0015"));  // not empty
  ASSERT_TRUE(files.remove("img0015/0015.mp3"));
  EXPECT_FALSE(files.remove("img0015/0015.mp3"));
  ASSERT_TRUE(files.remove("img0015"));
  ASSERT_TRUE(files.createDirectory("a/b"));
  ASSERT_TRUE(files.write("a/b/c", "1"));
  ASSERT_TRUE(files.removeTree("a"));
  EXPECT_FALSE(files.exists("a"));
}

TEST_F(FilesTest, MoveAcrossFileSystemsCopiesThenRemoves) {
  struct stat here {
  }, shm{};
  // A rename cannot cross devices, so the test needs /dev/shm to have another device number than
  // the scratch tree.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(root.path().c_str(), &here) != 0 || shm.st_dev == here.st_dev)
    GTEST_SKIP() << "no second file system to move across";
  TempDir other("/dev/shm");
  // Only the temporary directory lies on the other device, so each move into Documents crosses
  // over.
  engine::Files cross(root / "docs", other.path(), root / "res");
  const std::string data(3 << 20, 'z');
  ASSERT_TRUE(cross.write("big.tar", data, BaseDir::Temporary));
  ASSERT_TRUE(cross.createDirectory("d", BaseDir::Temporary));
  ASSERT_TRUE(cross.write("d/f", "in dir", BaseDir::Temporary));

  ASSERT_TRUE(cross.move("big.tar", BaseDir::Temporary, "big.tar", BaseDir::Documents));
  EXPECT_EQ(cross.read("big.tar"), data);
  EXPECT_FALSE(cross.exists("big.tar", BaseDir::Temporary));
  // A directory has to arrive with its content, not just as an entry.
  ASSERT_TRUE(cross.move("d", BaseDir::Temporary, "d", BaseDir::Documents));
  EXPECT_EQ(cross.read("d/f"), "in dir");
  EXPECT_FALSE(cross.exists("d", BaseDir::Temporary));
}

TEST_F(FilesTest, ExcludeFromBackupIsRecorded) {
  ASSERT_TRUE(files.write("a", "1"));
  EXPECT_FALSE(files.isExcludedFromBackup(files.pathFor("a")));
  files.excludeFromBackup(files.pathFor("a"));
  EXPECT_TRUE(files.isExcludedFromBackup(files.pathFor("a")));
  // The same file spelled with an extra dot has to match the stored mark.
  EXPECT_TRUE(files.isExcludedFromBackup(root / "docs" / "." / "a"));
  EXPECT_EQ(files.excludedFromBackup().size(), 1u);
}

}  // namespace
