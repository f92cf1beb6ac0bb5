// The narration timeline and the files the media are made of: subtitle
// files, tagged narration MP3s heard through the app's decoder, archives.
#include <gtest/gtest.h>

#include <set>

#include "engine/archive/tar_extract.hpp"
#include "engine/archive/tar_write.hpp"
#include "engine/audio/frame_source.hpp"
#include "engine/io/file_ops.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/assetgen/encode.hpp"
#include "tools/media/media_check.hpp"
#include "tools/media/media_writers.hpp"
#include "tools/media/timeline.hpp"

namespace {

using zorpi::SubtitleCue;

TEST(Timeline, LeadInGapsBetweenCuesAndPagesAndTail) {
  media::TimelineRules rules;
  rules.rate = 1000;  // one sample a millisecond, for readable figures
  const auto t = media::layOutCues({100, 200, 50, 80}, {1, 1, 2, 4}, rules);
  EXPECT_EQ(t.starts, (std::vector<int64_t>{1000, 1550, 3150, 4600}));
  ASSERT_EQ(t.cues.size(), 4u);
  EXPECT_EQ(t.cues[0], (SubtitleCue{1000, 1099, ""}));
  EXPECT_EQ(t.cues[1], (SubtitleCue{1550, 1749, ""}));
  EXPECT_EQ(t.cues[2], (SubtitleCue{3150, 3199, ""}));
  // A page with no cue of its own between two pages: one page gap, not two.
  EXPECT_EQ(t.cues[3], (SubtitleCue{4600, 4679, ""}));
  EXPECT_EQ(t.length, 4680 + 1500);
  // A page plays on for half the gap and 300 ms past its last cue: not into the next page.
  EXPECT_LT(t.cues[1].nd + (t.cues[2].st - t.cues[1].nd) / 2 + 300, t.cues[2].st);
}

TEST(Timeline, CountsInSamplesAtTheSpeechRate) {
  const auto t = media::layOutCues({22050}, {1}, media::TimelineRules{});
  EXPECT_EQ(t.starts[0], 22050);
  EXPECT_DOUBLE_EQ(t.cues[0].st, 1000);
  EXPECT_NEAR(t.cues[0].nd, 2000, 0.05);
  EXPECT_EQ(t.length, 2 * 22050 + 33075);
}

std::vector<SubtitleCue> someCues() {
  return {{1000, 2400, "La estrella dormilona"}, {2850, 4000, "¿Dónde está Lucera?"}, {5400, 7200, "¡Aquí!"}};
}

// A narration of tone bursts at its cue times, heard back through the app's
// decoder: the tagged VBR file puts every burst where its cue is; the untagged
// constant-rate file is heard about 50 ms late.
TEST(NarrationFile, TaggedVbrIsHeardAtItsCueTimes) {
  testsupport::TempDir dir;
  const auto cues = someCues();
  const auto samples = media::toneBursts(cues, 22050);
  struct Case {
    const char* what;
    bool tagged;
    bool inTime;
  } cases[] = {{"tagged VBR", true, true}, {"constant rate, no tag", false, false}};
  for (const auto& c : cases) {
    const auto path = dir / (std::string(c.tagged ? "vbr" : "cbr") + ".mp3");
    const std::string error = c.tagged ? media::writeNarrationFile(path, samples, 22050)
                                       : assetgen::writeMp3(path.string(), samples, 22050, 32);
    ASSERT_EQ(error, "");
    std::vector<float> stereo;
    std::string why;
    ASSERT_TRUE(engine::audio::decodeWhole(path.string(), stereo, &why)) << why;
    media::TimingSpread spread;
    const auto problems = media::narrationProblems(stereo, cues, c.what, &spread);
    EXPECT_EQ(problems.empty(), c.inTime) << c.what << ": " << (problems.empty() ? "" : problems.front());
    EXPECT_EQ(spread.cues, cues.size());
    if (c.inTime) {
      EXPECT_LT(spread.onsetMs, 1.0) << c.what;
    } else {
      EXPECT_GT(spread.onsetMs, 40.0) << c.what;
    }
  }
}

TEST(NarrationFile, SoundInAGapOrAMissingCueIsReported) {
  auto cues = someCues();
  auto samples = media::toneBursts(cues, 22050);
  // A stray click half way between the second and third cue.
  samples[size_t(4700 * 22.05)] = 0.5f;
  testsupport::TempDir dir;
  ASSERT_EQ(media::writeNarrationFile(dir / "n.mp3", samples, 22050), "");
  std::vector<float> stereo;
  std::string why;
  ASSERT_TRUE(engine::audio::decodeWhole((dir / "n.mp3").string(), stereo, &why)) << why;
  auto problems = media::narrationProblems(stereo, cues, "n");
  ASSERT_FALSE(problems.empty());
  bool gap = false;
  for (const auto& p : problems) gap = gap || p.find("in the gap") != std::string::npos;
  EXPECT_TRUE(gap) << problems.front();

  // A cue where nothing is spoken.
  cues.push_back({9000, 9500, "silencio"});
  problems = media::narrationProblems(stereo, cues, "n");
  EXPECT_NE(problems.back().find("nothing is heard"), std::string::npos) << problems.back();
}

TEST(SubtitleFile, WrittenAndReadBack) {
  testsupport::TempDir dir;
  ASSERT_EQ(media::writeSubtitleFile(dir / "a.srt", someCues()), "");
  std::string error;
  auto back = zorpi::readSubtitleFile(dir / "a.srt", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, someCues());
  const std::string text = *engine::readWholeFile(dir / "a.srt");
  EXPECT_EQ(text.rfind("1\n00:00:01,000 --> 00:00:02,400\nLa estrella dormilona\n\n2\n", 0), 0u);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_TRUE(text.ends_with("¡Aquí!\n\n"));
}

TEST(PictureArchive, HoldsBareNamesOfPicturesAndSubtitlesOnly) {
  testsupport::TempDir dir;
  const std::vector<media::ArchiveFile> files{
      {"01.jpg", "jpeg"}, {"low-01.jpg", "small"}, {"02.png", "png"}, {"audio0015__es_cas_qx__a.srt", "1\n"}};
  ASSERT_EQ(media::writePictureArchive(dir / "0015.tar", files), "");
  auto unpacked = engine::extractTar(dir / "0015.tar", dir / "img0015");
  ASSERT_TRUE(unpacked) << unpacked.error;
  EXPECT_EQ(unpacked.files,
            (std::vector<std::string>{"01.jpg", "low-01.jpg", "02.png", "audio0015__es_cas_qx__a.srt"}));
  EXPECT_EQ(*engine::readWholeFile(dir / "img0015" / "low-01.jpg"), "small");

  for (const char* bad : {"img0015/01.jpg", "../01.jpg", ".hidden.jpg", "notes.txt", "01.mp3", ""}) {
    EXPECT_NE(media::writePictureArchive(dir / "bad.tar", {{bad, "x"}}), "") << bad;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.tar")) << bad;
  }
}

TEST(TarWriter, SameMembersGiveTheSameBytes) {
  testsupport::TempDir dir;
  const std::vector<engine::TarMember> members{{"img0015/", "", true}, {"img0015/low-01.jpg", "abc", false}};
  ASSERT_TRUE(engine::writeTar(dir / "a.tar", members));
  ASSERT_TRUE(engine::writeTar(dir / "b.tar", members));
  EXPECT_EQ(engine::readWholeFile(dir / "a.tar"), engine::readWholeFile(dir / "b.tar"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.tar.partial"));
  // A folder that is not there: no archive, no half-written file.
  auto failed = engine::writeTar(dir / "missing" / "c.tar", members);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
