// Planning a story's media from its record and texts, and the bad input that
// stops it.
#include "tools/media/story_plan.hpp"

#include <gtest/gtest.h>

#include "tools/media/cue_fit.hpp"

namespace {

// A character-count stand-in for the page font: 40 characters fill the band.
double byLength(const std::string& text) { return double(media::codePoints(text)) * media::kBandWidth / 40; }

// A small story: two JPEG pages, Spanish of Spain and British English.
engine::Table record() {
  // The page lists are running totals that include the title. Spanish [2, 4] gives page 1 cues 1
  // and 2, and page 2 cues 3 and 4; English [3, 3] gives page 2 no cue. The en-us list is too
  // short for two pages, but that variant has no narration, so it raises no problem.
  return engine::Table::parse(R"({
    "id": "9001",
    "zorpiLang": {"es-es": "audio9001__es_cas_qx__la_nube.mp3", "en-uk": "audio9001__en_bre_qf__the_cloud.mp3"},
    "zorpiPageEndLine": {"es-es": [2, 4], "en-uk": [3, 3], "en-us": [2]},
    "zorpiTitle": {"es-es": "La nube", "es-lat": "La nube", "en-us": "The Cloud", "en-us-b": "The Cloud", "en-uk": "The Cloud"},
    "zorpiImages": ["01.jpg", "03.jpg"]
  })");
}

// Lines under "es" and "en" serve every variant of that language, while "variants" holds text for
// one variant, keyed by page number from 1. The English line of page 2 has no cue to go to, and
// the en-us text no narration; neither may stop the plan.
engine::Table texts() {
  return engine::Table::parse(R"({
    "id": "9001",
    "pages": [
      {"scene": "sky, day: cloud", "es": ["Había una nube."], "en": ["There was a cloud.", "It was soft."]},
      {"scene": "meadow, dusk: girl, cloud", "es": ["La nube bajó", "y la niña la abrazó."], "en": ["The end."]}
    ],
    "variants": {"en-us": {"2": ["Not narrated."]}}
  })");
}

// Texts that do not parse fail the test here, so a problem reported to the caller comes from
// planStory alone. Cases for planStory must therefore be well formed enough for parseStoryTexts;
// malformed texts belong in the StoryTextsFile test.
std::optional<media::StoryPlan> plan(const engine::Table& r, const engine::Table& t,
                                     std::vector<std::string>& problems) {
  std::string error;
  auto parsed = media::parseStoryTexts(t, error);
  EXPECT_TRUE(parsed) << error;
  if (!parsed) return std::nullopt;
  return media::planStory(r, *parsed, byLength, problems);
}

TEST(StoryPlan, TitleThenEachPagesLinesFittedToItsOwnCues) {
  std::vector<std::string> problems;
  auto p = plan(record(), texts(), problems);
  ASSERT_TRUE(p) << problems.front();
  EXPECT_TRUE(problems.empty());
  // The order is part of what is expected: es-es comes first, as in the record's text, although
  // en-uk would sort before it.
  ASSERT_EQ(p->narrations.size(), 2u);
  const auto& es = p->narrations[0];
  EXPECT_EQ(es.variant, "es-es");
  // The subtitle file keeps the narration's name with another ending. The remote name drops
  // "audio" and turns underscores into hyphens, so "__es_cas_qx__" becomes "--es-cas-qx--".
  EXPECT_EQ(es.subtitleFile, "audio9001__es_cas_qx__la_nube.srt");
  EXPECT_EQ(es.remoteName, "9001--es-cas-qx--la-nube.mp3");
  // Text and page are put in pairs so that one comparison covers the number, order and page of the
  // cues.
  std::vector<std::pair<std::string, int>> esCues;
  for (const auto& c : es.cues) esCues.push_back({c.text, c.page});
  EXPECT_EQ(esCues, (std::vector<std::pair<std::string, int>>{
                        {"La nube", 1}, {"Había una nube.", 1}, {"La nube bajó", 2}, {"y la niña la abrazó.", 2}}));
  // en-uk: three cues on page 1, none of its own on page 2.
  std::vector<std::pair<std::string, int>> ukCues;
  for (const auto& c : p->narrations[1].cues) ukCues.push_back({c.text, c.page});
  EXPECT_EQ(ukCues, (std::vector<std::pair<std::string, int>>{
                        {"The Cloud", 1}, {"There was a cloud.", 1}, {"It was soft.", 1}}));
  // Each picture is followed by its low copy, and the subtitles come last in narration order. The
  // narrations themselves are not in the archive.
  EXPECT_EQ(p->archiveNames(),
            (std::vector<std::string>{"01.jpg", "low-01.jpg", "03.jpg", "low-03.jpg",
                                      "audio9001__es_cas_qx__la_nube.srt", "audio9001__en_bre_qf__the_cloud.srt"}));
  // For JPEG pages the first picture's low copy is the cover; later pages, and the first page of a
  // PNG story, do not use it.
  EXPECT_TRUE(p->pictures[0].coverAsLow);
  EXPECT_FALSE(p->pictures[1].coverAsLow);
  EXPECT_FALSE(p->transparentSky);
  EXPECT_EQ(assetgen::sceneLine(p->pictures[1].scene), "meadow, dusk: girl, cloud");
}

TEST(StoryPlan, AVariantsOwnTextReplacesItsLanguagesOnThatPage) {
  auto t = texts();
  // Replaces the whole "variants" member. Key "2" touches page 2 only, and two lines are given
  // because es-es has 4 - 2 = 2 cues there.
  t["variants"] = engine::Table::parse(R"({"es-es": {"2": ["Y se abrazaron", "muy fuerte."]}})");
  std::vector<std::string> problems;
  auto p = plan(record(), t, problems);
  ASSERT_TRUE(p);
  // Cues 0 and 1 are the title and the line of page 1, so page 2 starts at index 2.
  EXPECT_EQ(p->narrations[0].cues[2].text, "Y se abrazaron");
  EXPECT_EQ(p->narrations[0].cues[3].text, "muy fuerte.");
}

TEST(StoryPlan, PngPagesHaveAClearSkyAndTheirOwnLowCopies) {
  auto r = record();
  // The ending of the picture names is the only change, and it alone switches the plan to a clear
  // sky.
  r["zorpiImages"] = {"01.png", "02.png"};
  std::vector<std::string> problems;
  auto p = plan(r, texts(), problems);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->transparentSky);
  EXPECT_FALSE(p->pictures[0].coverAsLow);
  EXPECT_EQ(p->pictures[0].lowName, "low-01.png");
}

// Each bad input names the story, the variant and the page, and leaves the
// story without a plan.
TEST(StoryPlan, BadInputIsNamedAndStopsTheStory) {
  // Each spoil changes one thing in an otherwise good story. The problem is the start of the
  // expected message, so the case of the wide cue can leave out the measured width: its 55
  // characters come to 55/40 of the band under byLength.
  struct Case {
    const char* what;
    std::function<void(engine::Table& record, engine::Table& texts)> spoil;
    const char* problem;
  } cases[] = {
      {"a page missing", [](auto&, auto& t) { t["pages"].erase(1); },
       "story 9001: the texts have 1 pages, the record 2"},
      {"a language missing", [](auto&, auto& t) { t["pages"][0].erase("en"); },
       "story 9001, variant en-uk, page 1: no \"en\" lines"},
      {"lines that cannot make the cues", [](auto&, auto& t) { t["pages"][1]["es"] = {"Fin."}; },
       "story 9001, variant es-es, page 2: 1 lines cannot make 2 cues"},
      {"a cue too wide for the band",
       [](auto&, auto& t) { t["pages"][0]["es"] = {"Había una vez una nube tan grande como el cielo entero."}; },
       "story 9001, variant es-es, page 1: the cue \"Había una vez una nube tan grande como el cielo entero.\" is "},
      {"a cue holding the arrow", [](auto&, auto& t) { t["pages"][0]["es"] = {"a --> b"}; },
       "story 9001, variant es-es, page 1: the cue holds \"-->\""},
      {"a narration name with a folder", [](auto& r, auto&) { r["zorpiLang"]["en-uk"] = "../audio9001.mp3"; },
       "story 9001, variant en-uk: the narration name \"../audio9001.mp3\" is not a plain .mp3 name"},
      {"a page list of the wrong length", [](auto& r, auto&) { r["zorpiPageEndLine"]["es-es"] = {2}; },
       "story 9001, variant es-es: the page list does not have one whole number per page"},
      {"no cue left for the title",
       [](auto& r, auto&) {
         // The title is the first cue of page 1, so a page 1 that ends at cue 0 has no room for
         // it, even though two cues follow.
         r["zorpiPageEndLine"]["es-es"] = {0, 2};
       },
       "story 9001, variant es-es, page 1: the page list leaves no cue for the title"},
      {"a scene word not in the list", [](auto&, auto& t) { t["pages"][1]["scene"] = "meadow, dusk: unicorn"; },
       "story 9001, page 2: unknown figure \"unicorn\""},
      {"a picture name of another kind", [](auto& r, auto&) { r["zorpiImages"][1] = "03.gif"; },
       "story 9001, page 2: the picture \"03.gif\" is not a two-digit .jpg or .png name"},
      {"an id not of four digits", [](auto& r, auto&) { r["id"] = "901"; }, "story \"901\": the id is not four digits"},
      {"the texts of another story", [](auto&, auto& t) { t["id"] = "9002"; },
       "story 9001: the texts are those of \"9002\""},
  };
  for (const auto& c : cases) {
    // Fresh copies for each case, as the spoil works on them by reference and would otherwise
    // carry over into the next.
    auto r = record();
    auto t = texts();
    c.spoil(r, t);
    std::vector<std::string> problems;
    EXPECT_FALSE(plan(r, t, problems)) << c.what;
    ASSERT_FALSE(problems.empty()) << c.what;
    bool named = false;
    // rfind from position 0 tests for a prefix. One spoiled value may raise several problems, so
    // the expected one can stand anywhere in the list.
    for (const auto& p : problems) named = named || p.rfind(c.problem, 0) == 0;
    EXPECT_TRUE(named) << c.what << ": " << problems.front();
  }
}

// These are refused while reading the texts, before a record is involved. Page keys under
// "variants" must be numbers from 1 up, so both "x" and "0" are turned away.
TEST(StoryTextsFile, RefusesMembersOfTheWrongType) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"([])", "not a JSON object"},
      {R"({"pages": []})", "no \"id\""},
      {R"({"id": "0015"})", "no list of \"pages\""},
      {R"({"id": "0015", "pages": [{"scene": 3}]})", "\"scene\" is not text"},
      {R"({"id": "0015", "pages": [{"es": "una línea"}]})", "page 1 \"es\" is not a list of lines"},
      {R"({"id": "0015", "pages": [{"en": ["a", 2]}]})", "holds something other than text"},
      {R"({"id": "0015", "pages": [], "variants": {"en-us": {"x": ["a"]}}})", "names the page \"x\""},
      {R"({"id": "0015", "pages": [], "variants": {"en-us": {"0": ["a"]}}})", "names the page \"0\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(media::parseStoryTexts(engine::Table::parse(c.json), error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
  }
}

}  // namespace
