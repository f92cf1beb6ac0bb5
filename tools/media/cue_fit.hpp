#pragma once
// How a page's lines become its subtitle cues: the rules every story text is
// written against, as pure functions over plain data.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// The number of cues each page has of its own, from a variant's list of last
// cues per page: E[n] minus the highest entry before it, never below 0 (so a
// list that drops counts by its running maximum). Page 1's count includes
// the title cue.
std::vector<int> ownCueCounts(const std::vector<int>& endLines);

// Code points of a UTF-8 text (what the texts' authors count as characters).
std::size_t codePoints(std::string_view text);

// Fits a page's lines to `count` cues. Lines are trimmed and empty ones
// dropped; while there are too many, the neighbouring pair with the fewest
// characters together is joined (the first such pair); while there are too
// few, the longest line (the first of the longest) is split at the space
// nearest its middle, never inside "¿…?" or "¡…!". Nothing when no lines are
// given for a count above 0 or a line that must be split has no such space.
std::optional<std::vector<std::string>> fitLines(const std::vector<std::string>& lines, int count);

// Why a cue's text cannot be shown on one line of the page band, or "" when
// it can: it must be trimmed, not empty, on one line and hold no "-->".
std::string cueTextProblem(std::string_view text);

}  // namespace media
