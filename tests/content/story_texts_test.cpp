// The page texts of every listed story against its record: one text per
// picture, each narrated variant's cues fitting its page list and the page
// band, Spanish marks balanced on every page.
#include <gtest/gtest.h>

#include <map>

#include "content_support.hpp"
#include "engine/core/settings.hpp"
#include "engine/data/json.hpp"
#include "services/story_record.hpp"
#include "state/settings.hpp"
#include "tools/media/cue_fit.hpp"
#include "tools/media/media_build.hpp"
#include "tools/media/speech.hpp"
#include "tools/media/story_plan.hpp"

namespace {

// ZC_SOURCE_DIR must expand to a string literal, since it is joined to the suffix at compile time.
// Records are read here as <id>.json, and the page texts from the texts folder below.
const std::filesystem::path kRecords = ZC_SOURCE_DIR "/mediapacks";

// Read while the tests are registered: a catalogue that cannot be read lists
// none (the catalogue's own tests say why).
std::vector<std::string> listedStories() {
  std::string error;
  return media::cataloguedStories(kRecords, error);
}

// An unreadable record is a non-fatal failure, because ASSERT macros cannot be used in a function
// that returns a value. The caller goes on with an empty object.
engine::Table recordOf(const std::string& id) {
  std::string error;
  auto record = engine::readJsonFile((kRecords / (id + ".json")).string(), error);
  EXPECT_TRUE(record) << error;
  return record.value_or(engine::Table::object());
}

// The page font as the reader measures it; a stand-in font cannot tell.
const media::CueWidth& bandWidth(bool& standIn) {
  static bool missing = false;
  static const media::CueWidth width = media::pageBandMeasure(ZC_RESOURCE_DIR, missing);
  standIn = missing;
  return width;
}

class StoryTexts : public ::testing::TestWithParam<std::string> {};

TEST_P(StoryTexts, EveryVariantsCuesFitItsPagesAndTheBand) {
  const std::string id = GetParam();
  const engine::Table record = recordOf(id);
  std::string error;
  auto texts = media::readStoryTexts(media::storyTextsFile(kRecords / "texts", id), error);
  ASSERT_TRUE(texts) << "story " << id << ": " << error;
  bool standIn = false;
  const media::CueWidth& width = bandWidth(standIn);
  // Skipping only after the texts are read means an unreadable text file still fails on a machine
  // without the font.
  if (standIn) GTEST_SKIP() << "the page font Bubblegum Sans is not installed; cue widths cannot be measured";

  std::vector<std::string> problems;
  auto plan = media::planStory(record, *texts, width, problems);
  // Reported before the plan is asserted, so the reasons are shown even when there is no plan.
  for (const auto& p : problems) ADD_FAILURE() << p;
  ASSERT_TRUE(plan);
  // Fatal, because the loop below uses the picture index to look into the record's image list.
  ASSERT_EQ(int(plan->pictures.size()), zorpi::pageCount(record));
  ASSERT_EQ(texts->pages.size(), plan->pictures.size());
  for (size_t i = 0; i < plan->pictures.size(); ++i)
    EXPECT_EQ(plan->pictures[i].name, record["zorpiImages"][i].get<std::string>());

  ASSERT_EQ(plan->narrations.size(), zorpi::narratedVariants(record).size());
  for (const auto& n : plan->narrations) {
    SCOPED_TRACE(n.variant);
    const auto ends = record["zorpiPageEndLine"][n.variant].get<std::vector<int>>();
    std::vector<int> perPage(ends.size(), 0);
    // Pages count from 1 and slots from 0: cues on pages 1, 1, 2, 2, 2, 3 give {2, 3, 1}. A page
    // without cues keeps its 0.
    for (const auto& cue : n.cues) ++perPage[size_t(cue.page - 1)];
    EXPECT_EQ(perPage, media::ownCueCounts(ends));
    // The highest end line is the variant's total: ends of 2, 5 and 6 call for six cues.
    EXPECT_EQ(int(n.cues.size()), *std::max_element(ends.begin(), ends.end()));
    EXPECT_EQ(n.cues.front().text, record["zorpiTitle"][n.variant].get<std::string>());
    EXPECT_EQ(n.subtitleFile, zorpi::subtitleFileFor(record["zorpiLang"][n.variant].get<std::string>()));
    for (const auto& cue : n.cues) EXPECT_LE(width(cue.text), media::kBandWidth) << cue.text;
  }
  // The one record that names its subtitle files names these.
  if (record.contains("zorpiTextFile")) {
    for (const auto& n : plan->narrations) EXPECT_EQ(record["zorpiTextFile"][n.variant], n.subtitleFile);
  }
}

// Needs neither the record nor the font, so it also runs where the width test is skipped.
TEST_P(StoryTexts, SpanishMarksBalanceOnEveryPage) {
  const std::string id = GetParam();
  std::string error;
  auto texts = media::readStoryTexts(media::storyTextsFile(kRecords / "texts", id), error);
  ASSERT_TRUE(texts) << "story " << id << ": " << error;
  // Lines are checked as one text, so a mark opened on one line may close on a later line of the
  // same page.
  auto joined = [](const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + " ";
    return all;
  };
  for (size_t i = 0; i < texts->pages.size(); ++i)
    if (texts->pages[i].es)
      contenttest::expectSpanishMarksBalanced(joined(*texts->pages[i].es), id + " page " + std::to_string(i + 1));
  // The page key is printed as it stands, while the index above needs one added.
  for (const auto& [variant, pages] : texts->variants)
    if (media::languageOf(variant) == "es")
      for (const auto& [page, lines] : pages)
        contenttest::expectSpanishMarksBalanced(joined(lines), id + " " + variant + " page " + std::to_string(page));
}

TEST(NarratorCredits, NameTheVoiceEachVariantIsSpokenIn) {
  engine::Settings settings;
  zorpi::fillAppSettings(settings);
  for (const char* variant : zorpi::kLanguageVariants) {
    const std::string voice = media::voiceFor(variant).name;
    // An empty name has to stop the test here, since find("") succeeds in any string and the
    // credit check below would pass for nothing.
    ASSERT_FALSE(voice.empty()) << variant;
    const std::string credit = zorpi::narratorCredit(settings, variant);
    EXPECT_NE(credit.find("eSpeak NG"), std::string::npos) << variant << ": " << credit;
    EXPECT_NE(credit.find(voice), std::string::npos) << variant << ": " << credit;
  }
}

// The suffix makes test names such as story12 for id 12. GoogleTest needs them unique and made of
// letters, digits and underscores, which limits the ids.
INSTANTIATE_TEST_SUITE_P(ListedStories, StoryTexts, ::testing::ValuesIn(listedStories()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return "story" + info.param; });

}  // namespace
