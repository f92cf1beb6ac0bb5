/*
 * Checks how interface texts are looked up and when each stage of the welcome tour is due. A
 * DataWorld loads the texts into its state, and getTexts() picks a table there by name, for the
 * tips also by the current interface language. The stage rules need none of that:
 * welcomeStageDue() answers from a plain WelcomeTourState, so they are tested as a truth table.
 * The last test alters copies of the real data file to see which shapes the loader refuses.
 */
#include <gtest/gtest.h>

#include "services/zorpi_tips.hpp"
#include "tests/support/data_fixture.hpp"

using namespace datatest;
using zorpi::WelcomeTourState;

TEST(GetTexts, AnswersByNameAndLanguage) {
  DataWorld w;
  w.loadTexts();
  w.state.interfaceLang = "en";
  auto* en = zorpi::getTexts(*w.ctx, "zorpiTips");
  ASSERT_NE(en, nullptr);
  EXPECT_EQ(en->size(), 21u);
  w.state.interfaceLang = "es";
  auto* es = zorpi::getTexts(*w.ctx, "zorpiTips");
  ASSERT_NE(es, nullptr);
  EXPECT_NE(*es, *en);
  // Only an exact language code matches: "en-us" does not fall back to "en", and an unknown or
  // empty code gives null instead of a default language.
  for (const char* lang : {"fr", "", "en-us"}) {
    w.state.interfaceLang = lang;
    EXPECT_EQ(zorpi::getTexts(*w.ctx, "zorpiTips"), nullptr) << lang;
  }
  EXPECT_EQ(zorpi::getTexts(*w.ctx, "nuevoZorpiTips"), nullptr);
  EXPECT_EQ(zorpi::getTexts(*w.ctx, "stage1"), nullptr);
  // The interface language is still "en-us" from the loop above, for which the tips gave null. The
  // tutorials must be found all the same, each with its listed number of steps.
  for (auto& [name, steps] : zorpi::tutorialSizes()) {
    auto* t = zorpi::getTexts(*w.ctx, name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(int(t->size()), steps) << name;
  }
}

TEST(GetTexts, TheWelcomeTourIsOneSharedTable) {
  DataWorld w;
  w.loadTexts();
  auto* a = zorpi::getTexts(*w.ctx, "welcomeTour");
  ASSERT_NE(a, nullptr);
  (*a)["none"] = Table{{"steps", Table::array()}};
  auto* b = zorpi::getTexts(*w.ctx, "welcomeTour");
  EXPECT_EQ(a, b);
  EXPECT_TRUE(b->contains("none"));
  EXPECT_EQ(w.state.zorpiTips->stageNames(),
            (std::vector<std::string>{"stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "stage7"}));
}

// The stage conditions as a truth table: each row is one state, and the
// answers of the seven stages in order (T true, F false, - nothing).
TEST(WelcomeTour, StageConditionsTruthTable) {
  struct Row {
    const char* what;
    WelcomeTourState s;
    const char* answers;
  };
  // The arguments are passed on by position, so their order must stay that of the WelcomeTourState
  // members. In the row names, Spring is the roulette flag, Book the book flag, a character is a
  // profile count above 0, and a poor child has personalizable set.
  auto st = [](int started, bool roulette, bool book, bool personalizable, int profiles, bool settings,
               std::vector<std::string> done) {
    return WelcomeTourState{started, roulette, book, personalizable, profiles, settings, std::move(done)};
  };
  // A dash means the stage gives no answer, which is not the same as false. In the second row
  // Spring is open but stage1 is unfinished, so stage2 gives a dash; with stage1 finished, the
  // next row has it true.
  const std::vector<Row> rows = {
      {"fresh start", st(0, false, false, false, 0, false, {}), "TFFFFFF"},
      {"fresh, Spring open, stage1 not finished", st(0, true, false, false, 0, false, {}), "T-FFFFF"},
      {"stage1 finished, Spring open", st(0, true, false, false, 0, false, {"stage1"}), "FTFFFFF"},
      {"stage1 finished, Spring closed", st(0, false, false, false, 0, false, {"stage1"}), "FFFFFFF"},
      {"stage2 finished too", st(0, true, false, false, 0, false, {"stage1", "stage2"}), "FFFFFFF"},
      {"one story, Book open", st(1, false, true, true, 0, false, {"stage1", "stage2"}), "FFT-FFF"},
      {"two stories, Book open", st(2, false, true, true, 0, false, {"stage1", "stage2"}), "FFF-FFF"},
      {"stage3 done, rich child", st(1, false, true, false, 0, false, {"stage1", "stage2", "stage3"}), "FFFFFFF"},
      {"stage3 done, poor child", st(1, false, true, true, 0, false, {"stage1", "stage2", "stage3"}), "FFFTFFF"},
      {"Spring open after stage4", st(3, true, false, true, 0, false, {"stage1", "stage2", "stage3", "stage4"}),
       "FFFFTFF"},
      {"Book open after stage4, no character",
       st(3, false, true, true, 0, false, {"stage1", "stage2", "stage3", "stage4"}), "FFFFFFF"},
      {"Book open after stage4, a character",
       st(3, false, true, true, 2, false, {"stage1", "stage2", "stage3", "stage4"}), "FFFFFT F"},
      {"Book and Spring open, a character, nothing finished", st(3, true, true, true, 1, false, {}), "FFFF--F"},
      {"settings shown", st(5, false, false, false, 0, true, {}), "FFFFFFT"},
      {"settings shown, stage7 finished", st(0, false, false, false, 0, true, {"stage7"}), "TFFFFFF"},
      {"stage5 finished", st(3, true, false, true, 0, false, {"stage4", "stage5"}), "FFFFFFF"},
  };
  const char* names[] = {"stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "stage7"};
  for (auto& row : rows) {
    std::string expected;
    // Blanks in the answers are skipped, so "FFFFFT F" counts as the seven letters FFFFFTF. Any
    // other count of letters would make the row fail.
    for (char c : std::string(row.answers))
      if (c != ' ') expected += c;
    std::string got;
    for (const char* n : names) {
      auto a = zorpi::welcomeStageDue(n, row.s);
      // The optional is tested before its value, which keeps "no answer" apart from false.
      got += !a ? '-' : (*a ? 'T' : 'F');
    }
    EXPECT_EQ(got, expected) << row.what;
  }
  EXPECT_EQ(zorpi::welcomeStageDue("none", {}), std::nullopt);
}

TEST(Tips, RefusesTablesOfTheWrongShape) {
  std::string error;
  // The real data file must load first. Each refused table is a copy of it with one change, so
  // that change alone explains the refusal: the tips removed, an eighth stage named, or the
  // English text of one step missing.
  auto good = engine::decodeJson(readFile(kSourceDir + "/ui/data/zorpiTips.json"));
  ASSERT_TRUE(good);
  EXPECT_TRUE(zorpi::ZorpiTips::fromJson(*good, error)) << error;
  auto noTips = *good;
  noTips.erase("zorpiTips");
  auto badStage = *good;
  badStage["welcomeTour"]["stages"].push_back("stage8");
  auto badStep = *good;
  badStep["helpTour"][0]["text"].erase("en");
  for (auto* bad : {&noTips, &badStage, &badStep}) EXPECT_FALSE(zorpi::ZorpiTips::fromJson(*bad, error));
}
