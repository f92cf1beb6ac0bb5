// The merge of an archive into a folder that already holds files: all or
// nothing on a failure, whole files after a kill, and what each kind of
// archive may hold.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/archive/tar_extract.hpp"
#include "engine/io/file_ops.hpp"
#include "tests/engine/archive/tar_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tree_snapshot.hpp"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::treeSnapshot;

namespace {

// The target sits one level down in docs, so a snapshot of docs also shows whatever a merge leaves
// beside the target, not just inside it.
class TarMergeTest : public ::testing::Test {
 protected:
  // Must stay the first member: the two paths below are built from it, and members are initialised
  // in order of declaration.
  TempDir root;
  fs::path archive = root / "0015.tar";
  fs::path target = root / "docs" / "img0015";

  void SetUp() override {
    // Two files the archive replaces, one it leaves, a folder it adds to.
    fs::create_directories(target / "subs");
    ASSERT_TRUE(engine::writeFileAtomic(target / "07.jpg", "old picture"));
    ASSERT_TRUE(engine::writeFileAtomic(target / "subs/es.srt", "old subtitles"));
    ASSERT_TRUE(engine::writeFileAtomic(target / "0015-es.mp3", "narration"));
    // The archive has no entry for the folder extra, so the merge has to create it for 08.jpg.
    ASSERT_TRUE(writeTar(archive, {{TarEntry::File, "07.jpg", "new picture"},
                                   {TarEntry::File, "subs/es.srt", "new subtitles"},
                                   {TarEntry::File, "subs/en.srt", "added subtitles"},
                                   {TarEntry::File, "extra/08.jpg", "added picture"},
                                   {TarEntry::File, "09.jpg", "added too"}}));
  }

  // The number of moves a whole merge of the archive makes.
  int movesOfAWholeMerge() {
    // Merges into a copy, so the real target still holds the old files when the counting is done.
    TempDir other;
    fs::path copy = other / "img0015";
    fs::copy(target, copy, fs::copy_options::recursive);
    int moves = 0;
    engine::TarOptions count;
    // The hook gets the number of the move about to be made, and an empty answer lets it go on.
    // The last number seen is therefore the total.
    count.failMove = [&](int n) {
      moves = n;
      return std::string();
    };
    // EXPECT, because ASSERT returns without a value and can't be used in a function that returns
    // int.
    EXPECT_TRUE(engine::extractTar(archive, copy, count).ok);
    return moves;
  }
};

// Fails the merge at move 1, then at move 2, up to the last. The rounds share one target, which
// works because each failed merge must put it back exactly as it was.
TEST_F(TarMergeTest, AFailureAtAnyMoveLeavesTheTargetByteIdentical) {
  const int moves = movesOfAWholeMerge();
  // Without a lower bound, a count of 0 would skip the loop and the rollback would go untested.
  ASSERT_GE(moves, 5);
  const auto before = treeSnapshot(root / "docs");
  for (int n = 1; n <= moves; ++n) {
    SCOPED_TRACE("failing move " + std::to_string(n));
    engine::TarOptions options;
    int hooks = 0;
    options.onFile = [&](const fs::path&) { ++hooks; };
    options.failMove = [n](int move) { return move == n ? std::string("disk full") : std::string(); };
    engine::TarResult r = engine::extractTar(archive, target, options);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("disk full"), std::string::npos) << r.error;
    // The per-file hook must not run for a merge that fails, even when the failure comes at the
    // last move and the other files were already in place.
    EXPECT_EQ(hooks, 0);
    // Neither new files nor staging or backup folders are left.
    EXPECT_EQ(treeSnapshot(root / "docs"), before);
  }
  // The same target then takes the archive without trouble, so the failed rounds left nothing in
  // the way.
  engine::TarResult whole = engine::extractTar(archive, target);
  ASSERT_TRUE(whole.ok) << whole.error;
  auto after = treeSnapshot(root / "docs");
  EXPECT_EQ(after["img0015/07.jpg"], "new picture");
  EXPECT_EQ(after["img0015/subs/es.srt"], "new subtitles");
  EXPECT_EQ(after["img0015/0015-es.mp3"], "narration");
  // The new keys are 09.jpg, subs/en.srt, extra/ and extra/08.jpg; the two replaced files keep
  // their keys.
  EXPECT_EQ(after.size(), before.size() + 4);  // three files and a folder
}

// A forked child runs the merge and ends itself just before move n. There is no rollback after
// that, so the promise is weaker than for a failure: each file is wholly old or wholly new, and
// what remains of the work can be swept.
TEST_F(TarMergeTest, AKillPartWayLeavesWholeFilesAndALeftoverTheSweepRemoves) {
  const int moves = movesOfAWholeMerge();
  for (int n = 1; n <= moves; ++n) {
    SCOPED_TRACE("killed before move " + std::to_string(n));
    // A new folder for each round, since a killed merge leaves its target half done.
    TempDir run;
    fs::path docs = run / "img0015";
    fs::copy(target, docs, fs::copy_options::recursive);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::TarOptions options;
      options.failMove = [n](int move) {
        // _exit ends the process on the spot, with no destructors and so no cleanup by the merge,
        // much like a kill. Status 0 tells the parent that move n was reached; a merge that
        // returns by itself gives 1 and fails the round.
        if (move == n) ::_exit(0);
        return std::string();
      };
      (void)engine::extractTar(archive, docs, options);
      ::_exit(1);
    }
    int status = 0;
    // The tree may be read only after the child is gone, or it could still be changing.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto tree = treeSnapshot(docs);
    // A missing file fails too: operator[] then yields an empty string, which is neither the old
    // nor the new content.
    EXPECT_TRUE(tree["07.jpg"] == "old picture" || tree["07.jpg"] == "new picture") << tree["07.jpg"];
    EXPECT_TRUE(tree["subs/es.srt"] == "old subtitles" || tree["subs/es.srt"] == "new subtitles");
    EXPECT_EQ(tree["0015-es.mp3"], "narration");
    // The sweep looks in the target folder itself, and a kill before any of the moves, the first
    // included, must leave at least one leftover there.
    EXPECT_GE(engine::sweepLeftovers(docs).entries, 1u);
    for (const auto& entry : fs::directory_iterator(docs))
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
}

// A rule answers with an empty string to accept an entry, or with the reason to refuse it. The
// second member of the rules lists files the archive must hold.
TEST_F(TarMergeTest, RulesRefuseTheWholeArchiveBeforeAnythingLands) {
  const auto before = treeSnapshot(root / "docs");
  struct Case {
    const char* what;
    engine::TarEntryRules rules;
    const char* reason;
  } cases[] = {
      {"an entry the rules refuse",
       {[](const fs::path& entry, bool) {
          // This entry comes last in the archive, so 07.jpg has already been accepted when the
          // refusal comes and must still not land.
          return entry == "extra/08.jpg" ? std::string("no folders here") : std::string();
        },
        {}},
       "'extra/08.jpg': no folders here"},
      {"a folder the rules refuse",
       {[](const fs::path&, bool isDir) { return isDir ? std::string("no folders") : std::string(); }, {}},
       "no folders"},
      {"a required file missing", {{}, {"catalogue"}}, "does not hold 'catalogue'"},
  };
  // Replaces the archive from SetUp with one that has an explicit folder entry, which the isDir
  // rule needs to have something to refuse.
  ASSERT_TRUE(writeTar(archive, {{TarEntry::File, "07.jpg", "new picture"},
                                 {TarEntry::Dir, "extra/"},
                                 {TarEntry::File, "extra/08.jpg", "added picture"}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::TarOptions options;
    options.rules = c.rules;
    engine::TarResult r = engine::extractTar(archive, target, options);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    EXPECT_EQ(treeSnapshot(root / "docs"), before);
  }
  // The same archive goes in once the required file is one it holds, so the refusals above came
  // from the rules alone.
  engine::TarOptions needs;
  needs.rules.required = {"extra/08.jpg"};
  EXPECT_TRUE(engine::extractTar(archive, target, needs).ok);
}

// A swept name is a dot, a name, then .tmp- or .staging- and exactly six letters or digits at the
// very end. The cases that stay each break one part of this, and such files may be a user's own.
TEST(Leftovers, OnlyTheNamesOfWorkInProgressAreSwept) {
  TempDir dir;
  TempDir outside;
  struct Case {
    std::string name;
    bool folder;
    bool swept;
  } cases[] = {
      {".profiles.tmp-Ab12Cd", false, true},
      {".img0015.staging-xY9zQ1", true, true},
      {".documents.staging-000000", true, true},
      {"profiles", false, false},
      {".profiles.tmp-Ab12C", false, false},  // five characters: not mkstemp's
      {"profiles.tmp-Ab12Cd", false, false},  // not hidden
      {".tmp-Ab12Cd", false, false},          // no name before it
      {".x.staging-ab!def", true, false},
      {".x.tmp-ab12cd.jpg", false, false},
      {".hidden", false, false},
  };
  for (const auto& c : cases) {
    if (c.folder) {
      // A staging folder gets a nested file, so the sweep has to delete whole trees and count the
      // bytes inside them.
      fs::create_directories(dir / c.name / "inner");
      ASSERT_TRUE(engine::writeFileAtomic(dir / c.name / "inner" / "07.jpg", "12345"));
    } else {
      ASSERT_TRUE(engine::writeFileAtomic(dir / c.name, "123"));
    }
  }
  // A link with a leftover's name goes, what it points at stays; a leftover
  // in a subfolder is that folder's own sweep.
  ASSERT_TRUE(engine::writeFileAtomic(outside / "keep.jpg", "mine"));
  fs::create_symlink(outside / "keep.jpg", dir / ".link.tmp-abcdef");
  fs::create_directories(dir / "img0015");
  ASSERT_TRUE(engine::writeFileAtomic(dir / "img0015" / ".07.jpg.tmp-abcdef", "x"));

  engine::SweepResult r = engine::sweepLeftovers(dir.path());
  // Three names from the table and the link. The link adds no bytes: the sum is 3 for the tmp file
  // and 5 for each staging folder.
  EXPECT_EQ(r.entries, 4u);
  EXPECT_EQ(r.bytes, 3u + 5u + 5u);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.swept) << c.name;
  // symlink_status asks about the link itself; plain exists would follow it to the file behind it.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".link.tmp-abcdef")));
  EXPECT_EQ(engine::readWholeFile(outside / "keep.jpg"), "mine");
  EXPECT_TRUE(fs::exists(dir / "img0015" / ".07.jpg.tmp-abcdef"));
}

}  // namespace
