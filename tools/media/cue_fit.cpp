/*
 * Decides how a page's lines are cut into a set number of subtitle cues, and checks that a cue can
 * stand as one line. fitLines trims first, then either joins neighbours or splits long lines, one
 * step at a time until the count is met. Lengths and split points are counted in code points,
 * through codePointOffsets, so an accented letter of two bytes counts once and is never cut apart.
 */
#include "tools/media/cue_fit.hpp"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// Byte offset of each code point, plus the text's end.
std::vector<std::size_t> codePointOffsets(std::string_view s) {
  std::vector<std::size_t> at;
  // Bytes of the form 10xxxxxx continue a code point, so only the others start one: "añ" is three
  // bytes long and gives 0, 1 and the end, 3.
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) at.push_back(i);
  at.push_back(s.size());
  return at;
}

// Code-point ranges [open, close] of each "¿…?" and "¡…!", searched per mark
// left to right without overlaps, as a text reads them.
std::vector<std::pair<std::size_t, std::size_t>> protectedSpans(const std::vector<std::string_view>& cps) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (auto [open, close] : {std::pair{"\xC2\xBF", "?"}, std::pair{"\xC2\xA1", "!"}}) {
    for (std::size_t i = 0; i < cps.size(); ++i) {
      if (cps[i] != open) continue;
      std::size_t j = i + 1;
      while (j < cps.size() && cps[j] != close) ++j;
      if (j == cps.size()) continue;  // never closed: nothing is held together
      spans.push_back({i, j});
      i = j;
    }
  }
  return spans;
}

// Takes the allowed space nearest half the length; the first one wins a tie. "one two three" has
// 13 code points and a middle of 6.5, so the space at 7 beats the one at 3 and gives "one two" and
// "three".
std::optional<std::pair<std::string, std::string>> splitNearMiddle(const std::string& text) {
  const auto offsets = codePointOffsets(text);
  std::vector<std::string_view> cps;
  for (std::size_t k = 0; k + 1 < offsets.size(); ++k)
    cps.push_back(std::string_view(text).substr(offsets[k], offsets[k + 1] - offsets[k]));
  const auto spans = protectedSpans(cps);
  const double middle = double(cps.size()) / 2;
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] != " ") continue;
    if (std::any_of(spans.begin(), spans.end(), [&](auto& s) { return s.first < i && i <= s.second; })) continue;
    if (!best || std::fabs(double(i) - middle) < std::fabs(double(*best) - middle)) best = i;
  }
  if (!best) return std::nullopt;
  return std::pair{trimmed(std::string_view(text).substr(0, offsets[*best])),
                   trimmed(std::string_view(text).substr(offsets[*best + 1]))};
}

}  // namespace

std::vector<int> ownCueCounts(const std::vector<int>& endLines) {
  std::vector<int> out;
  int highest = 0;
  for (int e : endLines) {
    out.push_back(std::max(0, e - highest));
    highest = std::max(highest, e);
  }
  return out;
}

std::size_t codePoints(std::string_view text) { return codePointOffsets(text).size() - 1; }

std::optional<std::vector<std::string>> fitLines(const std::vector<std::string>& given, int count) {
  std::vector<std::string> lines;
  for (const auto& l : given)
    if (auto t = trimmed(l); !t.empty()) lines.push_back(std::move(t));
  // Zero cues succeed with an empty list whatever lines were given, so this test comes before the
  // one for no lines.
  if (count <= 0) return std::vector<std::string>{};
  if (lines.empty()) return std::nullopt;
  // Each pass removes one line. As count is at least 1 here, there is a pair to join on every
  // pass.
  while (int(lines.size()) > count) {
    std::size_t at = 0, fewest = SIZE_MAX;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      const std::size_t n = codePoints(lines[i]) + codePoints(lines[i + 1]);
      if (n < fewest) fewest = n, at = i;
    }
    lines[at] += " " + lines[at + 1];
    lines.erase(lines.begin() + std::ptrdiff_t(at) + 1);
  }
  while (int(lines.size()) < count) {
    std::size_t at = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
      if (codePoints(lines[i]) > codePoints(lines[at])) at = i;
    auto halves = splitNearMiddle(lines[at]);
    if (!halves) return std::nullopt;
    lines[at] = std::move(halves->first);
    lines.insert(lines.begin() + std::ptrdiff_t(at) + 1, std::move(halves->second));
  }
  return lines;
}

std::string cueTextProblem(std::string_view text) {
  if (text.empty()) return "the cue is empty";
  if (isSpace(text.front()) || isSpace(text.back())) return "the cue has spaces at an end";
  if (text.find_first_of("\r\n") != std::string_view::npos) return "the cue is more than one line";
  if (text.find("-->") != std::string_view::npos) return "the cue holds \"-->\"";
  return "";
}

}  // namespace media
