/*
 * Turns the text of a subtitle file into cues, and cues back into text. Reading runs from
 * readSubtitleFile, which checks the size and loads the bytes, to parseSubtitles, which splits
 * them into lines and picks the time lines by position. The line helpers hand out views into the
 * caller's text, so that text must outlive them; the finished cues own copies.
 */
#include "services/subtitles.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>

namespace zorpi {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
int digits(std::string_view s, std::size_t at, std::size_t n) {
  int v = 0;
  for (std::size_t i = 0; i < n; ++i) v = v * 10 + (s[at + i] - '0');
  return v;
}

// The times of a time line, or nothing when it holds fewer than two.
std::optional<std::pair<double, double>> timesOf(std::string_view line) {
  // These stay unset until a group is found; the count test below returns before an unset entry
  // could be read.
  int hm[4], sms[4];
  int colons = 0, commas = 0;
  // Each pattern is searched on its own, left to right, without overlaps.
  for (std::size_t i = 0; i + 3 <= line.size() && colons < 4;) {
    if (isDigit(line[i]) && isDigit(line[i + 1]) && line[i + 2] == ':') {
      hm[colons++] = digits(line, i, 2);
      i += 3;
    } else {
      ++i;
    }
  }
  for (std::size_t i = 0; i + 6 <= line.size() && commas < 2;) {
    if (isDigit(line[i]) && isDigit(line[i + 1]) && line[i + 2] == ',' && isDigit(line[i + 3]) &&
        isDigit(line[i + 4]) && isDigit(line[i + 5])) {
      sms[commas * 2] = digits(line, i, 2);
      sms[commas * 2 + 1] = digits(line, i + 3, 3);
      ++commas;
      i += 6;
    } else {
      ++i;
    }
  }
  if (colons < 4 || commas < 2) return std::nullopt;
  // For "00:01:02,500 --> 00:01:05,000" hm is 0, 1, 0, 1 and sms is 2, 500, 5, 0, which gives
  // 62500 and 65000.
  auto at = [](int h, int m, int s, int ms) { return double((h * 3600 + m * 60 + s) * 1000 + ms); };
  return std::pair{at(hm[0], hm[1], sms[0], sms[1]), at(hm[2], hm[3], sms[2], sms[3])};
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // A last line without a newline is kept; after a final newline the loop condition ends the
    // walk, so no empty line is added.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<SubtitleCue> parseSubtitles(std::string_view text) {
  const auto lines = linesOf(text);
  std::vector<SubtitleCue> cues;
  // Time lines are at indexes 1, 5, 9 and so on. A second text line in the first cue would push
  // the next cue's number to index 5, and reading would stop there.
  for (std::size_t timeLine = 1; timeLine < lines.size(); timeLine += 4) {
    auto times = timesOf(lines[timeLine]);
    if (!times) break;
    std::string_view line = timeLine + 1 < lines.size() ? lines[timeLine + 1] : std::string_view();
    cues.push_back({times->first, times->second, std::string(line)});
  }
  return cues;
}

std::optional<std::vector<SubtitleCue>> readSubtitleFile(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  if (size > kMaxSubtitleBytes) {
    error = path.string() + " is larger than a subtitle file can be";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  // An empty file reads zero bytes and gives an empty list, not a failure.
  std::string text(size, '\0');
  if (!in || !in.read(text.data(), std::streamsize(size))) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return parseSubtitles(text);
}

std::string subtitleTime(double ms) {
  // Rounding comes before the split so that a carry reaches the seconds: 999.6 becomes 1000 and
  // prints 00:00:01,000.
  long long total = ms > 0 ? std::llround(ms) : 0;
  const long long h = total / 3600000, m = total / 60000 % 60, s = total / 1000 % 60, milli = total % 1000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld,%03lld", h, m, s, milli);
  return buf;
}

std::string formatSubtitles(const std::vector<SubtitleCue>& cues) {
  std::string out;
  for (std::size_t i = 0; i < cues.size(); ++i) {
    out += std::to_string(i + 1) + "\n";
    out += subtitleTime(cues[i].st) + " --> " + subtitleTime(cues[i].nd) + "\n";
    out += cues[i].text + "\n\n";
  }
  return out;
}

}  // namespace zorpi
