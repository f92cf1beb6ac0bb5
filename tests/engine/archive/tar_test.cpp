/*
 * Extracts small archives built by writeTar and compares whole directory trees before and after.
 * The tests cover a new target, an existing one, and archives that must be refused because of an
 * entry, a limit, a clash with the target or a wrong format. A refusal must leave the target as it
 * was and give a reason in the result's error. The fixture supplies paths alone, so a test that
 * needs an existing target creates it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/archive/tar_extract.hpp"
#include "engine/io/file_ops.hpp"
#include "tests/engine/archive/tar_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tree_snapshot.hpp"

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// Whole trees, compared before and after.
const auto snapshot = &testsupport::treeSnapshot;

class TarTest : public ::testing::Test {
 protected:
  // Declared first because the paths below are built from it during initialisation.
  TempDir root;
  fs::path archive = root / "0015.tar";
  fs::path docs = root / "docs";
  fs::path target = docs / "img0015";
};

TEST_F(TarTest, ExtractsFilesAndCreatesParentDirectories) {
  // Large enough to span 586 of tar's 512-byte blocks, so the content can't pass through in a
  // single block.
  const std::string big(300000, 'p');
  ASSERT_TRUE(writeTar(archive, {{TarEntry::File, "07.jpg", big},
                                 {TarEntry::File, "low-07.jpg", "small"},
                                 {TarEntry::File, "subs/es/0015.srt", "1\n00:00:01,000 --> 00:00:02,000\nHola\n\n"},
                                 {TarEntry::Dir, "empty/"},
                                 {TarEntry::File, "./dot.txt", ""}}));
  std::vector<fs::path> hooked;
  engine::TarResult r = engine::extractTar(archive, target, [&](const fs::path& p) { hooked.push_back(p); });
  ASSERT_TRUE(r.ok) << r.error;
  // Files are listed in archive order with the leading ./ removed. The folder entry empty/ is not
  // listed.
  EXPECT_EQ(r.files, (std::vector<std::string>{"07.jpg", "low-07.jpg", "subs/es/0015.srt", "dot.txt"}));
  // The three added numbers are the picture, the 5 bytes of "small" and the 38 bytes of the
  // subtitle; dot.txt is empty and adds nothing.
  EXPECT_EQ(r.bytes, big.size() + 5 + 38);
  // The hook receives final paths under the target, not paths in a staging folder, and in the same
  // order as the list of files.
  EXPECT_EQ(hooked, (std::vector<fs::path>{target / "07.jpg", target / "low-07.jpg", target / "subs/es/0015.srt",
                                           target / "dot.txt"}));
  auto tree = snapshot(target);
  // Four files and three folders: empty/, subs/ and subs/es/, the last two created without entries
  // of their own.
  EXPECT_EQ(tree.size(), 7u);
  EXPECT_EQ(tree["07.jpg"], big);
  EXPECT_EQ(tree["low-07.jpg"], "small");
  EXPECT_EQ(tree.count("empty/"), 1u);
  EXPECT_EQ(tree["dot.txt"], "");
  // Nothing but the target is left beside it.
  EXPECT_EQ(snapshot(docs).size(), tree.size() + 1);
  // The finished folder must be readable by others. A folder with mode 0700, which is what mkdtemp
  // makes, would fail here if it were moved into place unchanged.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::others_read, fs::perms::others_read);
}

// The merge works file by file: subs/old.srt survives next to the new subs/new.srt, so an existing
// folder is added to and not replaced.
TEST_F(TarTest, ReplacesFilesInAnExistingTargetAndKeepsTheRest) {
  fs::create_directories(target / "subs");
  ASSERT_TRUE(engine::writeFileAtomic(target / "0015-es.mp3", "narration"));
  ASSERT_TRUE(engine::writeFileAtomic(target / "07.jpg", "old picture"));
  ASSERT_TRUE(engine::writeFileAtomic(target / "subs/old.srt", "old"));
  ASSERT_TRUE(writeTar(archive, {{TarEntry::File, "07.jpg", "new picture"}, {TarEntry::File, "subs/new.srt", "new"}}));
  // With a slash at the end the path's filename() is empty, so names for work in progress can't
  // simply be taken from it.
  engine::TarResult r = engine::extractTar(archive, target.string() + "/");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(snapshot(target), (std::map<std::string, std::string>{{"0015-es.mp3", "narration"},
                                                                  {"07.jpg", "new picture"},
                                                                  {"subs/", ""},
                                                                  {"subs/new.srt", "new"},
                                                                  {"subs/old.srt", "old"}}));
  // The five entries of the target and img0015/ itself; a forgotten staging folder would make it
  // more.
  EXPECT_EQ(snapshot(docs).size(), 6u);
}

// The bad entry comes third, after a file that would replace an existing one and a file in a new
// folder. Nothing of these may land, which means an archive can't be merged entry by entry as it
// is read.
TEST_F(TarTest, ABadEntryRefusesTheWholeArchiveAndLeavesTheTargetAsItWas) {
  struct Case {
    TarEntry bad;
    std::string reason;
  } cases[] = {
      {{TarEntry::File, "/tmp/zc-absolute-escape.txt", "x"}, "absolute path"},
      {{TarEntry::File, "../escape.txt", "x"}, "\"..\""},
      {{TarEntry::File, "a/../../escape.txt", "x"}, "\"..\""},
      {{TarEntry::File, "a\\..\\escape.txt", "x"}, "backslash"},
      {{TarEntry::Symlink, "link", "", "../../escape.txt"}, "symbolic link"},
      {{TarEntry::Hardlink, "hard", "", "07.jpg"}, "hard link"},
      {{TarEntry::CharDevice, "dev"}, "device"},
      {{TarEntry::Fifo, "pipe"}, "fifo"},
  };
  fs::create_directories(target);
  ASSERT_TRUE(engine::writeFileAtomic(target / "07.jpg", "old picture"));
  const auto before = snapshot(root.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad.name);
    ASSERT_TRUE(writeTar(archive, {{TarEntry::File, "07.jpg", "new picture"},
                                   {TarEntry::File, "sub/first.txt", "1"},
                                   c.bad,
                                   {TarEntry::File, "after.txt", "2"}}));
    // Taken again in each round because the archive lies under root too and its content differs
    // from case to case.
    auto afterWrite = snapshot(root.path());
    int hooks = 0;
    engine::TarResult r = engine::extractTar(archive, target, [&](const fs::path&) { ++hooks; });
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.bad.name), std::string::npos) << r.error;
    EXPECT_TRUE(r.files.empty());
    EXPECT_EQ(hooks, 0);
    // Nothing changed anywhere under the test's root but the archive itself.
    EXPECT_EQ(snapshot(root.path()), afterWrite);
    // This path is outside root, where the snapshots can't see it, so it needs a check of its own.
    EXPECT_FALSE(fs::exists("/tmp/zc-absolute-escape.txt"));
  }
  // Compares with the state before the first case, which would also show a change that built up
  // over the rounds. The archive is taken out since it did not exist then.
  auto after = snapshot(root.path());
  after.erase("0015.tar");
  auto expected = before;
  expected.erase("0015.tar");
  EXPECT_EQ(after, expected);
}

// The three files hold 60 bytes each, 180 in all, and the archive has three entries.
TEST_F(TarTest, LimitsOnEntriesAndSize) {
  ASSERT_TRUE(writeTar(archive, {{TarEntry::File, "a", std::string(60, 'a')},
                                 {TarEntry::File, "b", std::string(60, 'b')},
                                 {TarEntry::File, "c", std::string(60, 'c')}}));
  engine::TarLimits fewEntries;
  fewEntries.maxEntries = 2;
  engine::TarResult r = engine::extractTar(archive, target, {}, fewEntries);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("entries"), std::string::npos) << r.error;

  engine::TarLimits small;
  // The first two files fit with 120 bytes and the third brings the sum to 180. The target must
  // not exist afterwards, although part of the archive was within the limit.
  small.maxTotalBytes = 150;
  r = engine::extractTar(archive, target, {}, small);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("larger"), std::string::npos) << r.error;
  EXPECT_FALSE(fs::exists(target));

  // The limit is inclusive: exactly 180 bytes pass.
  small.maxTotalBytes = 180;
  EXPECT_TRUE(engine::extractTar(archive, target, {}, small).ok);
}

// Three ways an entry can collide: its folder is a link, its own name is already a folder, or its
// folder is already a plain file.
TEST_F(TarTest, ClashesWithTheTargetAreRefused) {
  fs::path outside = root / "outside";
  fs::create_directories(outside);
  fs::create_directories(target / "pictures");
  // Writing through this link would put x.jpg in a folder outside the target.
  fs::create_symlink(outside, target / "linked");
  ASSERT_TRUE(engine::writeFileAtomic(target / "plain", "file"));
  const auto before = snapshot(root.path());
  struct Case {
    std::string name, reason;
  } cases[] = {{"linked/x.jpg", "link"}, {"pictures", "directory"}, {"plain/x.jpg", "file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ok.jpg collides with nothing and comes first, yet it must not land either.
    ASSERT_TRUE(writeTar(archive, {{TarEntry::File, "ok.jpg", "1"}, {TarEntry::File, c.name, "2"}}));
    engine::TarResult r = engine::extractTar(archive, target);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    auto now = snapshot(root.path());
    now.erase("0015.tar");
    auto expected = before;
    expected.erase("0015.tar");
    EXPECT_EQ(now, expected);
  }
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(TarTest, WhatIsNotATarArchiveIsRefused) {
  // An error page saved under the archive's name, as a failed download may leave it. A missing
  // file and an empty one are refused below as well.
  ASSERT_TRUE(engine::writeFileAtomic(archive, "<html><body>403 Forbidden</body></html>"));
  engine::TarResult r = engine::extractTar(archive, target);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(engine::extractTar(root / "missing.tar", target).ok);
  ASSERT_TRUE(engine::writeFileAtomic(archive, ""));
  EXPECT_FALSE(engine::extractTar(archive, target).ok);
  EXPECT_EQ(snapshot(docs).size(), 0u);
}

}  // namespace
