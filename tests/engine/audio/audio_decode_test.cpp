/*
 * Writes short tones to disk and decodes them again, checking length, level and channel layout in
 * the mix format, which is interleaved stereo at 44100 frames a second. Each format goes through
 * both ways of loading, as a sound and as a stream, and must meet the same limits. The remaining
 * tests cover files that can't be read and seeking at a foreign sample rate.
 */
#include <gtest/gtest.h>

#include "engine/audio/clip.hpp"
#include "engine/audio/frame_source.hpp"
#include "tests/engine/audio/audio_files.hpp"

using namespace engine::audio;

namespace {

struct DecodeCase {
  // Used for the scratch folder and as the suffix of the test's name, so it must be unique and
  // made of letters and digits.
  const char* name;
  const char* file;
  int rate;
  int channels;
  int format;
  double toleranceMs;  // lossy encoders add padding
};

class DecodeFormats : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeFormats, SoundAndStreamDecodeToTheMixFormatAtTheRightLength) {
  const DecodeCase& c = GetParam();
  auto dir = testsupport::scratchDir("services", std::string("decode-") + c.name);
  std::string path = (dir / c.file).string();
  ASSERT_TRUE(testaudio::writeTone(path, 1000, c.rate, c.channels, c.format));

  std::string err;
  auto sound = Clip::loadSound(path, &err);
  ASSERT_TRUE(sound) << err;
  EXPECT_FALSE(sound->isStream());
  EXPECT_NEAR(sound->durationMs(), 1000, c.toleranceMs);

  auto stream = Clip::loadStream(path, &err);
  ASSERT_TRUE(stream) << err;
  EXPECT_TRUE(stream->isStream());

  // Read everything of both and compare level and length: same decoder path, so they agree.
  for (const auto& clip : {sound, stream}) {
    auto src = clip->makeSource(&err);
    ASSERT_TRUE(src) << err;
    // Room for 1000 frames of two samples each; read counts frames, not samples.
    std::vector<float> buf(2 * 1000);
    int64_t frames = 0;
    double sum = 0, sumLeftMinusRight = 0;
    // Reads may return fewer frames than asked for; 0 ends the loop.
    for (int n; (n = src->read(buf.data(), 1000)) > 0;) {
      frames += n;
      for (int i = 0; i < n; ++i) {
        sum += double(buf[i * 2]) * buf[i * 2];
        sumLeftMinusRight += std::abs(buf[i * 2] - buf[i * 2 + 1]);
      }
    }
    // Counted in mix frames: the 22050 Hz file must come out as about 44100 frames, twice what it
    // holds.
    EXPECT_NEAR(framesToMs(frames), 1000, c.toleranceMs) << clip->path();
    // A sine of amplitude 0.5 has an RMS of about 0.354; mono is copied to both sides.
    EXPECT_NEAR(std::sqrt(sum / frames), 0.354, 0.03);
    // Holds for the stereo file too, since writeTone puts the same sample in both channels.
    EXPECT_NEAR(sumLeftMinusRight / frames, 0.0, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecodeFormats,
    ::testing::Values(DecodeCase{"wav44", "tone.wav", 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.05},
                      DecodeCase{"wav22stereo", "tone22.wav", 22050, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.05},
                      DecodeCase{"wav48", "tone48.wav", 48000, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.05},
                      DecodeCase{"ogg", "tone.ogg", 44100, 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 30},
                      DecodeCase{"mp3", "tone.mp3", 44100, 1, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decode, MissingOrUnreadableFilesAreErrorValues) {
  auto dir = testsupport::scratchDir("services", "decode-bad");
  std::string err;
  EXPECT_FALSE(Clip::loadSound((dir / "none.mp3").string(), &err));
  EXPECT_NE(err.find("none.mp3"), std::string::npos);
  std::string junk = (dir / "junk.wav").string();
  FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("this is not audio at all", f);
  std::fclose(f);
  // Cleared so that the message about the missing file can't pass for one about this file.
  err.clear();
  EXPECT_FALSE(Clip::loadStream(junk, &err));
  EXPECT_FALSE(err.empty());
}

TEST(Decode, StreamSeeksByMixFramesAcrossRates) {
  auto dir = testsupport::scratchDir("services", "decode-seek");
  std::string path = (dir / "t22.wav").string();
  ASSERT_TRUE(testaudio::writeTone(path, 1000, 22050));
  std::string err;
  auto d = FileDecoder::open(path, &err);
  ASSERT_TRUE(d) << err;
  // Positions are in mix frames whatever the file's rate: 600 ms are 26460 here, though the file
  // itself has 13230 frames up to that point.
  ASSERT_TRUE(d->seek(msToFrames(600)));
  EXPECT_EQ(d->position(), msToFrames(600));
  std::vector<float> buf(2 * 44100);
  // Asks for a whole second but gets the 400 ms that are left, about 17640 frames.
  int n = d->read(buf.data(), 44100);
  EXPECT_NEAR(framesToMs(n), 400, 0.1);
  EXPECT_FALSE(d->seek(msToFrames(2000)));  // past the end
}

}  // namespace
