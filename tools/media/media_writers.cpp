/*
 * Turns cues, samples and pictures into the files of a story's media, leaving the encoding to the
 * engine and assetgen writers and handing their error text back to the caller. The sound helpers
 * work on samples in memory only, and toneBursts ends its tones with the same fade that fadeOutEnd
 * offers for speech.
 */
#include "tools/media/media_writers.hpp"

#include <cmath>
#include <numbers>

#include "engine/archive/tar_write.hpp"
#include "engine/io/file_ops.hpp"
#include "services/archive_rules.hpp"
#include "tools/assetgen/art.hpp"
#include "tools/assetgen/encode.hpp"

namespace media {

std::string writeSubtitleFile(const std::filesystem::path& path, const std::vector<zorpi::SubtitleCue>& cues) {
  auto written = engine::writeFileAtomic(path, zorpi::formatSubtitles(cues), false);
  return written ? "" : written.error();
}

std::string writeNarrationFile(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
  return assetgen::writeMp3(path.string(), samples, rate, assetgen::Mp3Encoding::taggedVbr(9));
}

std::string writePictureArchive(const std::filesystem::path& path, const std::vector<ArchiveFile>& files) {
  // The names the app's unpacking takes, by the same rule.
  const auto refused = zorpi::pictureArchiveRules().refuse;
  std::vector<engine::TarMember> members;
  for (const auto& f : files) {
    // The rule answers with a reason, and an empty one means the name is accepted. Names are all
    // tested before writeTar runs.
    if (!refused(f.name, false).empty()) return "\"" + f.name + "\" is no picture or subtitle name";
    members.push_back({f.name, f.bytes, false});
  }
  auto written = engine::writeTar(path, members);
  return written ? "" : written.error();
}

std::string writeStoryCover(const std::filesystem::path& path, const std::string& storyId,
                            const assetgen::PageScene& firstPage) {
  return assetgen::writeJpeg(path.string(), assetgen::drawStoryCover(storyId, firstPage, kCoverWidth, kCoverHeight),
                             kCoverQuality);
}

void fadeOutEnd(std::vector<float>& sound, int rate) {
  // At 22050 Hz the fade covers 882 samples; a shorter sound is faded over its whole length.
  const size_t fade = std::min(sound.size(), size_t(rate * kFadeOutMs / 1000));
  // k counts back from the end: the last sample is multiplied by 0, the one halfway through the
  // fade by 0.5.
  for (size_t k = 0; k < fade; ++k)
    sound[sound.size() - 1 - k] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * double(k) / double(fade)));
}

std::vector<float> toneBursts(const std::vector<zorpi::SubtitleCue>& cues, int rate, double tailMs, double hz,
                              float amplitude) {
  double endMs = 0;
  // Takes the latest end of all cues, so the length does not depend on their order.
  for (const auto& c : cues) endMs = std::max(endMs, c.nd);
  std::vector<float> out(size_t(std::ceil((endMs + tailMs) * rate / 1000.0)), 0.f);
  for (const auto& c : cues) {
    const size_t from = size_t(std::llround(c.st * rate / 1000.0)), to = size_t(std::llround(c.nd * rate / 1000.0));
    std::vector<float> tone;
    for (size_t i = from; i <= to; ++i)
      tone.push_back(amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i - from) / rate)));
    fadeOutEnd(tone, rate);
    // The tone includes the sample at nd, which with no tail can fall just past the buffer, hence
    // the second bound.
    for (size_t i = 0; i < tone.size() && from + i < out.size(); ++i) out[from + i] = tone[i];
  }
  return out;
}

}  // namespace media
