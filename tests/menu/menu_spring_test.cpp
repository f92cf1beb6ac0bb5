// The Spring in a whole app run: the paid start and its reveal, the spin,
// the stop that writes the front story, the fly-away, the front card that
// opens its story, the free swipe, the gold icon and a Spring without cards.
#include "services/zorpi_library.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace menutest {
namespace {

Table everyStoryHeld() {
  Table book = Table::object();
  for (auto& id : zorpi::builtInStoryIds()) book[id] = {{"expiryTime", kLaunchSecond + 70000}, {"firstTime", 5}};
  return book;
}

double fantasyOnDisk(MenuTest& t) { return t.profileOnDisk()["score"]["points"]["fantasy"].get<double>(); }

TEST_F(MenuTest, NinetyNineFantasyStartsNothing) {
  openMenu(profileWith(0, 99));
  enterSpring();
  tap(*spring().startButton);
  runForMs(600);
  EXPECT_TRUE(hasNamed("zorpiMessage:notEnough"));
  EXPECT_EQ(fantasyOnDisk(*this), 99);
  runForMs(2000);
  EXPECT_FALSE(motion().isActive);
  EXPECT_FALSE(ctx().ui->confirm.pollerRegistered()) << "nothing waits for an answer";
  EXPECT_TRUE(spring().startButton->isVisible);
}

// The paid start: 100 fantasy, the masks slide away while no message may
// show, then the Spring waits for its spin (with instructions for a child
// who has started fewer than 4 stories).
TEST_F(MenuTest, ThePaidStart) {
  for (int started : {0, 3, 4}) {
    SCOPED_TRACE(started);
    openMenu(profileWith(started));
    enterSpring();
    tap(*spring().startButton);
    ASSERT_TRUE(runUntil([&] { return state().messageStatus == "waiting"; }, 1000)) << "the reveal began";
    double revealAt = rt().clock.ms();
    EXPECT_EQ(fantasyOnDisk(*this), 400);
    EXPECT_TRUE(state().updatedScore);
    EXPECT_EQ(state().fantasyDelta, -100);
    EXPECT_EQ(state().lastFantasyPrice, 0);
    EXPECT_FALSE(spring().startButton->isVisible);
    EXPECT_FALSE(visit().backButton->isVisible);
    for (auto& c : visit().deck->cards()) EXPECT_TRUE(c.plain->isVisible);
    runForMs(900);
    EXPECT_EQ(state().messageStatus, "waiting") << "held through the reveal";
    EXPECT_FALSE(visit().deck->cards()[0].masked->isVisible) << "the masks have slid away";
    EXPECT_FALSE(motion().isActive);
    ASSERT_TRUE(runUntil([&] { return motion().isActive; }, 500));
    EXPECT_NEAR(rt().clock.ms() - revealAt, 1000, 50);
    bool instructions = stageTexts().find(zorpi::zorpiString(ctx(), "rouletteInstructions")) != std::string::npos;
    EXPECT_EQ(instructions, started < 4);
    EXPECT_EQ(state().messageStatus, started < 4 ? "waiting" : "cancel");
    // A tap beside the wheel no longer leaves the Spring, nor does the back key's action.
    auto& area = rt().area;
    tapAt(area.screenLeft() + 5, area.screenBottom() - 200);
    zorpi::goBack(visit(), "ended");
    runForMs(700);
    EXPECT_TRUE(state().rouletteFocus);
    shell.reset();
    std::filesystem::remove_all(docs());
  }
}

// A child who never started a story: a spin of 132 ticks; the front story is
// rented for 80000 s, the other cards fly away, and the front card opens its
// story 400 ms after the tap's release.
TEST_F(MenuTest, AFirstSpinWritesTheFrontStoryAndOpensIt) {
  openMenu();
  enterSpring();
  startSpring();
  EXPECT_EQ(spin(), 132);
  const std::string front = spring().frontCard()->plan.storyId;
  EXPECT_EQ(state().storyId, front);
  EXPECT_TRUE(motion().storyWritten);
  int64_t now = rt().clock.wallWhole();
  Table disk = profileOnDisk();
  const Table& entry = disk["activeStories"][front];
  EXPECT_EQ(entry["expiryTime"], now + 80000);
  EXPECT_EQ(entry["firstTime"], now);
  EXPECT_EQ(entry["status"], "active");
  EXPECT_EQ(disk["security"]["lastTime"], now);
  EXPECT_EQ(fantasyOnDisk(*this), 400) << "the rental itself costs nothing";
  // The others fly away over 1500 ms.
  const auto& cards = visit().deck->cards();
  const auto& other = cards[&*spring().frontCard() == &cards[0] ? 1 : 0];
  runForMs(700);
  EXPECT_GT(other.plain->alpha, 0);
  runForMs(850);
  for (const engine::ObjectPtr& layer :
       {engine::ObjectPtr(other.reflection), other.gradient, other.plain, engine::ObjectPtr(other.masked)})
    EXPECT_EQ(layer->alpha, 0);
  zorpi::Deck::Card& card = *spring().frontCard();
  EXPECT_TRUE(card.plain->isVisible);
  EXPECT_FALSE(card.masked->isVisible);
  EXPECT_FALSE(card.goldIcon) << "no gold icon after a write";
  EXPECT_FALSE(spring().wheel->hasTouchListeners()) << "the wheel takes no more swipes";
  // The front card's release opens its story 400 ms later.
  engine::Point c = testsupport::centre(*card.plain);
  touchAt("began", c.x, c.y);
  frame();
  touchAt("ended", c.x, c.y);
  double releasedAt = rt().clock.ms();
  ASSERT_TRUE(runUntil([&] { return !loadingVisits.empty(); }, 1000));
  EXPECT_GE(loadingVisits[0].ms - releasedAt, 400);
  EXPECT_LT(loadingVisits[0].ms - releasedAt, 400 + 1000.0 / 24 + 1);
  EXPECT_EQ(loadingVisits[0].params["id"], front);
  EXPECT_EQ(loadingVisits[0].params["loadingAction"], "load");
}

// A child who has started stories: the release's force sets the ticks
// (200 here); with a surprise card in front nothing is written, and its
// card pays, then has the menu built afresh.
TEST_F(MenuTest, ASpinOf200TicksWithASurpriseInFront) {
  openMenu(profileWith(3, 500, 180, everyStoryHeld()), [&] {
    // The deck: the first story's roll for a surprise card (below 0.1), its
    // kind (the box), its surprise (two amounts, then "repeat").
    ctx().random->force({0.0, 0.0, 0.5, 0.5, 0.1});
  });
  EXPECT_EQ(ctx().random->forcedLeft(), 0u);
  ASSERT_EQ(spring().model().cardCount(), 1);
  EXPECT_EQ(spring().frontCard()->plan.picture, "surprise-box3.jpg");
  EXPECT_TRUE(motion().idleDrift) << "the Spring drifts for a child who has read before";
  Table before = profileOnDisk();
  enterSpring();
  startSpring();
  EXPECT_EQ(spin(0.5), 200);  // the release's factor: 1000 / 1000
  EXPECT_EQ(menuDump()["visit"]["menuState"]["firstLaunchRotations"], 200);
  Table after = profileOnDisk();
  EXPECT_EQ(after["activeStories"], before["activeStories"]) << "a surprise card is written nowhere";
  EXPECT_EQ(after["security"], before["security"]);
  EXPECT_EQ(state().storyId, "special");
  // Armed all the same: the first tap pays, the second builds the menu afresh.
  zorpi::Deck::Card& card = *spring().frontCard();
  runForMs(500);
  tap(*card.plain);
  runForMs(500);
  EXPECT_EQ(fantasyOnDisk(*this), 500) << "400 after the start, 100 back from the box";
  closeMessage();  // the reward's message
  runForMs(200);
  tap(*card.plain);
  ASSERT_TRUE(runUntil([&] { return !loadingVisits.empty(); }, 1000));
  EXPECT_TRUE(loadingVisits[0].params.is_null());
  ASSERT_TRUE(runUntil([&] { return menuEntered(); }, 3000));
  EXPECT_EQ(menuDump()["visits"], 2);
}

// The start button's action waits 400 ms: a Spring left meanwhile is not
// started, and nothing is charged.
TEST_F(MenuTest, AStartLeftBeforeItsActionChargesNothing) {
  openMenu();
  enterSpring();
  tap(*spring().startButton);
  zorpi::goBack(visit(), "ended");
  runForMs(1500);
  EXPECT_FALSE(state().rouletteFocus);
  EXPECT_FALSE(motion().isActive);
  EXPECT_EQ(fantasyOnDisk(*this), 500);
  EXPECT_FALSE(ctx().ui->confirm.pollerRegistered());
}

// Leaving during the reveal gives the message status back: no later message
// waits for a reveal that will never end.
TEST_F(MenuTest, LeavingDuringTheRevealGivesTheMessageStatusBack) {
  openMenu();
  enterSpring();
  tap(*spring().startButton);
  ASSERT_TRUE(runUntil([&] { return state().messageStatus == "waiting"; }, 1000));
  rt().scenes.gotoScene("loading", engine::GotoOptions{"slideLeft", 500, Table{{"id", "0015"}}});
  EXPECT_EQ(state().messageStatus, "cancel");
  runForMs(1500);
  EXPECT_EQ(state().messageStatus, "cancel");
}

TEST_F(MenuTest, ASwipeTurnsTheSpringItsWay) {
  for (auto [to, direction] : {std::pair{900.0, 1}, std::pair{100.0, -1}}) {
    SCOPED_TRACE(direction);
    openMenu();
    enterSpring();
    double before = spring().model().card(0).counter;
    swipe(500, to);
    EXPECT_EQ(motion().direction, direction);
    EXPECT_FALSE(motion().isImpulsed) << "a free swipe launches nothing";
    runForMs(1000);
    double after = spring().model().card(0).counter;
    EXPECT_EQ(after > before, direction > 0) << before << " -> " << after;
    EXPECT_DOUBLE_EQ(visit().springGroup->xScale, 1);
    EXPECT_DOUBLE_EQ(spring().wheel->xScale, 1) << "the wheel's own scale is back";
    shell.reset();
  }
}

// Once a story was ever started, a Spring at rest shows the front story's
// gold icon; buying it makes the story a film star and ends the Spring's
// offers for this visit.
TEST_F(MenuTest, TheGoldIconMakesTheFrontStoryAFilmStar) {
  openMenu(profileWith(1));
  enterSpring();
  swipe(500, 560);  // the first touch ends the drift
  ASSERT_TRUE(
      runUntil([&] { return spring().frontCard()->goldIcon && spring().frontCard()->goldIcon->isVisible; }, 5000));
  zorpi::Deck::Card& card = *spring().frontCard();
  const std::string id = card.plan.storyId;
  tap(*card.goldIcon);
  ASSERT_TRUE(runUntil([&] { return hasNamed("zorpiMessage:confirm"); }, 1000));
  auto ok = rt().display.stage().root->findByName("widgetButton:confirmButton");
  ASSERT_TRUE(ok);
  tap(*ok);
  ASSERT_TRUE(runUntil([&] { return motion().storyWritten; }, 2000));
  Table disk = profileOnDisk();
  EXPECT_EQ(disk["activeStories"][id]["expiryTime"], 1);
  EXPECT_EQ(disk["score"]["points"]["magicInk"], 80);
  EXPECT_EQ(state().magicInkDelta, -100);
  EXPECT_FALSE(spring().startButton->isVisible);
  EXPECT_FALSE(card.goldIcon);
  // No swipe and no gold icon until the menu is built again.
  EXPECT_FALSE(spring().wheel->hasTouchListeners());
  runForMs(2000);
  for (auto& c : visit().deck->cards()) EXPECT_FALSE(c.goldIcon) << c.plan.storyId;
}

TEST_F(MenuTest, WithoutACardNothingStartsOrIsCharged) {
  openMenu(profileWith(0, 500, 180, everyStoryHeld()));
  EXPECT_EQ(spring().model().cardCount(), 0);
  EXPECT_FALSE(spring().startButton);
  EXPECT_EQ(menuDump()["visit"]["buttons"]["startButton"], "none");
  enterSpring();
  swipe(300, 700);
  runForMs(1000);
  zorpi::goBack(visit(), "ended");
  runForMs(600);
  EXPECT_FALSE(state().rouletteFocus);
  EXPECT_EQ(fantasyOnDisk(*this), 500);
  EXPECT_EQ(rt().errors.errorCount(), 0);
}

}  // namespace
}  // namespace menutest
