#pragma once
// Subtitle files beside the narration: the common subtitle form restricted to
// one text line per cue. A file is blocks of four lines: the cue number, the
// time line "HH:MM:SS,mmm --> HH:MM:SS,mmm", the text line and a blank line;
// numbered from 1, UTF-8 without a byte-order mark, lines ended by LF.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorpi {

// One cue: start and end in ms from the start of the narration, and its text.
struct SubtitleCue {
  double st = 0, nd = 0;
  std::string text;
  bool operator==(const SubtitleCue&) const = default;
};

// A larger file is no subtitle file of ours: it is refused unread.
inline constexpr std::size_t kMaxSubtitleBytes = std::size_t(1) << 20;

// The cues of a subtitle text, read as the reader reads them: lines without
// their ends (a "\r" before the "\n" is dropped), taken four at a time; the
// second line of a block gives the times (the first four groups of two digits
// and a colon: hours and minutes of start and end; the first two groups of two
// digits, a comma and three digits: seconds and milliseconds), the third line
// the text, unchanged. Reading stops at the first block whose time line does
// not hold two times, keeping the cues before it.
std::vector<SubtitleCue> parseSubtitles(std::string_view text);

// The cues of a subtitle file; nothing, with the reason in `error`, when it
// cannot be read or is larger than kMaxSubtitleBytes.
std::optional<std::vector<SubtitleCue>> readSubtitleFile(const std::filesystem::path& path, std::string& error);

// "HH:MM:SS,mmm" of a time in ms, rounded to the nearest ms (negative times as 0).
std::string subtitleTime(double ms);

// The file text of `cues` in the form above (the last block ends with its
// blank line too). The caller keeps each text on one line.
std::string formatSubtitles(const std::vector<SubtitleCue>& cues);

}  // namespace zorpi
