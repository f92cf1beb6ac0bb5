/*
 * Follows a share from the request to the reward: what each platform opens, what the popup carries
 * and how the first share is recorded. onPlatform must run first, as it sets the platform name and
 * the links and registers the menu scene; then a profile with a user ID is saved and
 * confirmActionsSocialShare is called with or without a prize. The outcome is read from the
 * sharing requests, the open alerts and the stored profile, after frames have run for the popup to
 * report back.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.hpp"

using uitest::UiWorld;

namespace {
// An empty scene is enough, since the tests only look at the name of the current scene.
struct MenuScene : engine::Scene {};

void onPlatform(UiWorld& w, const std::string& platform) {
  w.rt->settings.set(zorpi::setting::kPlatformName, platform);
  w.rt->settings.set(zorpi::setting::kIosStoreLink, "https://apps.example/ios");
  w.rt->settings.set(zorpi::setting::kAndroidStoreLink, "https://apps.example/android");
  w.rt->settings.set(zorpi::setting::kPersonalLinkBase, "https://zorpi.example/r/");
  w.rt->scenes.registerScene("zorpiMainMenu", [] { return std::make_unique<MenuScene>(); });
}

engine::Table userWithId() { return {{"settings", {{"user", {{"zorpiID", "zorpi42"}}}}}}; }

// The prize travels as a number in the fields; 300 turns a balance of 500 into 800.
zorpi::ConfirmParams prize(double p) {
  zorpi::ConfirmParams c;
  c.mode = "socialShare";
  c.fields["prize"] = p;
  return c;
}

// Counts the tags instead of looking for one, so a share recorded twice shows up as 2. A profile
// without the list gives 0, and indexing the missing keys touches only the local copy.
int tagCount(UiWorld& w) {
  auto p = w.profile();
  int n = 0;
  auto& list = p["historyData"]["001"]["stats"]["rewards"]["currentList"];
  if (list.is_array())
    for (auto& t : list) n += t == "F300socialShare";
  return n;
}
}  // namespace

// Without its sharing service Android stays silent, while iPhone OS raises an alert. Linux shows a
// notice and no popup although the service is set as available. Only a popup that was shown leads
// to a reward.
TEST(Share, ByPlatform) {
  struct Case {
    std::string platform;
    bool available;
    int popups;  // share requests shown
    std::string alertTitle;
    bool rewarded;
  };
  for (const Case& c :
       {Case{"Android", true, 1, "", true}, Case{"Android", false, 0, "", false}, Case{"iPhone OS", true, 1, "", true},
        Case{"iPhone OS", false, 0, "Cannot access the activity controller.", false},
        Case{"Linux", true, 0, "Notice", false}}) {
    UiWorld w;
    onPlatform(w, c.platform);
    w.saveProfile(500, 180, userWithId());
    w.sharing->setAvailable(c.platform == "Android" ? "social" : "activity", c.available);
    auto params = prize(300);
    EXPECT_TRUE(w.ui->share.confirmActionsSocialShare(&params));
    w.runFor(500);  // the popup reports back on a later frame
    // Counts the requests that were shown rather than the length of the list, which may also hold
    // requests that never were.
    int shown = 0;
    for (auto& r : w.sharing->requests()) shown += r.shown;
    EXPECT_EQ(shown, c.popups) << c.platform << " " << c.available;
    auto alerts = w.alerts->open();
    if (c.alertTitle.empty()) {
      EXPECT_TRUE(alerts.empty()) << c.platform;
    } else {
      ASSERT_EQ(alerts.size(), 1u) << c.platform;
      EXPECT_EQ(alerts[0].title, c.alertTitle);
      EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
    }
    EXPECT_EQ(w.profile()["score"]["points"]["fantasy"], c.rewarded ? 800 : 500) << c.platform;
    EXPECT_EQ(tagCount(w), c.rewarded ? 1 : 0) << "rewarded once though the popup reported back";
    EXPECT_EQ(w.ui->confirm.backToMenuRegistered(), c.rewarded);
  }
}

// The activity popup gets its items in a fixed order: image, text, link. The text must name both
// stores and the personal link, which is the configured base followed by the user ID from the
// saved settings.
TEST(Share, TheShareTextAndTheIosItems) {
  UiWorld w;
  onPlatform(w, "iPhone OS");
  w.state.interfaceLang = "en";
  w.saveProfile(500, 180, userWithId());
  w.ui->share.confirmActionsSocialShare();
  ASSERT_EQ(w.sharing->requests().size(), 1u);
  const auto& r = w.sharing->requests()[0];
  EXPECT_EQ(r.type, "activity");
  ASSERT_EQ(r.items.size(), 3u);
  EXPECT_EQ(r.items[0].kind, "image");
  EXPECT_NE(r.items[0].value.find("starting-splash.jpg"), std::string::npos);
  EXPECT_EQ(r.items[1].kind, "string");
  EXPECT_EQ(r.items[2].kind, "url");
  EXPECT_EQ(r.items[2].value, "https://apps.example/android");
  const std::string& text = r.items[1].value;
  for (const char* part :
       {"https://apps.example/ios", "https://apps.example/android", "https://zorpi.example/r/zorpi42"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  EXPECT_EQ(text.find("*_*"), std::string::npos) << "every placeholder filled";
}

// The same prize is offered twice. The first share lifts 500 to 800 and sets the social entry to
// 1; the second leaves 800 and a single tag.
TEST(Share, OnlyTheFirstShareEarnsAndIsSaved) {
  UiWorld w;
  onPlatform(w, "Android");
  w.saveProfile(500, 180, userWithId());
  auto p = prize(300);
  w.ui->share.confirmActionsSocialShare(&p);
  w.runFor(300);
  EXPECT_EQ(w.profile()["score"]["points"]["fantasy"], 800);
  EXPECT_EQ(w.profile()["historyData"]["001"]["social"]["facebook"]["active"], 1);
  // Closes the message left by the first share, so that the second one starts with none open.
  w.ui->messages.destroyMessage();
  w.runFor(300);
  w.ui->share.confirmActionsSocialShare(&p);
  w.runFor(300);
  EXPECT_EQ(w.profile()["score"]["points"]["fantasy"], 800) << "a later share saves nothing";
  EXPECT_EQ(tagCount(w), 1);
}

// Without params there is no prize to add, so the balance stays at 500, but the tag is still
// stored.
TEST(Share, FromTheReaderTheFirstShareIsRecordedWithoutPoints) {
  UiWorld w;
  onPlatform(w, "Android");
  w.saveProfile(500, 180, userWithId());
  w.ui->share.confirmActionsSocialShare(nullptr);
  w.runFor(300);
  EXPECT_EQ(w.profile()["score"]["points"]["fantasy"], 500);
  EXPECT_EQ(tagCount(w), 1);
}

// The way back to the menu hangs on the closing of the current message, whether that is the thanks
// or a box that was open before.
TEST(Share, ThanksThenBackToTheMenu) {
  for (bool anotherMessageOpen : {false, true}) {
    UiWorld w;
    onPlatform(w, "Android");
    w.saveProfile(500, 180, userWithId());
    engine::GroupPtr other;
    // Opened before the share, so that it is already the current message when the popup reports
    // back.
    if (anotherMessageOpen) other = w.ui->messages.zorpiBuildMessage("Otra cosa", "flying");
    w.ui->share.confirmActionsSocialShare();
    w.runFor(300);
    auto current = w.ui->messages.currentMessage();
    ASSERT_TRUE(current);
    if (anotherMessageOpen) {
      EXPECT_EQ(current, other) << "no thanks over another message";
    }
    EXPECT_EQ(current->parent(), w.rt->display.stage().overlay.get()) << "on the stage, above every scene";
    EXPECT_NE(w.rt->scenes.currentName(), "zorpiMainMenu");
    w.ui->messages.destroyMessage();
    w.runFor(300);
    EXPECT_EQ(w.rt->scenes.currentName(), "zorpiMainMenu");
  }
}
