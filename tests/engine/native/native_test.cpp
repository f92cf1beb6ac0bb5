/*
 * Drives the native services against a test Runtime: alerts, system switches, sharing, local
 * notifications and the photo picker. Results come back through callbacks that the tests collect
 * in local variables; some arrive inside the answering call, others once rt_->frame() has run.
 * What a service shows on screen goes into the stage's system group, where tests look objects up
 * by name and touch them at their centre. Notifications are kept in a file, so a second object
 * built on the same path stands for a new run of the app, with the virtual wall clock shifted to
 * make them fall due.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/file_ops.hpp"
#include "engine/io/log.hpp"
#include "engine/native/alerts.hpp"
#include "engine/native/notifications.hpp"
#include "engine/native/photo_picker.hpp"
#include "engine/native/script_answers.hpp"
#include "engine/native/sharing.hpp"
#include "engine/native/system_ui.hpp"
#include "engine/platform/script.hpp"
#include "tests/support/runtime.hpp"
#include "tests/support/temp_dir.hpp"

using namespace engine;
using testsupport::centre;
using testsupport::touch;

namespace {

// Each test gets a fresh fixture, so open alerts and clock shifts do not carry over. The services
// are locals of the test bodies and are therefore destroyed before the Runtime they refer to.
class NativeServices : public ::testing::Test {
 protected:
  void SetUp() override { setLogSilenced(true); }
  void TearDown() override { setLogSilenced(false); }
  std::unique_ptr<Runtime> rt_ = testsupport::makeRuntime();
};

// Gives null when the name is not found. The pointer is borrowed and holds nothing alive, so it
// must not be used once the group has dropped the object.
DisplayObject* findNamed(Group& g, const std::string& name) { return g.findByName(name).get(); }

TEST_F(NativeServices, AlertsReportThePressedButtonAndTakeEveryTouch) {
  NativeAlerts alerts(*rt_);
  int below = 0;
  // Placed by its centre: 585 is half of 1170, so it spans x from 0 to 1170 and lies under the
  // touches at 20, 20.
  auto under = rt_->display.newRect(nullptr, 585, 413, 1170, 827);
  // The comma expression counts the touch and then returns true to report it as handled.
  under->addTouchListener([&](TouchEvent&) { return ++below, true; });

  std::vector<AlertEvent> heard;
  int id = alerts.show("Notice", "Sharing is not supported here.", {"OK", "Later"},
                       [&](const AlertEvent& e) { heard.push_back(e); });
  ASSERT_EQ(alerts.open().size(), 1u);
  EXPECT_EQ(alerts.open()[0].title, "Notice");
  EXPECT_EQ(alerts.dump()[0]["buttons"][1], "Later");

  touch(*rt_, "began", 20, 20);  // outside the box: swallowed, nothing answered
  touch(*rt_, "ended", 20, 20);
  EXPECT_EQ(below, 0);
  EXPECT_TRUE(heard.empty());

  // Button names and the reported index count from 1, while the dumped array counts from 0:
  // "Later" is alertButton2, index 2 and buttons[1].
  DisplayObject* later = findNamed(*rt_->display.stage().system, "alertButton2");
  ASSERT_NE(later, nullptr);
  // The position is copied before touching, because the answer closes the alert and empties the
  // system group, and the button may be gone with it.
  Point p = centre(*later);
  touch(*rt_, "began", p.x, p.y);
  touch(*rt_, "ended", p.x, p.y);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].alertId, id);
  EXPECT_EQ(heard[0].action, "clicked");
  EXPECT_EQ(heard[0].index, 2);
  EXPECT_TRUE(alerts.open().empty());
  EXPECT_EQ(rt_->display.stage().system->numChildren(), 0);
  touch(*rt_, "began", 20, 20);
  EXPECT_EQ(below, 1);  // touches reach the screen again
}

TEST_F(NativeServices, AlertsAnswerProgrammaticallyNewestFirstAndCancel) {
  NativeAlerts alerts(*rt_);
  std::vector<AlertEvent> heard;
  auto record = [&](const AlertEvent& e) { heard.push_back(e); };
  int first = alerts.show("A", "first", {}, record);  // no buttons: an "OK"
  int second = alerts.show("B", "second", {"Yes", "No"}, record);
  // The list of open alerts runs from oldest to newest, so entry 0 is the first one, although
  // answers go to the last.
  EXPECT_EQ(alerts.open()[0].buttons, std::vector<std::string>{"OK"});
  // An index out of range is refused and leaves the alert open, as the next answer shows.
  EXPECT_FALSE(alerts.answer(3));  // the newest has two buttons
  EXPECT_TRUE(alerts.answer(1));
  EXPECT_EQ(heard.back().alertId, second);
  alerts.cancel(first);
  EXPECT_EQ(heard.back().action, "cancelled");
  // Index 0 cannot be confused with a button, since those start at 1.
  EXPECT_EQ(heard.back().index, 0);
  EXPECT_FALSE(alerts.answer(1));  // none open
}

TEST_F(NativeServices, ScriptAnswersAlertsAndPicks) {
  NativeAlerts alerts(*rt_);
  int pressed = 0;
  alerts.show("Guardando Ficheros", "...", {"OK"}, [&](const AlertEvent& e) { pressed = e.index; });
  Script script;
  // The picker may be null here because the script holds no pick lines.
  installScriptAnswers(script, &alerts, nullptr);
  std::string err;
  // Two answers are scripted for a single alert, so the second must end up as a script error and
  // not as another callback.
  ASSERT_TRUE(script.parse("100 alert 1\n200 alert 1\n", err)) << err;
  while (!script.finished()) {
    script.feed(*rt_);
    rt_->frame();
  }
  EXPECT_EQ(pressed, 1);
  ASSERT_EQ(script.errors().size(), 1u);  // the second answer found no alert
}

TEST_F(NativeServices, SystemSwitchesAreRecordedAndTheIndicatorHoldsTouches) {
  SystemUi ui(*rt_);
  ui.setIdleTimer(false);
  ui.setStatusBar("hidden");
  ui.setSystemUiVisibility("immersiveSticky");
  EXPECT_FALSE(ui.idleTimer());
  EXPECT_EQ(ui.statusBar(), "hidden");
  EXPECT_EQ(ui.systemUiVisibility(), "immersiveSticky");

  int below = 0;
  auto under = rt_->display.newRect(nullptr, 585, 413, 1170, 827);
  under->addTouchListener([&](TouchEvent&) { return ++below, true; });
  ui.setActivityIndicator(true);
  rt_->frame();
  touch(*rt_, "began", 300, 300);
  EXPECT_EQ(below, 0);
  ui.setActivityIndicator(false);
  touch(*rt_, "began", 300, 300);
  EXPECT_EQ(below, 1);

  ui.requestExit();
  EXPECT_TRUE(rt_->exitRequested());
  // Compared as a whole, so order and number count: six calls leave six entries, and the getters
  // used above add none.
  EXPECT_EQ(ui.requests(),
            (std::vector<std::string>{"idleTimer false", "statusBar hidden", "systemUiVisibility immersiveSticky",
                                      "activityIndicator true", "activityIndicator false", "exit"}));
}

TEST_F(NativeServices, ShareAndReviewReportBackOnALaterFrame) {
  Sharing share(*rt_);
  // Keeps this test to events and records; the on-screen notice has its own test, which leaves the
  // effects on.
  share.setDesktopEffects(false);
  EXPECT_TRUE(share.canShowPopup("social"));
  std::vector<PopupEvent> heard;
  auto record = [&](const PopupEvent& e) { heard.push_back(e); };
  ASSERT_TRUE(share.showSharePopup(
      "activity", "Read with us",
      {{"image", "/res/starting-splash.jpg"}, {"string", "more"}, {"url", "https://x.example"}}, record));
  // The listener is not called from inside showSharePopup, so a caller can finish its own setup
  // before the event comes.
  EXPECT_TRUE(heard.empty());
  rt_->frame();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].type, "activity");
  EXPECT_EQ(heard[0].action, "sent");
  // The message comes first, then the string and url items, one to a line. The image path is left
  // out.
  EXPECT_EQ(share.lastClipboardText(), "Read with us\nmore\nhttps://x.example");

  ASSERT_TRUE(share.showReviewPopup({"123", "com.example.app", {"google"}, "https://store.example/app"}, record));
  rt_->frame();
  EXPECT_EQ(heard.back().action, "opened");

  share.setAvailable("social", false);
  // A refused popup returns false and sends no event, so heard stays at 2, yet the request is
  // still recorded with shown set to false.
  EXPECT_FALSE(share.showSharePopup("social", "x", {}, record));
  rt_->frame();
  EXPECT_EQ(heard.size(), 2u);
  ASSERT_EQ(share.requests().size(), 3u);
  EXPECT_FALSE(share.requests()[2].shown);
  // Entry 0 is the activity share, 1 the store popup and 2 the refused one.
  EXPECT_EQ(share.dump()[1]["storeLink"], "https://store.example/app");
}

TEST_F(NativeServices, DesktopShareShowsANoticeThatFadesAway) {
  Sharing share(*rt_);
  ASSERT_TRUE(share.showSharePopup("social", "hello", {}));
  EXPECT_NE(findNamed(*rt_->display.stage().system, "nativeNotice"), nullptr);
  testsupport::runUntil(*rt_, 3500);
  // Once its time is over the notice has left the group, not merely turned invisible.
  EXPECT_EQ(findNamed(*rt_->display.stage().system, "nativeNotice"), nullptr);
}

class Notifications : public NativeServices {
 protected:
  // Just a path as text, so a test can put broken data or a directory there before the first
  // LocalNotifications is built.
  std::string store_ = (testsupport::testScratchDir("services") / "docs" / "notifications.json").string();
};

TEST_F(Notifications, StoreRoundTripAndDeliveryWhenDue) {
  int id = 0;
  {
    LocalNotifications n(*rt_, store_);
    id = n.schedule(86400, "Your award is ready", 1, "award.mp3", {{"kind", "daily"}});
    ASSERT_GT(id, 0);
    // Ids grow with each schedule, so the later call gets the larger one although it falls due
    // sooner.
    EXPECT_GT(n.schedule(3600, "New stories", 1, "award.mp3"), id);
  }
  LocalNotifications again(*rt_, store_);  // a new run reads the store
  ASSERT_EQ(again.scheduled().size(), 2u);
  // The list is not ordered by due time: the entry due after 86400 seconds precedes the one due
  // after 3600.
  EXPECT_EQ(again.scheduled()[0].id, id);
  EXPECT_EQ(again.scheduled()[0].alert, "Your award is ready");
  EXPECT_EQ(again.scheduled()[0].custom["kind"], "daily");
  // fireAt is an absolute wall time, so the delay is what remains after subtracting the present;
  // one second of tolerance covers rounding.
  EXPECT_NEAR(again.scheduled()[0].fireAt - rt_->clock.wall(), 86400, 1);

  std::vector<std::string> heard, sounds;
  again.setListener([&](const LocalNotification& n) { heard.push_back(n.alert); });
  again.setSoundPlayer([&](const std::string& s) { sounds.push_back(s); });
  // 3599 seconds is one short of the nearer due time, and the further 2 make 3601. Delivery
  // happens in frame(), so each shift needs a frame after it.
  rt_->clock.virtualSource()->shiftWall(3599);
  rt_->frame();
  EXPECT_TRUE(heard.empty());
  rt_->clock.virtualSource()->shiftWall(2);
  rt_->frame();
  ASSERT_EQ(heard, std::vector<std::string>{"New stories"});
  EXPECT_EQ(sounds, std::vector<std::string>{"award.mp3"});
  EXPECT_EQ(again.badgeNumber(), 1);
  rt_->frame();
  EXPECT_EQ(heard.size(), 1u);  // shown once

  // The previous object is still alive, so the delivery must have been written to the store at
  // once and not on destruction.
  LocalNotifications third(*rt_, store_);
  ASSERT_EQ(third.scheduled().size(), 1u);  // the delivered one left the store
  EXPECT_EQ(third.scheduled()[0].id, id);
}

TEST_F(Notifications, CancelByIdAndOverdueOnStart) {
  int keep = 0;
  {
    LocalNotifications n(*rt_, store_);
    int gone = n.schedule(10, "gone");
    keep = n.schedule(20, "kept");
    EXPECT_TRUE(n.cancel(gone));
    EXPECT_FALSE(n.cancel(gone));
    EXPECT_FALSE(n.cancel(999));
  }
  // 60 seconds is past both due times, 10 and 20, so the cancelled entry would be heard too if it
  // were still stored.
  rt_->clock.virtualSource()->shiftWall(60);  // the app was not running when it fell due
  LocalNotifications later(*rt_, store_);
  std::vector<int> heard;
  // Setting the listener after construction is early enough, because overdue entries wait for the
  // next frame.
  later.setListener([&](const LocalNotification& n) { heard.push_back(n.id); });
  rt_->frame();
  EXPECT_EQ(heard, std::vector<int>{keep});
  EXPECT_EQ(later.dump()["delivered"][0]["alert"], "kept");
}

TEST_F(Notifications, AnUnreadableStoreStartsEmptyAndIsReplaced) {
  // An ofstream does not create missing directories.
  std::filesystem::create_directories(std::filesystem::path(store_).parent_path());
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the store is read.
  std::ofstream(store_) << "{not json";
  LocalNotifications n(*rt_, store_);
  EXPECT_TRUE(n.scheduled().empty());
  EXPECT_FALSE(n.storeError().empty());
  EXPECT_GT(n.schedule(5, "fresh"), 0);
  // A successful write clears the earlier error as well as replacing the bad file.
  EXPECT_TRUE(n.storeError().empty());
  LocalNotifications reread(*rt_, store_);
  EXPECT_EQ(reread.scheduled().size(), 1u);
}

TEST_F(Notifications, AStoreThatCannotBeWrittenRefusesTheSchedule) {
  std::filesystem::create_directories(store_);  // a directory where the file should be
  LocalNotifications n(*rt_, store_);
  // 0 is the id of a refused schedule. The entry is not kept in memory either, so the list never
  // promises what a restart would lose.
  EXPECT_EQ(n.schedule(5, "lost"), 0);
  EXPECT_TRUE(n.scheduled().empty());
  EXPECT_FALSE(n.storeError().empty());
}

TEST_F(Notifications, ACancelThatCannotBeStoredIsRefused) {
  LocalNotifications n(*rt_, store_);
  int id = n.schedule(5, "kept");
  ASSERT_GT(id, 0);
  std::filesystem::remove(store_);
  std::filesystem::create_directories(store_);  // the store can no longer be replaced
  // A cancel that cannot be stored leaves the entry scheduled; otherwise it would vanish now and
  // return on the next run.
  EXPECT_FALSE(n.cancel(id));
  ASSERT_EQ(n.scheduled().size(), 1u);
  EXPECT_EQ(n.scheduled()[0].id, id);
  EXPECT_FALSE(n.storeError().empty());
  // With the empty directory out of the way the same cancel succeeds, so the refusal did no
  // lasting harm.
  std::filesystem::remove(store_);
  EXPECT_TRUE(n.cancel(id));
  EXPECT_TRUE(n.scheduled().empty());
}

TEST_F(NativeServices, PhotoPickerOffersTheFolderAndReturnsTheChosenFile) {
  auto dir = testsupport::scratchDir("services", "photos");
  // The two pictures differ in size and neither is square, so swapped sides or a mixed-up file
  // would show.
  ASSERT_TRUE(testsupport::writePng((dir / "b.png").string(), 64, 48));
  ASSERT_TRUE(testsupport::writePng((dir / "a.png").string(), 30, 40));
  std::ofstream(dir / "notes.txt") << "not a picture";

  PhotoPicker none(*rt_, (dir / "missing").string());
  EXPECT_FALSE(none.hasPhotoLibrary());
  EXPECT_FALSE(none.show([](const PhotoPick&) {}));

  PhotoPicker picker(*rt_, dir.string());
  ASSERT_TRUE(picker.hasPhotoLibrary());
  EXPECT_EQ(picker.pictures().size(), 2u);
  std::vector<PhotoPick> picks;
  ASSERT_TRUE(picker.show([&](const PhotoPick& p) { picks.push_back(p); }));
  EXPECT_FALSE(picker.show([](const PhotoPick&) {}));  // one at a time
  // An unlisted name is refused and leaves the picker open for the next pick.
  EXPECT_FALSE(picker.pick("notes.txt"));
  // The callback runs inside pick(); no frame is needed before looking at the result.
  ASSERT_TRUE(picker.pick("b.png"));
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_FALSE(picks[0].cancelled);
  EXPECT_EQ(picks[0].path, (dir / "b.png").string());
  EXPECT_EQ(picks[0].width, 64);
  EXPECT_EQ(picks[0].height, 48);
  EXPECT_FALSE(picker.isOpen());

  // By finger: the thumbnail of a.png, then a second opening cancelled from the script.
  ASSERT_TRUE(picker.show([&](const PhotoPick& p) { picks.push_back(p); }));
  // Thumbnails carry the file name as their object name.
  DisplayObject* thumb = findNamed(*rt_->display.stage().system, "a.png");
  ASSERT_NE(thumb, nullptr);
  Point c = centre(*thumb);
  testsupport::tapAt(*rt_, c.x, c.y);
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[1].path, (dir / "a.png").string());

  Script script;
  installScriptAnswers(script, nullptr, &picker);
  std::string err;
  // The line is due at time 0, so a single feed without any frame carries it out.
  ASSERT_TRUE(script.parse("0 pick cancel\n", err));
  ASSERT_TRUE(picker.show([&](const PhotoPick& p) { picks.push_back(p); }));
  script.feed(*rt_);
  ASSERT_EQ(picks.size(), 3u);
  EXPECT_TRUE(picks[2].cancelled);
}

}  // namespace
