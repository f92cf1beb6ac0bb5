// The Spring's cards in a whole app run: which stories of the catalogue get
// one, the surprises and their two taps, and opening a story.
#include "menu/deck_model.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace menutest {
namespace {

// Ids in deck order. The strings are copied out, so a list stays usable after the menu it came
// from is rebuilt.
std::vector<std::string> cardIds(zorpi::MenuVisit& v) {
  std::vector<std::string> out;
  for (auto& c : v.deck->cards()) out.push_back(c.plan.storyId);
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// A thumb as a card's plain picture carries it.
engine::ObjectPtr thumb(MenuTest& t, const std::string& storyId, zorpi::CardSurprise surprise) {
  // The tests hand this object straight to openCardStory and never touch it through the input, so
  // its place and size are arbitrary; what counts is the props and that it hangs in the visit's
  // own view.
  auto o = t.rt().display.newRect(&t.visit().view(), 100, 100, 50, 50);
  o->props["storyId"] = storyId;
  o->props["surprise"] = surprise;
  o->props["thumbContext"] = std::string("roulette");
  return o;
}

double points(const Table& profile, const char* kind) { return profile["score"]["points"][kind].get<double>(); }

TEST_F(MenuTest, TheGreatBooksStoriesStayOutOfTheSpring) {
  const int64_t now = kLaunchSecond;
  // Times are in seconds around the launch: 0015 has 5000 s left, far more than the 10 s openMenu
  // may run, and 0021 ran out 100 s ago. Read as times, 0 and 1 would have run out long ago too,
  // yet those two stories must stay out: they are marks, not moments.
  Table book{{"0015", {{"expiryTime", now + 5000}, {"firstTime", now - 10}}},
             {"0021", {{"expiryTime", now - 100}, {"firstTime", now - 90000}}},
             {"0022", {{"expiryTime", 0}, {"firstTime", now - 10}}},
             {"0032", {{"expiryTime", 1}, {"firstTime", now - 10}}}};
  openMenu(profileWith(0, 500, 180, book));
  auto ids = cardIds(visit());
  EXPECT_FALSE(contains(ids, "0015")) << "rented";
  EXPECT_TRUE(contains(ids, "0021")) << "its rental has run out";
  EXPECT_FALSE(contains(ids, "0022")) << "permanent";
  EXPECT_FALSE(contains(ids, "0032")) << "film star";
  // 43 records less the three kept out (0015, 0022, 0032).
  EXPECT_EQ(ids.size(), 40u);
  EXPECT_EQ(visit().storyRecords.size(), 43u) << "every record is read, card or not";
}

// A story whose record is gone gets no card; one whose cover is gone still
// gets its card, drawn plain.
TEST_F(MenuTest, AMissingRecordOrCover) {
  openMenu();
  // The files go only after the first menu is up, so the second menu has to notice the loss by
  // reading the disk again.
  std::filesystem::remove(docs() / "0021.conf");
  std::filesystem::remove(docs() / "img0015" / "low-01.jpg");
  rt().scenes.gotoScene("loading");  // the stand-in comes straight back to a menu built afresh
  // menuEntered() alone could still be answered by the first menu; the count of 2 proves it is the
  // rebuilt one.
  ASSERT_TRUE(runUntil([&] { return menuEntered() && menuDump()["visits"] == 2; }, 5000));
  auto ids = cardIds(visit());
  EXPECT_FALSE(contains(ids, "0021"));
  EXPECT_EQ(visit().storyRecords.size(), 42u);
  ASSERT_TRUE(contains(ids, "0015"));
  for (auto& card : visit().deck->cards()) {
    // Checked both ways: 0015 must carry the marker and no other card may.
    bool plain = card.group->findByName("missingCover") != nullptr;
    EXPECT_EQ(plain, card.plan.storyId == "0015") << card.plan.storyId;
  }
}

TEST_F(MenuTest, AnEnglishInterfaceGetsTheStoriesNarratedInEnglish) {
  Table profile = profileWith(0);
  profile["settings"] = zorpi::defaultProfileSettings();
  profile["settings"]["uiLang"] = "en-uk";
  openMenu(profile);
  EXPECT_EQ(state().zorpiLang, "en-uk") << "the language setting";
  EXPECT_EQ(state().interfaceLang, "en");
  size_t english = 0;
  for (auto& [id, record] : visit().storyRecords) {
    bool has = false;
    // One English variant is enough, and a story with several still counts once, since a bool adds
    // 0 or 1.
    for (const char* v : {"en-us", "en-us-b", "en-uk"}) has = has || zorpi::narrates(record, v);
    english += has;
    EXPECT_EQ(contains(cardIds(visit()), id), has) << id;
  }
  // contains() cannot see a card dealt twice; the total can.
  EXPECT_EQ(spring().model().cardCount(), static_cast<int>(english));
  // English covers and titles.
  const auto& card = visit().deck->cards()[0];
  EXPECT_NE(card.plan.picture.find("/low-en-01.jpg"), std::string::npos);
  EXPECT_EQ(card.texts.title, visit().storyRecords[card.plan.storyId]["zorpiTitle"]["en-uk"]);
}

TEST_F(MenuTest, SurprisesPayOnceThenTheCardGoesOn) {
  openMenu();
  enterSpring();
  zorpi::MenuVisit& v = visit();
  // Read before the first tap, so the checks below measure only what the surprise adds.
  Table before = profileOnDisk();
  // Worth 5 fantasy points and 3 of magic ink; "normal" selects the surpriseNormal message.
  auto story = thumb(*this, "0015", {"normal", 5, 3, ""});
  auto plainOne = thumb(*this, "0021", {});
  // First tap: the reward, its message and sound, saved at once.
  ASSERT_TRUE(zorpi::openCardStory(v, story, "ended"));
  EXPECT_NE(stageTexts().find(zorpi::zorpiString(ctx(), "surpriseNormal")), std::string::npos);
  Table after = profileOnDisk();
  EXPECT_EQ(points(after, "fantasy"), points(before, "fantasy") + 5);
  EXPECT_EQ(points(after, "magicInk"), points(before, "magicInk") + 3);
  EXPECT_TRUE(state().updatedScore);
  EXPECT_EQ(state().fantasyDelta, 5);
  EXPECT_EQ(state().magicInkDelta, 3);
  EXPECT_TRUE(loadingVisits.empty());
  // Another card is not held up by the paid one.
  EXPECT_FALSE(zorpi::openCardStory(v, story, "began")) << "only a release acts";
  ASSERT_TRUE(zorpi::openCardStory(v, plainOne, "ended"));
  // No frame runs between the tap and this check, so the loading scene has to be built within the
  // call itself.
  ASSERT_EQ(loadingVisits.size(), 1u);
  EXPECT_EQ(loadingVisits[0].params["id"], "0021");
}

TEST_F(MenuTest, ASurpriseStorysSecondTapOpensIt) {
  openMenu();
  enterSpring();
  auto story = thumb(*this, "0015", {"normal", 5, 3, ""});
  ASSERT_TRUE(zorpi::openCardStory(visit(), story, "ended"));
  ASSERT_TRUE(zorpi::openCardStory(visit(), story, "ended"));
  ASSERT_EQ(loadingVisits.size(), 1u);
  EXPECT_EQ(loadingVisits[0].params["id"], "0015");
  // 500 at the start plus 5; a second payment would give 510.
  EXPECT_EQ(points(loadingVisits[0].profileOnDisk, "fantasy"), 505) << "paid once";
}

TEST_F(MenuTest, ASurpriseCardsSecondTapBuildsTheMenuAfresh) {
  openMenu();
  enterSpring();
  auto box = thumb(*this, "special", {"repeat", 100, 0, ""});
  ASSERT_TRUE(zorpi::openCardStory(visit(), box, "ended"));
  EXPECT_EQ(points(profileOnDisk(), "fantasy"), 600);
  EXPECT_NE(stageTexts().find(zorpi::zorpiString(ctx(), "surpriseRepeat")), std::string::npos);
  ASSERT_TRUE(zorpi::openCardStory(visit(), box, "ended"));
  ASSERT_EQ(loadingVisits.size(), 1u);
  EXPECT_TRUE(loadingVisits[0].params.is_null());
  ASSERT_TRUE(runUntil([&] { return menuEntered(); }, 3000));
  EXPECT_EQ(menuDump()["visits"], 2);
  EXPECT_FALSE(state().thisIsASettingsChange);
  // Line of proof from disk to memory: the 600 saved by the first tap must be what the new visit
  // loaded.
  EXPECT_EQ(points(*visit().menuProfile, "fantasy"), 600) << "the new menu sees the reward";
}

TEST_F(MenuTest, ATapOutsideAViewOpensNothing) {
  openMenu();
  auto story = thumb(*this, "0015", {});
  // enterSpring() is left out on purpose: both views are at rest, so even a release on a card
  // without a surprise is refused.
  EXPECT_FALSE(zorpi::openCardStory(visit(), story, "ended"));
  EXPECT_TRUE(loadingVisits.empty());
}

// Opening a story: the variant, the record's language, the start counted and
// saved before the loading scene is built.
TEST_F(MenuTest, OpeningAStory) {
  // uiLang is the saved setting, zorpiLang the state it must lead to, lang what the opened record
  // must carry. An unknown setting such as "klingon" ends up like "auto", with the device's
  // language.
  struct Case {
    std::string uiLang, zorpiLang, lang;
  };
  // The device speaks Spanish of Spain.
  for (const Case& c :
       {Case{"auto", "es-es", "es-es"}, Case{"es-lat", "es-lat", "es-lat"}, Case{"klingon", "es-es", "es-es"}}) {
    SCOPED_TRACE(c.uiLang);
    // Two starts already counted, so opening one story must make three.
    Table profile = profileWith(2);
    profile["settings"] = zorpi::defaultProfileSettings();
    profile["settings"]["uiLang"] = c.uiLang;
    openMenu(profile);
    enterSpring();
    // A story narrated in both Spanish variants.
    std::string id;
    // Both variants are required so that the record's language shows the setting at work and not
    // the only narration there is. The last match wins; whichever it is will do.
    for (auto& [sid, record] : visit().storyRecords)
      if (zorpi::narrates(record, "es-es") && zorpi::narrates(record, "es-lat")) id = sid;
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(zorpi::openCardStory(visit(), thumb(*this, id, {}), "ended"));
    ASSERT_EQ(loadingVisits.size(), 1u);
    const LoadingVisit& l = loadingVisits[0];
    EXPECT_EQ(state().zorpiLang, c.zorpiLang);
    EXPECT_EQ(state().storyId, id);
    EXPECT_EQ(l.params["id"], id);
    EXPECT_EQ(l.params["lang"], c.lang);
    EXPECT_EQ(l.params["loadingAction"], "load");
    const Table& started = l.profileOnDisk["historyData"]["001"]["stats"]["startedStories"];
    EXPECT_EQ(started["totalCount"], 3) << "counted and saved before the change";
    EXPECT_EQ(started["currentList"].back(), id);
    EXPECT_EQ(rt().scenes.requests().back().effect, "slideLeft");
    EXPECT_EQ(rt().scenes.requests().back().time, 500);
    // The app ends here, so everything read through rt() or state() has to come before.
    shell.reset();
    // SetUp runs once per test, not per case; without this the next case would find two visits. It
    // also ends the life of l and started.
    loadingVisits.clear();
    // Removed once the app is down, so the next case launches with nothing left from this one.
    std::filesystem::remove_all(docs());
  }
}

}  // namespace
}  // namespace menutest
