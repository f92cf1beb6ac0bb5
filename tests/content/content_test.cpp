// Checks the shipped content (story records, catalogue, text table, tips and
// tutorials) against the figures the app and the authoring command rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content_support.hpp"

using nlohmann::ordered_json;
using contenttest::countOf;
using contenttest::expectSpanishMarksBalanced;

namespace {

// The five variants that titles and descriptions must cover. Narration may exist for fewer, so
// tests about audio loop over a row's narrated list instead.
const std::vector<std::string> kVariants = {"es-es", "es-lat", "en-us", "en-us-b", "en-uk"};
// The no-break space takes two bytes in UTF-8, so code that steps over it must advance by its
// size.
const std::string kNbsp = "\xC2\xA0";

// Reads a file below the source directory, whatever the working directory is. A missing or
// malformed file is recorded as a failure without an exception, and the caller gets a null or
// discarded value. The ordered type keeps the keys as the file has them, which the field and
// catalogue order checks depend on.
ordered_json loadJson(const std::string& relative) {
  const std::string path = std::string(ZC_SOURCE_DIR) + "/" + relative;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot open " << path;
    return ordered_json();
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: a syntax error yields a discarded value, which the
  // next line reports with the path.
  ordered_json value = ordered_json::parse(text.str(), nullptr, false);
  if (value.is_discarded()) ADD_FAILURE() << path << " is not valid JSON";
  return value;
}

// Matches the prefix at position 0 only, so both "es-es" and "es-lat" count as Spanish.
bool isSpanish(const std::string& variant) { return variant.rfind("es", 0) == 0; }

// Cuts at each plain or no-break space without merging neighbours. "a b" gives 2 words, two spaces
// in a row add an empty word, and an empty text gives one empty word, so a doubled space pushes a
// text towards its word limit.
std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string current;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      words.push_back(current);
      current.clear();
      ++i;
    } else if (text.compare(i, kNbsp.size(), kNbsp) == 0) {
      words.push_back(current);
      current.clear();
      i += kNbsp.size();
    } else {
      // Other characters are copied byte by byte, which keeps multi-byte letters intact because
      // their bytes stay in order.
      current += text[i++];
    }
  }
  // The last word has no separator behind it and would be lost without this.
  words.push_back(current);
  return words;
}

// Title → narration slug: lower case, accents dropped, every run of other
// characters turned into one "_".
std::string slugOf(const std::string& title) {
  // The keys are two-byte UTF-8 sequences. Capitals map straight to lower-case letters because
  // tolower below handles only ASCII.
  static const std::map<std::string, char> accented = {
      {"\xC3\xA1", 'a'}, {"\xC3\xA9", 'e'}, {"\xC3\xAD", 'i'}, {"\xC3\xB3", 'o'}, {"\xC3\xBA", 'u'},
      {"\xC3\xBC", 'u'}, {"\xC3\xB1", 'n'}, {"\xC3\x81", 'a'}, {"\xC3\x89", 'e'}, {"\xC3\x8D", 'i'},
      {"\xC3\x93", 'o'}, {"\xC3\x9A", 'u'}, {"\xC3\x91", 'n'}};
  std::string out;
  // A separator is only remembered here and gets written in front of the next kept character. Runs
  // therefore shrink to one "_" and none stands at either end: "¡Hola, Año!" becomes "hola_ano".
  bool pendingSeparator = false;
  auto emit = [&](char c) {
    if (pendingSeparator && !out.empty()) out += '_';
    pendingSeparator = false;
    out += c;
  };
  for (size_t i = 0; i < title.size();) {
    const unsigned char c = static_cast<unsigned char>(title[i]);
    // The cast to unsigned char is needed because isalnum is undefined for negative values. The
    // test against 0x80 leaves bytes of multi-byte characters to the lookup below.
    if (std::isalnum(c) && c < 0x80) {
      emit(static_cast<char>(std::tolower(c)));
      ++i;
      continue;
    }
    // An accented letter needs its second byte, so a lone byte at the end of the title is not
    // looked up.
    if (c >= 0x80 && i + 1 < title.size()) {
      auto found = accented.find(title.substr(i, 2));
      if (found != accented.end()) {
        emit(found->second);
        i += 2;
        continue;
      }
    }
    // Both bytes of a character such as "¿" pass through here one after the other and together
    // still make a single separator.
    pendingSeparator = true;
    ++i;
  }
  return out;
}

// ---------------------------------------------------------------- records

struct StoryRow {
  std::string id;
  // The number of pictures, and also the length of each narrated variant's page list.
  int pages;
  // The file extension shared by the story's pictures.
  std::string kind;
  // In the order of the record's zorpiLang keys, because the two are compared as sequences.
  std::vector<std::string> narrated;
  // The record carries needsBackground with "yes" exactly when this is set.
  bool background;
  // Whether the catalogue offers the story. It also decides how the page lists must end, see
  // PageListsFollowTheRules.
  bool listed;
};

// GoogleTest prints a failing parameter with this, so the message shows the story's id and not the
// raw bytes of the row.
std::ostream& operator<<(std::ostream& os, const StoryRow& row) { return os << row.id; }

// Has to stay above kStories, whose rows copy it during initialisation. Objects at this level are
// initialised from top to bottom.
const std::vector<std::string> kAll = {"es-es", "es-lat", "en-us", "en-us-b", "en-uk"};

// Each of the 45 rows becomes one instance of every StoryRecord test. A new or changed row also
// changes the totals in FiguresAcrossAllRecords, and a listed one the order in StoryCatalogue.
const std::vector<StoryRow> kStories = {
    {"0015", 9, "jpg", kAll, false, true},
    {"0021", 8, "jpg", {"es-lat", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0022", 8, "jpg", {"es-lat", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0032", 10, "jpg", {"es-lat", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0035", 9, "jpg", {"es-lat", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0036", 9, "jpg", {"es-lat", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0043", 7, "jpg", {"es-es", "es-lat", "en-us", "en-uk"}, false, true},
    {"0054", 10, "jpg", {"es-lat"}, false, true},
    {"0069", 9, "jpg", {"es-lat", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0075", 8, "jpg", {"es-lat", "en-us-b", "en-uk"}, false, true},
    {"0080", 10, "jpg", {"es-lat", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0087", 9, "jpg", {"es-es", "es-lat", "en-us-b", "en-uk"}, false, true},
    {"0098", 9, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0107", 10, "jpg", {"es-lat", "en-us", "en-uk"}, false, true},
    {"0133", 9, "jpg", {"es-es", "es-lat", "en-us", "en-uk"}, false, false},
    {"0141", 10, "jpg", kAll, false, true},
    {"0171", 10, "jpg", kAll, false, true},
    {"0175", 11, "jpg", kAll, false, true},
    {"0189", 14, "png", {"es-es", "es-lat", "en-us", "en-uk"}, true, true},
    {"0192", 10, "jpg", kAll, false, true},
    {"0199", 10, "jpg", kAll, false, true},
    {"0200", 11, "jpg", kAll, false, true},
    {"0202", 9, "jpg", kAll, false, true},
    {"0205", 10, "jpg", kAll, false, false},
    {"0216", 8, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0219", 9, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0222", 10, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0224", 10, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0235", 13, "png", kAll, true, true},
    {"0239", 11, "jpg", {"es-lat", "en-us-b", "en-uk"}, false, true},
    {"0244", 9, "jpg", {"es-lat", "en-us-b", "en-uk"}, false, true},
    {"0251", 10, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0252", 10, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0316", 9, "png", {"es-es", "en-us", "en-uk"}, true, true},
    {"0333", 10, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0340", 16, "jpg", {"es-es", "en-us-b", "en-uk"}, false, true},
    {"0342", 15, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0354", 10, "jpg", {"es-es", "en-us", "en-uk"}, false, true},
    {"0357", 10, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
    {"0360", 9, "jpg", kAll, false, true},
    {"0410", 10, "jpg", kAll, false, true},
    {"0420", 9, "jpg", {"es-lat", "en-uk"}, false, true},
    {"0458", 17, "jpg", {"es-es", "en-us-b", "en-uk"}, false, true},
    {"0480", 9, "jpg", {"es-es", "en-us", "en-uk"}, false, true},
    {"0509", 14, "jpg", {"es-es", "en-us", "en-us-b", "en-uk"}, false, true},
};

// Lists whose first entry is not 2.
const std::map<std::pair<std::string, std::string>, int> kFirstEntry = {
    {{"0087", "es-es"}, 1},  {{"0175", "es-es"}, 1},   {{"0202", "es-es"}, 1}, {{"0022", "es-lat"}, 3},
    {{"0036", "es-lat"}, 3}, {{"0458", "en-us-b"}, 3}, {{"0458", "en-uk"}, 3}};

// The one list whose British subtitle file is still to be corrected: its tenth
// entry is below the ninth.
bool isKnownDecrease(const std::string& id, const std::string& variant) { return id == "0342" && variant == "en-uk"; }

ordered_json loadRecord(const std::string& id) { return loadJson("mediapacks/" + id + ".json"); }

// Loaded on first use and then shared, since every story's test asks for it. loadRecord in
// contrast reads its file again on each call.
const ordered_json& catalogue() {
  static const ordered_json value = loadJson("mediapacks/catalogue.json");
  return value;
}

class StoryRecord : public ::testing::TestWithParam<StoryRow> {};

// Compares the keys as a sequence, so a missing, additional or moved field fails. needsBackground
// and zorpiTextFile stand after the common fields.
TEST_P(StoryRecord, HasTheFieldsOfTheFormat) {
  const StoryRow& row = GetParam();
  const ordered_json record = loadRecord(row.id);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record.value("id", ""), row.id);
  std::vector<std::string> expected = {"id",          "zorpiLang", "zorpiPageEndLine", "zorpiTitle", "zorpiDescription",
                                       "zorpiImages", "teaching"};
  if (row.background) expected.push_back("needsBackground");
  // The one story whose record names its subtitle files itself.
  if (row.id == "0239") expected.push_back("zorpiTextFile");
  std::vector<std::string> actual;
  for (const auto& item : record.items()) actual.push_back(item.key());
  EXPECT_EQ(actual, expected);
  // The value is read only where the row expects the key to exist.
  if (row.background) {
    EXPECT_EQ(record["needsBackground"], "yes");
  }
}

// The picture numbers must rise but may leave gaps: the third picture of story 0015 is "07.jpg".
// The count comes from the row, and the first picture has to be number 01.
TEST_P(StoryRecord, PicturesMatchPagesAndKind) {
  const StoryRow& row = GetParam();
  const ordered_json record = loadRecord(row.id);
  const ordered_json& images = record["zorpiImages"];
  ASSERT_TRUE(images.is_array());
  ASSERT_EQ(images.size(), static_cast<size_t>(row.pages));
  const std::regex name("([0-9]{2})\\.(jpg|png)");
  // Starting from 0 rejects a picture numbered 00.
  int previous = 0;
  for (const auto& image : images) {
    std::smatch m;
    const std::string file = image.get<std::string>();
    // Fatal, because the groups of the match are read right after it.
    ASSERT_TRUE(std::regex_match(file, m, name)) << file;
    EXPECT_EQ(m[2].str(), row.kind) << file;
    const int number = std::stoi(m[1].str());
    EXPECT_GT(number, previous) << file;
    previous = number;
  }
  EXPECT_EQ(images[0].get<std::string>(), "01." + row.kind);
}

TEST_P(StoryRecord, NarrationFilesFollowTheNamingScheme) {
  // en-us and en-us-b share one accent code and differ in the voice code below, so their files
  // still get distinct names. For story 0015 the heads are "audio0015__en_ame_qy__" and
  // "audio0015__en_ame_qk__".
  static const std::map<std::string, std::string> accent = {
      {"es-es", "es_cas"}, {"es-lat", "es_lat"}, {"en-us", "en_ame"}, {"en-us-b", "en_ame"}, {"en-uk", "en_bre"}};
  static const std::map<std::string, std::string> voice = {
      {"es-es", "qx"}, {"es-lat", "qz"}, {"en-us", "qy"}, {"en-us-b", "qk"}, {"en-uk", "qf"}};
  const StoryRow& row = GetParam();
  const ordered_json record = loadRecord(row.id);
  std::vector<std::string> keys;
  for (const auto& item : record["zorpiLang"].items()) keys.push_back(item.key());
  EXPECT_EQ(keys, row.narrated);
  for (const auto& variant : row.narrated) {
    const std::string file = record["zorpiLang"].value(variant, "");
    const std::string head = "audio" + row.id + "__" + accent.at(variant) + "_" + voice.at(variant) + "__";
    ASSERT_EQ(file.rfind(head, 0), 0u) << file;
    // Guarantees at least one character between the head and ".mp3". Without it the length
    // computed for the slug could wrap around, since sizes are unsigned.
    ASSERT_GT(file.size(), head.size() + 4);
    ASSERT_EQ(file.substr(file.size() - 4), ".mp3") << file;
    const std::string slug = file.substr(head.size(), file.size() - head.size() - 4);
    EXPECT_TRUE(std::regex_match(slug, std::regex("[a-z0-9_]+"))) << file;
    // As a rule the slug is the title's; a few leave out the leading article.
    const std::string titleSlug = slugOf(record["zorpiTitle"].value(variant, ""));
    // Accepts a slug that equals the end of the title's slug when the part cut off is exactly an
    // article. With "the_blue_fox" against "blue_fox" the sizes are 12 and 8, and the first 4
    // characters, "the_", are in the set. The size comparison stands first so that the
    // subtractions after it cannot wrap around.
    const bool shortened =
        titleSlug.size() > slug.size() && titleSlug.compare(titleSlug.size() - slug.size(), slug.size(), slug) == 0 &&
        std::set<std::string>{"el_", "la_", "the_"}.count(titleSlug.substr(0, titleSlug.size() - slug.size()));
    EXPECT_TRUE(slug == titleSlug || shortened) << file << " vs " << titleSlug;
  }
  if (row.id == "0239") {
    for (const auto& variant : row.narrated) {
      std::string srt = record["zorpiLang"].value(variant, "");
      // The subtitle file has the narration's name with its last four characters exchanged.
      srt.replace(srt.size() - 4, 4, ".srt");
      EXPECT_EQ(record["zorpiTextFile"].value(variant, ""), srt);
    }
  }
}

TEST_P(StoryRecord, TitlesAndDescriptionsInEveryVariant) {
  const StoryRow& row = GetParam();
  const ordered_json record = loadRecord(row.id);
  // Covers the five variants whether narrated or not: a story needs its title and description even
  // where it has no audio.
  for (const auto& variant : kVariants) {
    SCOPED_TRACE(variant);
    const std::string title = record["zorpiTitle"].value(variant, "");
    const std::string description = record["zorpiDescription"].value(variant, "");
    ASSERT_FALSE(title.empty());
    ASSERT_FALSE(description.empty());
    const size_t titleWords = splitWords(title).size();
    EXPECT_GE(titleWords, 1u);
    EXPECT_LE(titleWords, 7u) << title;
    // The no-break space separates words too, so it does not make a description look one word
    // shorter.
    const auto words = splitWords(description);
    EXPECT_GE(words.size(), 4u) << description;
    EXPECT_LE(words.size(), 15u) << description;
    const size_t nbsp = countOf(description, kNbsp);
    EXPECT_LE(nbsp, 1u);
    if (nbsp == 1) {
      const size_t at = description.find(kNbsp);
      // Two plain spaces before it mean that three words stand in front: in "one two three" the
      // no-break space comes right after "three".
      EXPECT_EQ(countOf(description.substr(0, at), " "), 2u) << "no-break space must follow the third word";
    }
    if (isSpanish(variant)) {
      // Titles are shared within a language while descriptions may differ from variant to variant.
      // The first variant of each language serves as the reference, for English in the branch
      // below.
      EXPECT_EQ(title, record["zorpiTitle"].value("es-es", ""));
      expectSpanishMarksBalanced(title + " " + description, row.id + " " + variant);
    } else {
      EXPECT_EQ(title, record["zorpiTitle"].value("en-us", ""));
    }
  }
}

TEST_P(StoryRecord, TeachingPromptsInBothLanguages) {
  const StoryRow& row = GetParam();
  const ordered_json record = loadRecord(row.id);
  for (const std::string part : {"think", "talk", "act"}) {
    for (const std::string lang : {"es", "en"}) {
      SCOPED_TRACE(part + "/" + lang);
      const std::string text = record["teaching"][part].value(lang, "");
      // The limits count bytes, not characters, so an accented Spanish letter counts as two.
      EXPECT_GE(text.size(), 90u) << text;
      EXPECT_LE(text.size(), 530u) << text;
      if (lang == "es") {
        expectSpanishMarksBalanced(text, row.id);
      }
    }
  }
}

TEST_P(StoryRecord, PageListsFollowTheRules) {
  const StoryRow& row = GetParam();
  const ordered_json record = loadRecord(row.id);
  const ordered_json& ends = record["zorpiPageEndLine"];
  for (const auto& variant : row.narrated) {
    SCOPED_TRACE(variant);
    ASSERT_TRUE(ends.contains(variant));
    const auto list = ends[variant].get<std::vector<int>>();
    ASSERT_EQ(list.size(), static_cast<size_t>(row.pages));
    // kFirstEntry holds the exceptions; a variant that is not in it must start with 2.
    auto first = kFirstEntry.find({row.id, variant});
    EXPECT_EQ(list.front(), first == kFirstEntry.end() ? 2 : first->second);
    for (size_t i = 1; i < list.size(); ++i) {
      // Index 9 is the tenth entry, 80 after 86. The step is required to go down, so correcting
      // the list makes this fail until the exception, and the copy of the list in
      // ListsAndPicturesGivenVerbatim, are changed as well.
      if (isKnownDecrease(row.id, variant) && i == 9) {
        EXPECT_LT(list[i], list[i - 1]);
        // Skips just this one step. The next entry, 111, is again compared with its neighbour 80.
        continue;
      }
      EXPECT_GE(list[i], list[i - 1]) << "page " << i + 1;
    }
    // Needs at least two entries, which holds because the list's size equals the row's pages and
    // the smallest of those is 7.
    const int lastStep = list.back() - list[list.size() - 2];
    if (row.listed) {
      // Story 0015 shows both endings: its es-es list closes with 40, 40 for a step of 0, its
      // en-uk list with 51, 52 for a step of 1.
      EXPECT_TRUE(lastStep == 0 || lastStep == 1) << lastStep;
    } else {
      EXPECT_GE(lastStep, 2) << "the last page shows several cues";
    }
  }
  for (const auto& variant : kVariants) {
    // Narrated variants were handled by the loop above.
    if (std::count(row.narrated.begin(), row.narrated.end(), variant)) continue;
    SCOPED_TRACE(variant);
    // Story 0239 leaves out the lists of variants without narration altogether.
    if (row.id == "0239") {
      EXPECT_FALSE(ends.contains(variant));
    } else if (row.id == "0357" && variant == "es-lat") {
      // The one list without narration that repeats another variant's list instead of holding the
      // single entry 2.
      EXPECT_EQ(ends[variant], ends["en-us"]);
    } else {
      // The null default turns a missing list into an ordinary mismatch, with no exception thrown.
      EXPECT_EQ(ends.value(variant, ordered_json()), ordered_json::array({2}));
    }
  }
}

TEST_P(StoryRecord, ListedExactlyWhenTheCatalogueSaysSo) {
  const StoryRow& row = GetParam();
  // Works in both directions: a story marked as not listed must be absent from the catalogue.
  EXPECT_EQ(catalogue()["storiesList"]["storiesFiles"].contains(row.id), row.listed);
}

// Must come after kStories, because the rows are copied from it during initialisation. The prefix
// and the id give each test a readable name such as "story0015".
INSTANTIATE_TEST_SUITE_P(AllStories, StoryRecord, ::testing::ValuesIn(kStories),
                         [](const ::testing::TestParamInfo<StoryRow>& info) { return "story" + info.param.id; });

// Adds up figures over the whole collection, so a change that still satisfies each single story's
// rules is noticed here. The totals depend on one another and have to be updated together.
TEST(StoryRecords, FiguresAcrossAllRecords) {
  std::map<std::string, int> storiesPerVariant;
  std::map<size_t, int> storiesPerVariantCount;
  int repeatEnds = 0, oneMoreEnds = 0, descriptions = 0, withNbsp = 0;
  for (const auto& row : kStories) {
    const ordered_json record = loadRecord(row.id);
    for (const auto& item : record["zorpiLang"].items()) ++storiesPerVariant[item.key()];
    // Counts stories by how many narrations they have: 12 stories have five, 22 have four, and so
    // on, 45 in total.
    ++storiesPerVariantCount[record["zorpiLang"].size()];
    for (const auto& variant : row.narrated) {
      const auto list = record["zorpiPageEndLine"][variant].get<std::vector<int>>();
      // Unlisted stories end with several cues on the last page, so they belong to neither of the
      // two endings counted below.
      if (!row.listed || list.size() < 2) continue;
      const int step = list.back() - list[list.size() - 2];
      // The comparison adds 1 when true and 0 when false.
      repeatEnds += step == 0;
      oneMoreEnds += step == 1;
    }
    for (const auto& item : record["zorpiDescription"].items()) {
      ++descriptions;
      withNbsp += item.value().get<std::string>().find(kNbsp) != std::string::npos;
    }
  }
  // The sum is 178 narrations, the same as 12*5 + 22*4 + 9*3 + 2 + 1 in the next check.
  EXPECT_EQ(storiesPerVariant,
            (std::map<std::string, int>{{"es-es", 32}, {"es-lat", 29}, {"en-us", 37}, {"en-us-b", 36}, {"en-uk", 44}}));
  EXPECT_EQ(storiesPerVariantCount, (std::map<size_t, int>{{5, 12}, {4, 22}, {3, 9}, {2, 1}, {1, 1}}));
  // This and the next figure add up to 169: the 178 narrations less the 9 of the unlisted stories
  // 0133 and 0205, so every listed narration ends in one of the two ways.
  EXPECT_EQ(repeatEnds, 72);
  EXPECT_EQ(oneMoreEnds, 97);
  // 45 stories with five variants each.
  EXPECT_EQ(descriptions, 225);
  EXPECT_EQ(withNbsp, 192);
}

// Pins a few lists value by value. The general rules accept many wrong numbers as long as they do
// not decrease, so a shifted entry would otherwise pass.
TEST(StoryRecords, ListsAndPicturesGivenVerbatim) {
  const ordered_json first = loadRecord("0015");
  EXPECT_EQ(first["zorpiPageEndLine"]["es-es"].get<std::vector<int>>(),
            (std::vector<int>{2, 9, 12, 17, 22, 30, 36, 40, 40}));
  for (const std::string variant : {"en-us-b", "en-uk"}) {
    EXPECT_EQ(first["zorpiPageEndLine"][variant].get<std::vector<int>>(),
              (std::vector<int>{2, 9, 14, 21, 29, 39, 47, 51, 52}))
        << variant;
  }
  EXPECT_EQ(first["zorpiImages"][2], "07.jpg");
  // Contains the step down from 86 to 80 that isKnownDecrease allows for.
  EXPECT_EQ(loadRecord("0342")["zorpiPageEndLine"]["en-uk"].get<std::vector<int>>(),
            (std::vector<int>{2, 20, 28, 33, 41, 49, 62, 71, 86, 80, 111, 116, 124, 131, 132}));
}

// The ids are compared in the order in which the file holds them, which is not sorted by number,
// so moving an entry counts as a change. The 43 ids are those of the rows marked as listed.
TEST(StoryCatalogue, ListsTheStoriesInWritingOrderWithTheirFlags) {
  const std::vector<std::string> order = {"0022", "0032", "0035", "0043", "0054", "0069", "0075", "0098", "0141",
                                          "0171", "0175", "0192", "0199", "0202", "0216", "0222", "0224", "0239",
                                          "0251", "0252", "0333", "0357", "0360", "0410", "0480", "0015", "0021",
                                          "0340", "0342", "0244", "0189", "0087", "0458", "0316", "0509", "0036",
                                          "0080", "0235", "0107", "0200", "0219", "0354", "0420"};
  const ordered_json& list = catalogue()["storiesList"];
  // storiesList is the only key at the top level.
  ASSERT_EQ(catalogue().size(), 1u);
  std::vector<std::string> ids;
  for (const auto& item : list["storiesFiles"].items()) {
    ids.push_back(item.key());
    // Every entry maps an id to itself.
    EXPECT_EQ(item.value(), item.key());
  }
  EXPECT_EQ(ids, order);
  EXPECT_EQ(list["zorpiFlags"], (ordered_json{{"es-es", "es.png"},
                                              {"es-lat", "es-lat.png"},
                                              {"en-us", "us.png"},
                                              {"en-us-b", "us.png"},
                                              {"en-uk", "uk.png"}}));
}

// ---------------------------------------------------------------- text table

const ordered_json& strings() {
  // Parsed once and shared by the text table tests.
  static const ordered_json value = loadJson("ui/data/zorpiStrings.json");
  return value;
}

// Collects the numbers of the well-formed placeholders: "*_*sub2*_*" gives 2. Since the result is
// a set, a placeholder used twice in a text counts once.
std::set<int> placeholdersIn(const std::string& text) {
  std::set<int> found;
  static const std::regex placeholder("\\*_\\*sub([0-9]+)\\*_\\*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(std::stoi((*it)[1].str()));
  return found;
}

// Every key the app looks up, with the number of placeholders its text holds.
const std::map<std::string, int> kStringKeys = {{"switchingToOfflineMode", 0},
                                                {"ownReferralReward", 2},
                                                {"referralReward", 2},
                                                {"fantasy", 0},
                                                {"magicInk", 0},
                                                {"tempWriteQuestion", 0},
                                                {"permanentWriteQuestion", 0},
                                                {"makePersonalizableQuestion", 0},
                                                {"activateRouletteQuestion", 0},
                                                {"noWaitForFantasyQuestion", 0},
                                                {"fastNewWriteQuestion", 1},
                                                {"notEnoughResourcesMessage", 1},
                                                {"socialSharingMessage", 3},
                                                {"getReferralsIntentThanks", 0},
                                                {"forcedUpgradeMessage", 0},
                                                {"optionalUpgradeMessage", 0},
                                                {"newStoriesAdded", 0},
                                                {"changeModeToManual", 0},
                                                {"changeModeToAuto", 0},
                                                {"backToMainQuestion", 0},
                                                {"initialHelpMessage", 0},
                                                {"howToUnlockMessage", 0},
                                                {"preventTouchEnabled", 0},
                                                {"modeIsNotAutoWarning", 0},
                                                {"controlsEnabled", 0},
                                                {"voiceOverPerformer", 0},
                                                {"adviceIntroMessage", 0},
                                                {"think", 0},
                                                {"talk", 0},
                                                {"act", 0},
                                                {"noNetworkMessage", 0},
                                                {"downloadErrorTitle", 0},
                                                {"downloadErrorMessage", 0},
                                                {"firstLoadingMessage", 0},
                                                {"rateThisAppRequest", 0},
                                                {"rateThisAppRequestIOS", 0},
                                                {"rateThisAppThanks", 0},
                                                {"rateThisAppError", 0},
                                                {"firstSocialShareText", 2},
                                                {"otherSocialShareText", 1},
                                                {"welcomeTourFirsExit", 0},
                                                {"surpriseNormal", 0},
                                                {"surpriseFantasy", 0},
                                                {"surpriseMagicInk", 0},
                                                {"surpriseRepeat", 0},
                                                {"rouletteInstructions", 0},
                                                {"rouletteTouchToRead", 0},
                                                {"expiringStoryNotice", 0},
                                                {"getReferralsInvite", 1},
                                                {"dailyAwardNotification", 0},
                                                {"dailyAwardMessage", 0},
                                                {"credits", 0},
                                                {"language", 0},
                                                {"activateAudio", 0},
                                                {"enableText", 0},
                                                {"preventTouch", 0},
                                                {"saveStorage", 0},
                                                {"preventTouchExplanation", 0},
                                                {"saveStorageExplanation", 0},
                                                {"Autodetectar", 0},
                                                {"Espa\xC3\xB1ol (Espa\xC3\xB1"
                                                 "a)",
                                                 0},
                                                {"Espa\xC3\xB1ol (Latinoam\xC3\xA9rica)", 0},
                                                {"British English", 0},
                                                {"American English", 0},
                                                {"factoryIntroText", 0},
                                                {"factoryStoryFinished", 0},
                                                {"creativityIsEmpty", 0},
                                                {"noPhotoLibrary", 0},
                                                {"profileStartWelcomeTour", 0},
                                                {"profileEndWelcomeTour", 0}};

// Texts fixed by the product, kept word for word (typos included).
const std::map<std::string, std::pair<std::string, std::string>> kFixedTexts = {
    {"forcedUpgradeMessage",
     {"\xC2\xA1NUEVA VERSI\xC3\x93N! \n La nueva versi\xC3\xB3n tiene m\xC3\xA1s cuentos y mejoras. Es NECESARIO salir "
      "y actualizar Zorpi Cuentos para seguir leyendo mis cuentos",
      "NEW VERSION! \n This version includes more stories and some enhancements. You HAVE to close and update Zorpi "
      "Stories to continue using this application"}},
    {"optionalUpgradeMessage",
     {"\xC2\xA1NUEVA VERSI\xC3\x93N! \n La nueva versi\xC3\xB3n tiene m\xC3\xA1s cuentos y mejoras. Es muy "
      "recomendable que cierres la aplicaci\xC3\xB3n y la actualices",
      "NEW VERSION! \n This version includes more stories and some enhancements. It is recommended that you close "
      "the app and update it"}},
    {"noNetworkMessage",
     {"Tu conexi\xC3\xB3n a internet no est\xC3\xA1 funcionando bien. Podr\xC3\xA1s ver los cuentos ya descargados, "
      "pero no otros nuevos.",
      "Your connection to the Internet is currently not performing as required. You can read previously downloaded "
      "stories, but no other ones"}},
    {"newStoriesAdded",
     {"\xC2\xA1Se han a\xC3\xB1"
      "adido cuentos nuevos al manantial!",
      "There are new stories available at the Spring!"}},
    {"switchingToOfflineMode",
     {"No he podido descargar el audio, as\xC3\xAD que esta vez leeremos el cuento",
      "I can't download the audio, so let's read the story"}},
    {"magicInk", {"Tinta M\xC3\xA1gica", "Magic Ink"}},
    {"fantasy",
     {"Fantas\xC3\xAD"
      "a",
      "Fantasy"}},
    {"rouletteInstructions",
     {"\xC2\xA1"
      "Estupendo! Arrastra la rueda para impulsarla y descubrir tu nuevo cuento",
      "Great! Drag the roulette to lauch it and discover your new story"}},
    {"rouletteTouchToRead",
     {"\xC2\xA1Genial! Ya puedes tocar el cuento para verlo", "Awesome! Just touch the story to enjoy it"}},
    {"tempWriteQuestion",
     {"\xC2\xBF"
      "Escribir en el Gran Libro por un d\xC3\xAD"
      "a?",
      "Write in The Great Book for a day?"}},
    {"permanentWriteQuestion",
     {"\xC2\xBF"
      "Escribir en el Gran Libro para siempre?",
      "Write in the Great Book forever?"}},
    {"makePersonalizableQuestion",
     {"\xC2\xBFMejorar este cuento? No volver\xC3\xA1 al Manantial y podr\xC3\xA1s protagonizarlo con tu foto "
      "siempre que quieras!",
      "Upgrade this story? It will never go back to the Spring so you can use your photos to be star anytime"}},
};

// Compares the keys as sets, so a key missing from the table and one unknown to kStringKeys both
// fail, whatever their order in the file. Each entry must then hold exactly the two languages,
// with a non-empty text for both.
TEST(TextTable, HoldsEveryKeyInBothLanguages) {
  ASSERT_TRUE(strings().is_object());
  std::set<std::string> keys;
  for (const auto& item : strings().items()) keys.insert(item.key());
  std::set<std::string> expected;
  for (const auto& [key, count] : kStringKeys) expected.insert(key);
  EXPECT_EQ(keys, expected);
  for (const auto& [key, count] : kStringKeys) {
    SCOPED_TRACE(key);
    const ordered_json& entry = strings()[key];
    ASSERT_TRUE(entry.is_object());
    EXPECT_EQ(entry.size(), 2u);
    for (const std::string lang : {"es", "en"}) {
      // Fatal, because reading a missing or non-string value as a string on the next line would
      // throw.
      ASSERT_TRUE(entry.contains(lang) && entry[lang].is_string()) << lang;
      EXPECT_FALSE(entry[lang].get<std::string>().empty()) << lang;
    }
  }
}

// A text must use the numbers from 1 to the key's count without a gap: a count of 3 demands {1, 2,
// 3}, and a count of 0 leaves the expected set empty. Both languages have to agree, though the
// order within the sentence is free.
TEST(TextTable, PlaceholdersAreExactlyThoseOfEachKey) {
  for (const auto& [key, count] : kStringKeys) {
    std::set<int> expected;
    for (int i = 1; i <= count; ++i) expected.insert(i);
    for (const std::string lang : {"es", "en"}) {
      const std::string text = strings()[key].value(lang, "");
      EXPECT_EQ(placeholdersIn(text), expected) << key << "/" << lang << ": " << text;
      // Every "*_*" belongs to a well-formed placeholder.
      EXPECT_EQ(countOf(text, "*_*"), 2 * countOf(text, "*_*sub")) << key << "/" << lang;
    }
  }
}

// Compares byte for byte, including the spaces around the line breaks, so even a corrected typo
// counts as a change.
TEST(TextTable, FixedTextsAreWordForWord) {
  for (const auto& [key, texts] : kFixedTexts) {
    EXPECT_EQ(strings()[key].value("es", ""), texts.first) << key;
    EXPECT_EQ(strings()[key].value("en", ""), texts.second) << key;
  }
}

TEST(TextTable, SpanishTextsOpenTheirQuestionsAndExclamations) {
  for (const auto& item : strings().items()) {
    // Texts kept word for word are exempt, since some do not balance their marks: the Spanish
    // makePersonalizableQuestion ends in "!" with no "¡".
    if (kFixedTexts.count(item.key())) continue;
    expectSpanishMarksBalanced(item.value().value("es", ""), item.key());
  }
}

// ---------------------------------------------------------------- tips and tutorials

const ordered_json& tipsTable() {
  // Parsed once; the tips, the welcome tour and the tutorials all live in this one table.
  static const ordered_json value = loadJson("ui/data/zorpiTips.json");
  return value;
}

// Checks one step of a tour or tutorial. An empty focus means that the step must have no
// focusObject key at all. The fatal check on the object ends this function only, and the caller
// goes on with its next step.
void expectStep(const ordered_json& step, const std::string& focus, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_TRUE(step.is_object());
  for (const std::string lang : {"es", "en"}) {
    EXPECT_FALSE(step["text"].value(lang, "").empty()) << lang;
  }
  expectSpanishMarksBalanced(step["text"].value("es", ""), where);
  // The default is true so that a step without the field fails as well.
  EXPECT_EQ(step.value("action", true), false);
  // A missing position becomes null and so differs from [0, 0].
  EXPECT_EQ(step.value("position", ordered_json()), ordered_json::array({0, 0}));
  if (focus.empty()) {
    EXPECT_FALSE(step.contains("focusObject"));
  } else {
    EXPECT_EQ(step.value("focusObject", ""), focus);
  }
}

TEST(Tips, TwentyOneTipsPerLanguage) {
  const ordered_json& tips = tipsTable()["zorpiTips"];
  std::vector<std::string> keys;
  for (const auto& item : tips.items()) keys.push_back(item.key());
  // Exactly these two languages, Spanish first.
  EXPECT_EQ(keys, (std::vector<std::string>{"es", "en"}));
  for (const std::string lang : {"es", "en"}) {
    ASSERT_EQ(tips[lang].size(), 21u) << lang;
    std::set<std::string> distinct;
    for (const auto& tip : tips[lang]) {
      ASSERT_TRUE(tip.is_string());
      EXPECT_FALSE(tip.get<std::string>().empty());
      // Collected in a set so that a tip repeated within one language makes the final size fall
      // below 21.
      distinct.insert(tip.get<std::string>());
      if (lang == "es") {
        expectSpanishMarksBalanced(tip.get<std::string>(), "tip");
      }
    }
    EXPECT_EQ(distinct.size(), 21u) << lang;
  }
}

TEST(Tips, WelcomeTourHasSevenStagesAndTwelveSteps) {
  // Stage → the picture of each step ("" for none).
  const std::vector<std::pair<std::string, std::vector<std::string>>> stages = {
      {"stage1", {"", ""}},
      {"stage2", {""}},
      {"stage3", {"", ""}},
      {"stage4", {"emptyAvatarSmall.png"}},
      {"stage5", {"", "addToBookIconPrice100-small.png", "fantasyScoreIcon.png"}},
      {"stage6", {""}},
      {"stage7", {"", ""}},
  };
  const ordered_json& tour = tipsTable()["welcomeTour"];
  std::vector<std::string> names;
  for (const auto& [name, steps] : stages) names.push_back(name);
  // The table names its stages in a list of its own, which must agree in content and order with
  // the stages expected here.
  EXPECT_EQ(tour["stages"].get<std::vector<std::string>>(), names);
  size_t total = 0;
  for (const auto& [name, pictures] : stages) {
    const ordered_json& steps = tour[name]["steps"];
    // Fatal, because the loop below indexes the steps by the number of expected pictures.
    ASSERT_EQ(steps.size(), pictures.size()) << name;
    for (size_t i = 0; i < pictures.size(); ++i) expectStep(steps[i], pictures[i], name);
    total += steps.size();
  }
  // 2 + 1 + 2 + 1 + 3 + 1 + 2 over the seven stages.
  EXPECT_EQ(total, 12u);
}

// The lists give the expected picture of each step in order, with "" for a step without one, so
// they fix the number of steps as well. Unlike the welcome tour, a tutorial is a plain array of
// steps with no stages.
TEST(Tips, TutorialsHaveTheirStepsAndPictures) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> tutorials = {
      {"helpTour", {"yo-leo.png", "swipe-gesture.jpg", "lock.png", "leemelo.png", "down-gesture.jpg"}},
      {"miniTutorial", {"book-icon.png", "fantasyScoreIcon.png", "", "magicFeatherIcon.png", "magicInkScore.png"}},
      {"bookTutorial", {"", "emptyAvatarSmall.png", ""}},
      {"rouletteTutorial", {"", "swipe-gesture.jpg", ""}},
      {"settingsTutorial", {"", "", "", "", ""}},
      {"profileTutorial", {"", "", "", ""}},
      {"disfrazTutorial", {"", "", "ok-button.png", ""}},
      {"factoryTutorial", {"", "", ""}},
  };
  size_t total = 0;
  for (const auto& [name, pictures] : tutorials) {
    const ordered_json& steps = tipsTable()[name];
    ASSERT_TRUE(steps.is_array()) << name;
    ASSERT_EQ(steps.size(), pictures.size()) << name;
    for (size_t i = 0; i < pictures.size(); ++i) expectStep(steps[i], pictures[i], name);
    total += steps.size();
  }
  // 5 + 5 + 3 + 3 + 5 + 4 + 4 + 3 over the eight tutorials.
  EXPECT_EQ(total, 32u);
  // The two further keys are zorpiTips and welcomeTour. A tutorial added to the table but not to
  // the list above fails here.
  EXPECT_EQ(tipsTable().size(), tutorials.size() + 2);
}

}  // namespace
