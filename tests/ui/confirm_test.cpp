/*
 * Drives questions through the message dialog and the confirm poller in a simulated world, frame
 * by frame, and counts which action entry runs. Message and poller meet in the shared
 * w.state.messageStatus: the message writes its answer there at the end of its closing fade, and
 * the poller takes it one frame later and runs the confirm or cancel entry of its mode. A test
 * therefore opens a message, registers a poller, then taps or closes the message and lets frames
 * run.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.hpp"

using uitest::UiWorld;

namespace {
const double kFrame = engine::Runtime::kFrameMs;

// A requester's action tables that count the runs of each entry.
struct Counting {
  std::map<std::string, int> confirms, cancels;
  // The entries keep a raw pointer to this Counting, so it must stay at its address and outlive
  // the last frame in which a poller can run them.
  std::shared_ptr<zorpi::ActionsTable> table(const std::vector<std::string>& modes) {
    auto t = std::make_shared<zorpi::ActionsTable>();
    for (auto& m : modes) {
      t->confirmActions[m] = [this, m](zorpi::ConfirmParams&) { ++confirms[m]; };
      t->cancelActions[m] = [this, m](zorpi::ConfirmParams&) { ++cancels[m]; };
    }
    return t;
  }
};

// The four steps of asking a question.
void ask(UiWorld& w, Counting& c, const std::string& mode) {
  // A failed fatal assertion returns from ask alone, not from the calling test, and then no poller
  // is registered.
  ASSERT_TRUE(w.ui->messages.zorpiBuildMessage("¿Seguro?", "confirm"));
  auto params = std::make_shared<zorpi::ConfirmParams>();
  params->mode = mode;
  // A mode that is already in the fixed list is assigned twice under the same key, so it still has
  // one entry and counts once.
  params->actionsTable = c.table({"spendPoints", "socialShare", "backToMenu", mode});
  w.ui->confirm.registerPoller(params);
}

engine::Point buttonCentre(UiWorld& w, const std::string& id) {
  // The lookup result is dereferenced at once, so the button must exist in the open message.
  auto b = uitest::findByName(w.ui->messages.currentMessage(), "widgetButton:" + id);
  return UiWorld::centre(*b);
}

struct MenuScene : engine::Scene {};
}  // namespace

TEST(Confirm, EachModeRunsItsConfirmEntryOnceAfterOk) {
  for (const std::string mode :
       {"spendPoints", "socialShare", "rate", "saveProfile", "backToBackstage", "deleteProfile"}) {
    UiWorld w;
    Counting c;
    ask(w, c, mode);
    engine::Point ok = buttonCentre(w, "confirmButton");
    w.runFor(kFrame);
    w.tap(ok.x, ok.y);
    double released = w.now();
    // The status reads "confirmed" for exactly the frame in which it arrives.
    while (w.state.messageStatus != "confirmed" && w.now() < released + 1000) {
      w.rt->frame();
      // This also holds for the frame in which the answer arrives, so an entry that ran together
      // with the status change would fail here.
      EXPECT_EQ(c.confirms[mode], 0);
    }
    ASSERT_EQ(w.state.messageStatus, "confirmed") << mode;
    EXPECT_GE(w.now(), released + 550);
    EXPECT_EQ(w.state.confirmType, mode);
    // In this one frame the answer is taken: the status falls back to "cancel" and the entry runs.
    w.rt->frame();
    EXPECT_EQ(w.state.messageStatus, "cancel");
    EXPECT_EQ(c.confirms[mode], 1) << mode;
    w.runFor(2000);
    EXPECT_EQ(c.confirms[mode], 1);
    EXPECT_EQ(c.cancels[mode], 0);
    EXPECT_FALSE(w.ui->confirm.pollerRegistered());
  }
}

TEST(Confirm, CancelAndTouchesBesideTheBoxRunTheCancelEntryOnce) {
  for (bool beside : {false, true}) {
    UiWorld w;
    Counting c;
    ask(w, c, "saveProfile");
    // The point 40, 40 lies outside the question's box, where a touch answers as Cancel does.
    engine::Point p = beside ? engine::Point{40, 40} : buttonCentre(w, "cancelButton");
    w.tap(p.x, p.y);
    double released = w.now();
    // The answer arrives with the end of the closing fade and is taken on the
    // next frame, as an OK's is.
    while (w.state.messageStatus != "cancel" && w.now() < released + 1000) {
      w.rt->frame();
      EXPECT_EQ(c.cancels["saveProfile"], 0);
    }
    ASSERT_EQ(w.state.messageStatus, "cancel");
    EXPECT_GE(w.now(), released + 550);
    EXPECT_EQ(c.cancels["saveProfile"], 0) << "not in the frame the fade ends";
    w.rt->frame();
    EXPECT_EQ(c.cancels["saveProfile"], 1);
    w.runFor(2000);
    EXPECT_EQ(c.cancels["saveProfile"], 1);
    EXPECT_EQ(c.confirms["saveProfile"], 0);
  }
}

TEST(Confirm, ARefusedQuestionTakesTheOpenMessagesOutcome) {
  UiWorld w;
  Counting c;
  ASSERT_TRUE(w.ui->messages.zorpiBuildMessage("Hola", "flying"));
  auto params = std::make_shared<zorpi::ConfirmParams>();
  params->mode = "backToMenu";
  params->actionsTable = c.table({"backToMenu"});
  EXPECT_FALSE(w.ui->messages.zorpiBuildMessage("¿Volver?", "confirm"));
  // The poller is registered although its question was refused. It watches the shared status, so
  // it first sees the "waiting" of the flying message and later the "cancel" that message leaves
  // behind.
  w.ui->confirm.registerPoller(params);
  w.runFor(500);
  EXPECT_EQ(c.cancels["backToMenu"] + c.confirms["backToMenu"], 0);
  w.ui->messages.destroyMessage();
  w.runFor(300);
  EXPECT_EQ(c.cancels["backToMenu"], 1);
  EXPECT_EQ(c.confirms["backToMenu"], 0);
}

TEST(Confirm, ANewPollerReplacesTheOneInTheSlot) {
  UiWorld w;
  Counting first, second;
  ask(w, first, "saveProfile");
  auto params = std::make_shared<zorpi::ConfirmParams>();
  params->mode = "deleteProfile";
  params->actionsTable = second.table({"deleteProfile"});
  // The question opened by ask stays on the screen and only its poller is exchanged, so the tap on
  // OK below answers for "deleteProfile".
  w.ui->confirm.registerPoller(params);
  EXPECT_EQ(w.rt->frames.size(), 2u) << "the message watcher and one poller";
  engine::Point ok = buttonCentre(w, "confirmButton");
  w.tap(ok.x, ok.y);
  w.runFor(1000);
  EXPECT_EQ(first.confirms["saveProfile"] + first.cancels["saveProfile"], 0);
  EXPECT_EQ(second.confirms["deleteProfile"], 1);
}

TEST(Confirm, AnActionMayAskTheNextQuestion) {
  UiWorld w;
  Counting later;
  auto t = std::make_shared<zorpi::ActionsTable>();
  // ask asserts that its message opens, so the first question must have given up the dialog before
  // this entry runs. The new poller is registered while the old one is finishing, and the old
  // one's cleanup must not remove it.
  t->confirmActions["saveProfile"] = [&](zorpi::ConfirmParams&) { ask(w, later, "deleteProfile"); };
  t->cancelActions["saveProfile"] = [](zorpi::ConfirmParams&) {};
  ASSERT_TRUE(w.ui->messages.zorpiBuildMessage("¿Guardar?", "confirm"));
  auto params = std::make_shared<zorpi::ConfirmParams>();
  params->mode = "saveProfile";
  params->actionsTable = t;
  w.ui->confirm.registerPoller(params);
  engine::Point ok = buttonCentre(w, "confirmButton");
  w.tap(ok.x, ok.y);
  w.runFor(1000);
  EXPECT_EQ(w.state.messageStatus, "waiting") << "the second question is open";
  EXPECT_TRUE(w.ui->confirm.pollerRegistered());
  w.ui->messages.destroyMessage();
  w.runFor(300);
  EXPECT_EQ(later.cancels["deleteProfile"], 1);
}

TEST(Confirm, BackToMenuWaitsForTheMessageToClose) {
  UiWorld w;
  int menus = 0;
  // Counting the factory calls shows a repeated change to the menu, which the scene name alone
  // would hide.
  w.rt->scenes.registerScene("zorpiMainMenu", [&] {
    ++menus;
    return std::make_unique<MenuScene>();
  });
  ASSERT_TRUE(w.ui->messages.zorpiBuildMessage("¡Gracias!", "flying"));
  w.ui->confirm.registerBackToMenu();
  w.ui->confirm.registerBackToMenu();  // once is enough
  w.runFor(2000);
  EXPECT_EQ(menus, 0);
  w.ui->messages.destroyMessage();
  w.runFor(500);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(w.rt->scenes.currentName(), "zorpiMainMenu");
  EXPECT_FALSE(w.ui->confirm.backToMenuRegistered());
  w.runFor(1000);
  EXPECT_EQ(menus, 1);
}
