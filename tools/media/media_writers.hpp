#pragma once
// The files a story's media are made of, written the one way the media tool
// writes them. Tests of the reader write their fixtures with the same
// functions (a narration of tone bursts at its cue times, say).
#include <filesystem>
#include <string>
#include <vector>

#include "services/subtitles.hpp"
#include "tools/assetgen/page_scene.hpp"

namespace media {

// A subtitle file of `cues`; "" on success, else what went wrong.
std::string writeSubtitleFile(const std::filesystem::path& path, const std::vector<zorpi::SubtitleCue>& cues);

// A narration: mono samples (−1..1) at `rate` as a tagged VBR MP3 (quality 9),
// which decodes with every sample in its place.
std::string writeNarrationFile(const std::filesystem::path& path, const std::vector<float>& samples, int rate);

struct ArchiveFile {
  std::string name;  // a bare name: a picture (".jpg", ".png") or a subtitle file (".srt")
  std::string bytes;
};
// A story's picture archive: ustar, regular files at its top only. Refuses
// (writing nothing) a name with a folder part or of another kind.
std::string writePictureArchive(const std::filesystem::path& path, const std::vector<ArchiveFile>& files);

// A story's card thumbnail: its first page with the title band, 390 by 276,
// JPEG quality 80. The catalogue archive and the story's picture archive (as
// its "low-01.jpg") carry these same bytes.
inline constexpr int kCoverWidth = 390, kCoverHeight = 276, kCoverQuality = 80;
std::string writeStoryCover(const std::filesystem::path& path, const std::string& storyId,
                            const assetgen::PageScene& firstPage);

// Speech often stops in the middle of a pitch period; an edge that sharp is
// smeared by the encoder into the silence after it. The last kFadeOutMs of
// each cue's sound are faded out first (a raised cosine).
inline constexpr double kFadeOutMs = 40;
void fadeOutEnd(std::vector<float>& sound, int rate);

// A narration for fixtures: silence with a tone from st to nd of every cue
// (its end faded as a spoken cue's is), then `tailMs` of silence.
std::vector<float> toneBursts(const std::vector<zorpi::SubtitleCue>& cues, int rate, double tailMs = 1500,
                              double hz = 440, float amplitude = 0.5f);

}  // namespace media
