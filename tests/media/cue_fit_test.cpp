// How page lines become cues: own counts per page, joins and splits, and what
// a cue may hold.
#include "tools/media/cue_fit.hpp"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Each entry is a running total of cues up to the end of a page. A page's own count is its entry
// less the highest one before it, and never below 0: 71, 86, 80, 111 gives 15 for 86, 0 for 80 and
// 111 - 86 = 25.
TEST(OwnCueCounts, CountByTheRunningMaximum) {
  struct Case {
    std::vector<int> ends, own;
  } cases[] = {
      {{2, 9, 12, 17, 22, 30, 36, 40, 40}, {2, 7, 3, 5, 5, 8, 6, 4, 0}},
      {{2, 9, 14, 21, 29, 39, 47, 51, 52}, {2, 7, 5, 7, 8, 10, 8, 4, 1}},
      // A list that drops: the page after the drop has none of its own and
      // the next counts from the highest entry before it.
      {{2, 20, 28, 33, 41, 49, 62, 71, 86, 80, 111, 116, 124, 131, 132},
       {2, 18, 8, 5, 8, 8, 13, 9, 15, 0, 25, 5, 8, 7, 1}},
      {{1, 3}, {1, 2}},
      {{3, 3}, {3, 0}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(media::ownCueCounts(c.ends), c.own);
    int sum = 0;
    for (int n : c.own) sum += n;
    // The own counts add up to the highest entry, so no cue is lost or counted twice. An empty
    // list has no highest entry to read, hence the 0.
    EXPECT_EQ(sum, c.ends.empty() ? 0 : *std::max_element(c.ends.begin(), c.ends.end()));
  }
}

// An empty list and nullopt differ: a count of 0 is met by no cues at all, while nullopt means
// that the lines cannot be brought to the count.
TEST(FitLines, JoinsTheShortestNeighboursAndSplitsTheLongest) {
  struct Case {
    const char* what;
    Lines lines;
    int count;
    std::optional<Lines> cues;
  } cases[] = {
      {"as many lines as cues", {"Había una vez", "una estrella."}, 2, Lines{"Había una vez", "una estrella."}},
      {"trimmed, empty lines dropped", {"  hola  ", "", " "}, 1, Lines{"hola"}},
      {"the pair with the fewest characters joins",
       {"aaaa aaaa", "bb", "cc", "dddd dddd"},
       3,
       Lines{"aaaa aaaa", "bb cc", "dddd dddd"}},
      {"the first of equal pairs joins", {"ab", "cd", "ef"}, 2, Lines{"ab cd", "ef"}},
      {"joins again until the count fits", {"a", "b", "c", "d"}, 1, Lines{"a b c d"}},
      {"the longest splits at the space nearest its middle", {"one two three four"}, 2, Lines{"one two", "three four"}},
      {"never inside a question", {"Dijo: ¿vienes tú conmigo?"}, 2, Lines{"Dijo:", "¿vienes tú conmigo?"}},
      {"never inside an exclamation", {"¡Qué noche tan bonita! dijo"}, 2, Lines{"¡Qué noche tan bonita!", "dijo"}},
      // Characters, not bytes: "ñññññ ñ" is 13 bytes but 7 characters.
      {"longest by characters", {"ñññññ ñ", "abcdef gh"}, 3, Lines{"ñññññ ñ", "abcdef", "gh"}},
      {"an unclosed question holds nothing together",
       {"¿y si me duermo pronto"},
       2,
       Lines{"¿y si me", "duermo pronto"}},
      {"no cues: nothing is spoken", {"Fin."}, 0, Lines{}},
      {"no space to split", {"Supercalifragilistic"}, 2, std::nullopt},
      {"only spaces inside a question", {"¿Qué tal estás?"}, 2, std::nullopt},
      {"no lines for a page that speaks", {}, 2, std::nullopt},
  };
  // In "one two three four", 18 characters long, the spaces are at 3, 7 and 13; 7 is nearest the
  // middle at 9, so the cut falls after "two".
  for (const auto& c : cases) EXPECT_EQ(media::fitLines(c.lines, c.count), c.cues) << c.what;
}

// The function returns a description of the problem, so an empty string means the text is
// accepted.
TEST(CueText, MustBeOneTrimmedLineWithoutTheArrow) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"Y Lucera se durmió sonriendo.", true},
               {"", false},
               {" leading", false},
               {"trailing ", false},
               {"two\nlines", false},
               {"carriage\rreturn", false},
               {"a --> b", false},
               {"a -> b", true}};
  for (const auto& c : cases) EXPECT_EQ(media::cueTextProblem(c.text).empty(), c.ok) << c.text;
}

TEST(CodePoints, CountCharactersNotBytes) {
  EXPECT_EQ(media::codePoints(""), 0u);
  EXPECT_EQ(media::codePoints("abc"), 3u);
  // Takes 7 bytes in UTF-8, as the opening mark and the accented letter need two each.
  EXPECT_EQ(media::codePoints("¿Qué?"), 5u);
  EXPECT_EQ(media::codePoints("«ñ»"), 3u);
}

}  // namespace
