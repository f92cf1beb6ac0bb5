/*
 * Takes priced actions from the price table to the stored balances. Most tests save a profile with
 * two balances, hand confirmActionPrice an object that carries the action's name together with a
 * table of handlers, and then press a button or run frames. The question leaves its prices in the
 * shared state, the Payer's handler takes them off the stored profile, and the checks read that
 * profile back from disk. The handler does not run inside the call that confirms, so frames have
 * to pass before its effect can be looked for.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.hpp"
#include "ui/display_util.hpp"

using uitest::UiWorld;

namespace {
const double kFrame = engine::Runtime::kFrameMs;

// Loads the profile from storage on each call, so it sees only what was saved; a balance changed
// in a table but not written back does not show here.
double points(UiWorld& w, const char* kind) { return w.profile()["score"]["points"][kind].get<double>(); }

// The asking screen's table: spendPoints pays the prices left by the
// question, as the main menu does, and counts what ran.
struct Payer {
  // Runs of the two handlers. An answered question is expected to raise exactly one of them to 1,
  // and a refused or dropped one neither.
  int paid = 0, cancelled = 0;
  // Both handlers keep the address of this Payer, and the confirming one that of the world too, so
  // the two must outlive the frames that may still run them. Each call builds a new table, but
  // tables from one Payer share its counters.
  std::shared_ptr<zorpi::ActionsTable> table(UiWorld& w) {
    auto t = std::make_shared<zorpi::ActionsTable>();
    t->confirmActions["spendPoints"] = [this, &w](zorpi::ConfirmParams&) {
      auto p = w.profile();
      auto& pts = p["score"]["points"];
      pts["fantasy"] = pts["fantasy"].get<double>() - w.state.lastFantasyPrice;
      pts["magicInk"] = pts["magicInk"].get<double>() - w.state.lastMagicInkPrice;
      // The deltas have to be taken before the prices are zeroed two lines further on, or they
      // would come out as 0. A price of 100 leaves a fantasyDelta of -100.
      w.state.fantasyDelta = -w.state.lastFantasyPrice;
      w.state.magicInkDelta = -w.state.lastMagicInkPrice;
      w.state.lastFantasyPrice = w.state.lastMagicInkPrice = 0;
      zorpi::saveTable(*w.ctx, p, "profiles");
      w.state.updatedScore = true;
      ++paid;
    };
    t->cancelActions["spendPoints"] = [this](zorpi::ConfirmParams&) { ++cancelled; };
    return t;
  }
};

// Builds what a screen hands to the price service. The property holds a shared pointer, so a test
// can fetch the same params later and see what confirmActionPrice wrote into them.
engine::ObjectPtr pricedObject(UiWorld& w, const std::string& action) {
  auto o = w.rt->display.newRect(nullptr, 100, 100, 50, 50);
  auto params = std::make_shared<zorpi::ConfirmParams>();
  params->fields["action"] = action;
  o->props["zorpiParams"] = params;
  return o;
}

// Looks only inside the message on show at this moment, so it must be called while the box is
// open. ASSERT_TRUE in a helper leaves just the helper: a missing button fails the test, but the
// caller runs on.
void press(UiWorld& w, const std::string& id) {
  auto b = uitest::findByName(w.ui->messages.currentMessage(), "widgetButton:" + id);
  ASSERT_TRUE(b) << id;
  w.tap(*b);
}

// The lines of the message's front text, joined.
std::string messageText(const engine::GroupPtr& msg) {
  // With no message the text is empty, so a comparison in the caller fails instead of a null
  // pointer being followed.
  if (!msg) return "";
  // Child indices start at 1. The text group is the message's third child, and the front copy is
  // the last child of that group, at index numChildren().
  auto textGroup = std::static_pointer_cast<engine::Group>(msg->child(3));
  auto front = std::static_pointer_cast<engine::Group>(textGroup->child(textGroup->numChildren()));
  std::string out;
  // Lines are joined with one space, so a question that was wrapped over two lines still equals
  // the sentence written in one piece.
  for (auto& line : front->children()) out += (out.empty() ? "" : " ") + static_cast<engine::TextObject&>(*line).text;
  return out;
}
}  // namespace

// Two lookups are checked: pointPrices by its own keys and actionPrice by the names an object can
// carry. They do not cover the same names: createProfile has a price of 500 ink, yet actionPrice
// finds nothing for it.
TEST(Prices, TheTable) {
  const auto& p = zorpi::pointPrices();
  EXPECT_EQ(p.size(), 10u);
  EXPECT_EQ(p.at("activateRoulette").fantasy, 100);
  EXPECT_EQ(p.at("permanentUnselectedWrite").fantasy, 200);
  EXPECT_EQ(p.at("permanentUnselectedWrite").magicInk, 100);
  EXPECT_EQ(p.at("createProfile").magicInk, 500);
  EXPECT_EQ(p.at("watchPersonalizedStory").fantasy, 10);
  struct Case {
    std::string action;
    double fantasy, magicInk;
    // Empty for an action that is paid without asking, as in the activateRoulette row.
    std::string question;
  };
  for (const Case& c :
       {Case{"tempWrite", 200, 0, "tempWriteQuestion"}, Case{"permanentWrite", 0, 100, "permanentWriteQuestion"},
        Case{"makePersonalizable", 0, 100, "makePersonalizableQuestion"}, Case{"activateRoulette", 100, 0, ""},
        Case{"noWaitForFantasy", 0, 30, "noWaitForFantasyQuestion"},
        Case{"fastNewWrite", 0, 100, "fastNewWriteQuestion"}}) {
    auto a = zorpi::actionPrice(c.action);
    ASSERT_TRUE(a) << c.action;
    EXPECT_EQ(a->price.fantasy, c.fantasy) << c.action;
    EXPECT_EQ(a->price.magicInk, c.magicInk) << c.action;
    EXPECT_EQ(a->questionKey, c.question);
  }
  EXPECT_FALSE(zorpi::actionPrice("createProfile"));
}

// The answer is the name of the lacking kind, or ok. A balance equal to the price is enough: 100
// fantasy against 100 gives ok. When both fall short, as 10/10 against 100/30, magicInk is the one
// named.
TEST(Prices, CheckEnoughPoints) {
  struct Case {
    double fantasy, magicInk, fantasyPrice, inkPrice;
    std::string answer;
  };
  for (Case c : {Case{150, 20, 0, 30, "magicInk"}, Case{50, 0, 100, 0, "fantasy"}, Case{10, 10, 100, 30, "magicInk"},
                 Case{100, 0, 100, 0, "ok"}, Case{0, 30, 0, 30, "ok"}, Case{500, 180, 0, 0, "ok"}}) {
    // A world for each case: its destructor removes the documents directory, so no case starts
    // with the profile of the one before.
    UiWorld w;
    w.saveProfile(c.fantasy, c.magicInk);
    EXPECT_EQ(w.ui->prices.checkEnoughPoints(c.fantasyPrice, c.inkPrice), c.answer)
        << c.fantasy << "/" << c.magicInk << " for " << c.fantasyPrice << "/" << c.inkPrice;
  }
}

// From 500/180, a confirmed question takes off its price and a cancelled one leaves both balances
// alone. tempWrite ends at 500 - 200 = 300 fantasy, permanentWrite at 180 - 100 = 80 ink.
TEST(Prices, QuestionsConfirmedAndCancelledWithTheBalances) {
  struct Case {
    std::string action;
    bool confirm;
    double fantasyAfter, inkAfter;
  };
  for (const Case& c : {Case{"noWaitForFantasy", true, 500, 150}, Case{"noWaitForFantasy", false, 500, 180},
                        Case{"makePersonalizable", true, 500, 80}, Case{"makePersonalizable", false, 500, 180},
                        Case{"permanentWrite", true, 500, 80}, Case{"tempWrite", true, 300, 180},
                        Case{"fastNewWrite", false, 500, 180}}) {
    UiWorld w;
    w.saveProfile(500, 180);
    Payer payer;
    auto obj = pricedObject(w, c.action);
    EXPECT_TRUE(w.ui->prices.confirmActionPrice(obj, payer.table(w)));
    auto msg = w.ui->messages.currentMessage();
    ASSERT_TRUE(msg) << c.action;
    EXPECT_EQ(msg->propOr<std::string>("style", ""), "confirm");
    EXPECT_EQ(w.state.zorpiMessageGroup, msg);
    EXPECT_EQ(w.state.confirmType, "spendPoints");
    // Read back through the object: the service sets the mode and the handler table on the params
    // the object already held.
    auto params = *obj->prop<zorpi::ConfirmParamsPtr>("zorpiParams");
    EXPECT_EQ(params->mode, "spendPoints");
    EXPECT_TRUE(params->actionsTable);
    auto price = *zorpi::actionPrice(c.action);
    // The prices must stand in the state while the question waits, because the confirming handler
    // reads them from there and not from its params.
    EXPECT_EQ(w.state.lastFantasyPrice, price.price.fantasy);
    EXPECT_EQ(w.state.lastMagicInkPrice, price.price.magicInk);
    press(w, c.confirm ? "confirmButton" : "cancelButton");
    w.runFor(1000);
    EXPECT_EQ(payer.paid, c.confirm ? 1 : 0) << c.action;
    EXPECT_EQ(payer.cancelled, c.confirm ? 0 : 1) << c.action;
    EXPECT_EQ(points(w, "fantasy"), c.fantasyAfter) << c.action;
    EXPECT_EQ(points(w, "magicInk"), c.inkAfter) << c.action;
    // Both answers end with this status, so it does not tell a confirmation from a refusal; the
    // counters above do.
    EXPECT_EQ(w.state.messageStatus, "cancel");
  }
}

// The message tree holds a counter for each kind, and the one that is not charged is hidden rather
// than left out. permanentWrite costs 100 ink and no fantasy.
TEST(Prices, PermanentWriteAsksForMagicInkOnly) {
  UiWorld w;
  w.saveProfile(500, 180);
  Payer payer;
  w.ui->prices.confirmActionPrice(pricedObject(w, "permanentWrite"), payer.table(w));
  auto msg = w.ui->messages.currentMessage();
  EXPECT_EQ(messageText(msg), "¿Escribir en el Gran Libro para siempre?");
  auto ink = uitest::findImage(msg, "magicInkScore.png");
  auto fantasy = uitest::findImage(msg, "fantasy-score-background.png");
  ASSERT_TRUE(ink && fantasy);
  EXPECT_TRUE(ink->isEffectivelyVisible());
  EXPECT_FALSE(fantasy->isEffectivelyVisible());
  // parent() gives a plain pointer, so shared_from_this is needed to get an owning one. The amount
  // is the last child of the group that holds the ink image.
  auto counter = std::static_pointer_cast<engine::Group>(ink->parent()->shared_from_this());
  auto number = std::static_pointer_cast<engine::TextObject>(counter->child(counter->numChildren()));
  EXPECT_EQ(number->text, "100");
}

// The remaining time is ready-made text in the coolTime field. It is set before the question is
// asked and must turn up unchanged in the message.
TEST(Prices, FastNewWriteNamesTheTimeLeft) {
  UiWorld w;
  w.saveProfile(500, 180);
  Payer payer;
  auto obj = pricedObject(w, "fastNewWrite");
  (*obj->prop<zorpi::ConfirmParamsPtr>("zorpiParams"))->fields["coolTime"] = "01:02:03";
  w.ui->prices.confirmActionPrice(obj, payer.table(w));
  EXPECT_NE(messageText(w.ui->messages.currentMessage()).find("01:02:03"), std::string::npos);
}

// Too small a balance brings a notEnough message in place of the question, and its OK reaches
// neither handler. In the tempWrite row both balances are 0, but only fantasy is charged, so
// Fantasía is the kind named.
TEST(Prices, NotEnoughNamesTheLackingKindAndRunsNothing) {
  struct Case {
    double fantasy, magicInk;
    std::string action, lang, kindName;
  };
  for (const Case& c :
       {Case{150, 20, "noWaitForFantasy", "es", "Tinta Mágica"}, Case{50, 0, "activateRoulette", "en", "Fantasy"},
        Case{0, 0, "tempWrite", "es", "Fantasía"}, Case{10, 10, "permanentWrite", "en", "Magic Ink"}}) {
    UiWorld w;
    // Set before the message is built; a UiWorld starts with es.
    w.state.interfaceLang = c.lang;
    w.saveProfile(c.fantasy, c.magicInk);
    Payer payer;
    w.ui->prices.confirmActionPrice(pricedObject(w, c.action), payer.table(w));
    auto msg = w.ui->messages.currentMessage();
    ASSERT_TRUE(msg) << c.action;
    EXPECT_EQ(msg->propOr<std::string>("style", ""), "notEnough");
    EXPECT_NE(messageText(msg).find(c.kindName), std::string::npos) << messageText(msg);
    // With no poller waiting for an answer, the OK pressed below can do no more than close the
    // box.
    EXPECT_FALSE(w.ui->confirm.pollerRegistered());
    EXPECT_EQ(w.state.lastFantasyPrice, 0);
    EXPECT_EQ(w.state.lastMagicInkPrice, 0);
    press(w, "confirmButton");
    w.runFor(1000);
    EXPECT_EQ(w.state.messageStatus, "cancel");
    EXPECT_EQ(payer.paid + payer.cancelled, 0);
    EXPECT_EQ(points(w, "fantasy"), c.fantasy);
  }
}

// activateRoulette has no question key, so it counts as confirmed at once: an amount floats over
// the stage and the next frame pays. The balance of exactly 100 covers the price and ends at 0.
TEST(Prices, ActivatingTheSpringAsksNothingAndShowsTheAmount) {
  UiWorld w;
  w.saveProfile(100, 0);
  Payer payer;
  auto& overlay = *w.rt->display.stage().overlay;
  auto wheel = pricedObject(w, "activateRoulette");
  w.runFor(kFrame);
  int before = overlay.numChildren();
  w.ui->prices.confirmActionPrice(wheel, payer.table(w));
  EXPECT_FALSE(w.ui->messages.currentMessage()) << "no box";
  EXPECT_EQ(w.state.messageStatus, "confirmed");
  ASSERT_EQ(overlay.numChildren(), before + 1);
  auto effect = std::static_pointer_cast<engine::Group>(overlay.child(overlay.numChildren()));
  auto text = std::static_pointer_cast<engine::TextObject>(effect->child(1));
  EXPECT_EQ(text->text, "-100");
  EXPECT_EQ(text->fill.color, (engine::Color{100 / 255.f, 198 / 255.f, 1, 1}));
  EXPECT_EQ(text->font, "Aclonica");
  EXPECT_DOUBLE_EQ(text->fontSize, 18);
  auto& area = w.rt->area;
  double y0 = 0.7 * area.contentHeight;
  EXPECT_DOUBLE_EQ(effect->x, area.screenRight() - 0.15 * area.contentWidth);
  EXPECT_DOUBLE_EQ(effect->y, y0);
  EXPECT_DOUBLE_EQ(effect->alpha, 0.5);
  EXPECT_EQ(payer.paid, 0);
  // The status already says confirmed, but the handler is left to the next frame, so paid goes
  // from 0 to 1 across this single call.
  w.rt->frame();
  EXPECT_EQ(payer.paid, 1) << "the next frame pays";
  EXPECT_EQ(points(w, "fantasy"), 0);
  EXPECT_TRUE(w.state.updatedScore);
  EXPECT_EQ(w.state.fantasyDelta, -100);
  w.runFor(400);
  // By now the amount has risen from 0.7 to 0.61 of the content height, has grown to 1.75 times
  // its size and is fully opaque.
  EXPECT_NEAR(effect->y, y0 - 0.09 * area.contentHeight, 1e-6);
  EXPECT_NEAR(effect->xScale, 1.75, 1e-9);
  EXPECT_DOUBLE_EQ(effect->alpha, 1);
  w.runFor(1500);
  EXPECT_TRUE(effect->isRemoved());
}

TEST(Prices, APricedActionAskedWhileAQuestionWaitsIsDropped) {
  // The first question keeps its poller and its prices; its OK pays its own price.
  for (std::string later : {"makePersonalizable", "activateRoulette"}) {
    UiWorld w;
    w.saveProfile(500, 180);
    // Separate counters, so that the checks can tell whose handlers ran.
    Payer first, second;
    auto firstObj = pricedObject(w, "noWaitForFantasy");
    ASSERT_TRUE(w.ui->prices.confirmActionPrice(firstObj, first.table(w)));
    auto question = w.ui->messages.currentMessage();
    ASSERT_TRUE(question);
    // A dropped request returns true as well, so the result does not say whether a question was
    // opened.
    EXPECT_TRUE(w.ui->prices.confirmActionPrice(pricedObject(w, later), second.table(w)));
    EXPECT_EQ(w.ui->messages.currentMessage(), question) << later;
    EXPECT_EQ(w.state.messageStatus, "waiting") << later;
    // Still the 30 of noWaitForFantasy. A later makePersonalizable that got through would have put
    // 100 here, and the first OK would then pay the wrong price.
    EXPECT_EQ(w.state.lastMagicInkPrice, 30) << later;
    press(w, "confirmButton");
    w.runFor(1000);
    EXPECT_EQ(first.paid, 1) << later;
    EXPECT_EQ(second.paid + second.cancelled, 0) << later;
    EXPECT_EQ(points(w, "fantasy"), 500) << later;
    EXPECT_EQ(points(w, "magicInk"), 150) << later;
  }
}
