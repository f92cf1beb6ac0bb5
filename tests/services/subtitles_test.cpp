// Subtitle files as the reader reads them, and back.
#include "services/subtitles.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/archive/tar_extract.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using zorpi::SubtitleCue;

// The expected cues show a reader that steps four lines at a time: number, times, one text line,
// blank line. Times become milliseconds, so 01:02:03,004 is 3600000 + 120000 + 3000 + 4 = 3723004.
// In the out-of-step row "sobra" stands where the blank line belongs, so the next block starts on
// the blank and finds "2" where its times should be, which ends the reading with only "uno" kept.
TEST(Subtitles, ReadTheTimesAndTextsOfEachBlock) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<SubtitleCue> cues;
  } cases[] = {
      {"two cues",
       "1\n00:00:01,000 --> 00:00:04,000\nHabía una vez\n\n2\n00:00:04,500 --> 00:00:08,000\nuna estrella.\n\n",
       {{1000, 4000, "Había una vez"}, {4500, 8000, "una estrella."}}},
      {"hours above 0",
       "1\n01:02:03,004 --> 10:00:00,999\n¿Dónde? ¡Aquí!\n\n",
       {{3723004, 36000999, "¿Dónde? ¡Aquí!"}}},
      {"line ends with CR",
       "1\r\n00:00:01,000 --> 00:00:02,000\r\nñandú\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,500\r\nfin\r\n\r\n",
       {{1000, 2000, "ñandú"}, {3000, 4500, "fin"}}},
      {"the arrow and other marks are not read",
       "1\n[00:00:01,250]  00:00:02,500 X1:2\ntexto\n\n",
       {{1250, 2500, "texto"}}},
      {"no blank line at the end", "1\n00:00:01,000 --> 00:00:02,000\núltima", {{1000, 2000, "última"}}},
      {"a text line left out at the very end", "1\n00:00:01,000 --> 00:00:02,000", {{1000, 2000, ""}}},
      {"reading stops at a block without two times",
       "1\n00:00:01,000 --> 00:00:02,000\nuno\n\n2\n00:00:03,000\ndos\n\n3\n00:00:05,000 --> 00:00:06,000\ntres\n\n",
       {{1000, 2000, "uno"}}},
      {"a block of the wrong length puts the reading out of step",
       "1\n00:00:01,000 --> 00:00:02,000\nuno\nsobra\n\n2\n00:00:03,000 --> 00:00:04,000\ndos\n\n",
       {{1000, 2000, "uno"}}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(zorpi::parseSubtitles(c.text), c.cues) << c.what;
}

TEST(Subtitles, WrittenFormReadsBackTheSame) {
  // The fraction in 999.6 forces a rounding: it is written as 00:00:01,000, not cut to
  // 00:00:00,999. The second cue fills every field of the time, as 3600000 + 61001 is
  // 01:01:01,001.
  const std::vector<SubtitleCue> cues{{0, 999.6, "Título"}, {3600000 + 61001, 3600000 + 62002, "«¿Qué pasa?», dijo."}};
  const std::string text = zorpi::formatSubtitles(cues);
  EXPECT_EQ(text,
            "1\n00:00:00,000 --> 00:00:01,000\nTítulo\n\n2\n01:01:01,001 --> 01:01:02,002\n«¿Qué pasa?», dijo.\n\n");
  auto back = zorpi::parseSubtitles(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], (SubtitleCue{0, 1000, "Título"}));  // times are whole milliseconds
  EXPECT_EQ(back[1], cues[1]);
  // A time below zero is written as zero.
  EXPECT_EQ(zorpi::subtitleTime(-5), "00:00:00,000");
}

TEST(Subtitles, FilesLargerThanOneMebibyteAreRefused) {
  testsupport::TempDir dir;
  std::string block = "1\n00:00:01,000 --> 00:00:02,000\nuna línea\n\n";
  // Whole blocks are added while they still fit, so the text ends less than one block below the
  // limit and never above it.
  std::string big;
  while (big.size() + block.size() <= zorpi::kMaxSubtitleBytes) big += block;
  std::ofstream(dir / "fits.srt", std::ios::binary) << big;
  // The padding brings this file to exactly kMaxSubtitleBytes + 1 bytes. Binary mode keeps every
  // newline at one byte, and the temporary stream closes the file at the end of the statement,
  // before it is read back.
  std::ofstream(dir / "big.srt", std::ios::binary)
      << big << std::string(zorpi::kMaxSubtitleBytes - big.size() + 1, '\n');
  std::string error;
  auto fits = zorpi::readSubtitleFile(dir / "fits.srt", error);
  ASSERT_TRUE(fits) << error;
  // Each copy of the block gives one cue, so the division is exact and a cue lost near the limit
  // would show.
  EXPECT_EQ(fits->size(), big.size() / block.size());
  EXPECT_FALSE(zorpi::readSubtitleFile(dir / "big.srt", error));
  EXPECT_NE(error.find("larger"), std::string::npos) << error;
  EXPECT_FALSE(zorpi::readSubtitleFile(dir / "missing.srt", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

// The British narration of 0342, whose page list drops: it holds its
// largest entry's worth of cues, 132, and writes back to the same text.
TEST(Subtitles, TheMadeFileOfADroppingPageListRoundTrips) {
  const std::filesystem::path archive = ZC_BUILD_DIR "/media/0342.tar";
  if (!std::filesystem::exists(archive)) GTEST_SKIP() << "the sample media are not made";
  testsupport::TempDir dir;
  ASSERT_TRUE(engine::extractTar(archive, dir.path()));
  std::string error;
  auto cues = zorpi::readSubtitleFile(dir / "audio0342__en_bre_qf__the_flea_circus.srt", error);
  ASSERT_TRUE(cues) << error;
  EXPECT_EQ(cues->size(), 132u);
  // The comparison is strict: a cue may not start at the very time the one before it ends. The
  // message counts from 1, as the blocks in the file do.
  for (size_t i = 1; i < cues->size(); ++i) EXPECT_GT((*cues)[i].st, (*cues)[i - 1].nd) << "cue " << i + 1;
  // The file is read again as raw bytes, because the written form must match it down to the line
  // ends.
  std::ifstream in(dir / "audio0342__en_bre_qf__the_flea_circus.srt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(zorpi::formatSubtitles(*cues), text);
}

}  // namespace
