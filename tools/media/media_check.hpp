#pragma once
// Checks a media folder the way the app will meet it: each story's picture
// archive unpacked by the app's own extraction, its pictures at their sizes,
// and each narration decoded by the app's audio decoder against its subtitle
// cues.
#include <filesystem>
#include <string>
#include <vector>

#include "services/subtitles.hpp"

namespace media {

struct CheckOptions {
  std::filesystem::path folder;      // the media server's folder
  std::filesystem::path records;     // the story records
  std::vector<std::string> stories;  // empty: every story with an archive in the folder
};

// How far the sound heard lies from the cue times, at worst.
struct TimingSpread {
  double onsetMs = 0, endMs = 0;
  size_t cues = 0;
  void add(const TimingSpread& o);
};

struct CheckReport {
  std::vector<std::string> problems;
  std::vector<std::string> checked;  // stories looked at
  TimingSpread spread;
  bool ok() const { return problems.empty() && !checked.empty(); }
};

CheckReport checkMedia(const CheckOptions& options);

// Allowed distance between a cue's time and the sound heard: its onset may lie
// 10 ms from st, its end 20 ms from nd.
inline constexpr double kOnsetToleranceMs = 10, kEndToleranceMs = 20;

// Problems of a decoded narration (interleaved stereo at the mixer's rate)
// against its cues: each cue's sound must start within kOnsetToleranceMs of
// st and end within kEndToleranceMs of nd, and every gap must be silent
// (below −45 dBFS). `where` begins each message.
std::vector<std::string> narrationProblems(const std::vector<float>& stereo,
                                           const std::vector<zorpi::SubtitleCue>& cues, const std::string& where,
                                           TimingSpread* spread = nullptr);

}  // namespace media
