// From launch to the main menu's door: the offline start, the quiet online
// start and the updates-info cases that hold the gate.
#include "tests/app/startup/startup_fixture.hpp"

namespace startuptest {
namespace {

// The gate opens on the first frame whose whole-second clock reads at least
// 3 more than at the creation of "starting", wherever in its second the
// creation fell.
class OfflineStart : public StartupTest, public ::testing::WithParamInterface<double> {};

TEST_P(OfflineStart, OpensTheGateOnTheThirdWholeSecondWithNoRequestButTheProbe) {
  launch(how(false, GetParam()));
  ASSERT_TRUE(runUntil([&] { return createdSecond >= 0; }, 5000)) << "the splash never went on";
  EXPECT_EQ(state().networkConnected, std::optional<bool>(false));
  // The frame before the gate's request still stood within the minimum.
  int64_t lastSecondBeforeGate = -1;
  while (!gateRequested() && rt().clock.ms() < 10000) {
    lastSecondBeforeGate = rt().clock.wallWhole();
    frame();
  }
  ASSERT_TRUE(gateRequested());
  EXPECT_EQ(gateSecond, createdSecond + 3);
  EXPECT_LT(lastSecondBeforeGate, createdSecond + 3);
  runForMs(2000);
  EXPECT_EQ(gateRequestCount(), 1) << "the change is asked for once";
  EXPECT_TRUE(sentExceptProbe().empty()) << "offline, only the probe goes out";
  const auto& req = rt().scenes.requests().back();
  EXPECT_EQ(req.effect, "crossFade");
  EXPECT_EQ(req.time, 1000);
  // The profile was made and saved; the user stays unregistered.
  engine::Table profile = profileOnDisk();
  EXPECT_EQ(profile.value("libraryVersion", ""), "v2010");
  EXPECT_FALSE(profile["settings"].contains("user"));
}

INSTANTIATE_TEST_SUITE_P(ClockPhases, OfflineStart, ::testing::Values(0.0, 400.0, 950.0));

// The splash and the icon stand below every scene, across the change to
// "starting"; the icon shows after 1000 ms and makes twenty turns in 20 s.
TEST_F(StartupTest, SplashAndSpinningIconOutliveTheSplashScene) {
  launch(how(false));
  runForMs(900);
  auto icon = state().loadingIcon;
  ASSERT_TRUE(icon && state().startingSplash);
  EXPECT_EQ(rt().scenes.currentName(), "starting");
  EXPECT_FALSE(icon->isVisible);
  runForMs(200);
  EXPECT_TRUE(icon->isVisible);
  runForMs(10000);
  EXPECT_NEAR(icon->rotation, 3600, 360);
  runForMs(11000);
  EXPECT_DOUBLE_EQ(icon->rotation, 7200) << "the turning ends after 20 s";
  auto& underlay = rt().display.stage().underlay->children();
  EXPECT_EQ(underlay.size(), 2u);
  EXPECT_EQ(underlay[0], state().startingSplash);
  EXPECT_EQ(underlay[1], icon);
  EXPECT_EQ(std::static_pointer_cast<engine::ImageObject>(state().startingSplash)->file, "starting-splash.jpg");
}

TEST_F(StartupTest, OnlineStartWithNothingToDoAsksOnceForThePlatformsFileAndRegisters) {
  startMedia();
  startWebService();
  engine::Table record = quietUpdatesInfo("v2010");
  record["referralMagicInkPrize"] = 350;
  publishUpdatesInfo(record);
  launch({});
  ASSERT_TRUE(runToGate());
  EXPECT_GE(gateSecond, createdSecond + 3);
  EXPECT_EQ(profileOnDisk().value("referralMagicInkPrize", 0), 350) << "the published prize replaces the default";
  runForMs(1000);
  EXPECT_EQ(sent("updatesInfo").size(), 1u);
  ASSERT_EQ(sent("updatesInfoV2Linux").size(), 1u);
  std::string asked = sent("updatesInfoV2Linux")[0];
  EXPECT_EQ(asked.substr(0, asked.find('?')), media_->baseUrl() + "updatesInfoV2Linux");
  EXPECT_TRUE(sent("zorpiLibrary-").empty()) << "the catalogue is current";
  // The record was kept in the documents directory.
  EXPECT_TRUE(std::filesystem::exists(docs() / "updatesInfoV2Linux"));
  // The new user was registered and confirmed by the web service.
  engine::Table profile = profileOnDisk();
  ASSERT_TRUE(profile["settings"].contains("user"));
  std::string id = profile["settings"]["user"].value("zorpiID", "");
  EXPECT_TRUE(web->users().isConfirmed(id)) << id;
  EXPECT_EQ(profile["settings"]["user"]["referrals"],
            (engine::Table{{"totalCount", 0}, {"magicInkCount", 0}, {"fantasyCount", 0}}));
  EXPECT_EQ(profile.value("libraryVersion", ""), "v2010");
}

TEST_F(StartupTest, ForcedUpgradeKeepsTheAppOnStartingAlsoAfterTheMessageIsClosed) {
  startMedia();
  startWebService();
  engine::Table record = quietUpdatesInfo();
  record["versionId"] = "003";
  record["forceUpgrade"] = 1;
  publishUpdatesInfo(record);
  launch({});
  ASSERT_TRUE(runUntil([&] { return messageOpen(); }, 8000));
  EXPECT_NE(sceneTexts().find("NUEVA"), std::string::npos) << sceneTexts();
  runForMs(5000);
  EXPECT_FALSE(gateRequested());
  closeMessage();
  runForMs(6000);
  EXPECT_FALSE(gateRequested());
  EXPECT_EQ(rt().scenes.currentName(), "starting");
  EXPECT_TRUE(state().delayStart);
}

TEST_F(StartupTest, OptionalUpgradeWaitsForTheMessageAndSkipsTheCatalogueUpdate) {
  startMedia();
  startWebService();
  engine::Table record = quietUpdatesInfo("v2020");  // a newer catalogue is published too
  record["versionId"] = "003";
  publishUpdatesInfo(record);
  writeBytes(media() / "zorpiLibrary-v2020.tar", std::string(1024, '\0'));
  launch({});
  ASSERT_TRUE(runUntil([&] { return messageOpen(); }, 8000));
  EXPECT_NE(sceneTexts().find("recomendable"), std::string::npos) << sceneTexts();
  runForMs(5000);
  EXPECT_FALSE(gateRequested()) << "the gate waits while the message is open";
  closeMessage();
  ASSERT_TRUE(runToGate(3000));
  EXPECT_TRUE(sent("zorpiLibrary-").empty());
  EXPECT_EQ(profileOnDisk().value("libraryVersion", ""), "v2010");
}

// A promotion picture holds the start for 2000 ms after it arrives; one that
// never arrives does not hold it at all.
TEST_F(StartupTest, PromotionPictureShowsForTwoSecondsAndABrokenOneLetsTheStartGoOn) {
  ASSERT_TRUE(other.start());
  engine::LoopbackReply picture;
  picture.body = readBytes(std::filesystem::path(ZC_RESOURCE_DIR) / "loading.png");
  picture.contentType = "image/png";
  picture.delayMs = 1500;  // arrives after the minimum's first second
  other.on("/promo-es.png", picture);
  startMedia();
  startWebService();
  engine::Table record = quietUpdatesInfo();
  record["showPromo"] = 1;
  record["promoUrl"] = {{"es", other.url("/promo-es.png")}, {"en", other.url("/promo-en.png")}};
  publishUpdatesInfo(record);
  launch({});
  const engine::ImageObject* shown = nullptr;
  ASSERT_TRUE(runUntil(
      [&] {
        auto* s = rt().scenes.current();
        shown =
            s && s->view && rt().scenes.currentName() == "starting" ? findImage(*s->view, "promoImage.png") : nullptr;
        return shown != nullptr;
      },
      8000));
  double arrivedMs = rt().clock.ms();
  EXPECT_NEAR(shown->contentWidth(), 0.8 * state().w, 1);
  EXPECT_NEAR(shown->contentHeight(), 0.8 * state().h, 1);
  EXPECT_EQ(shown->x, 0.5 * state().w);
  ASSERT_TRUE(runToGate(8000));
  EXPECT_GE(gateMs, arrivedMs + 2000);
  EXPECT_LT(gateMs, arrivedMs + 2000 + 1100) << "held for the picture, not longer than the next whole second";
  EXPECT_GT(shown->alpha, 0.99) << "faded in";
}

TEST_F(StartupTest, BrokenPromotionAddressLetsTheStartGoOn) {
  ASSERT_TRUE(other.start());  // answers 404 to every picture
  startMedia();
  startWebService();
  engine::Table record = quietUpdatesInfo();
  record["showPromo"] = 1;
  record["promoUrl"] = {{"es", other.url("/missing.png")}, {"en", other.url("/missing.png")}};
  publishUpdatesInfo(record);
  launch({});
  ASSERT_TRUE(runToGate(8000));
  EXPECT_EQ(gateSecond, createdSecond + 3);
  EXPECT_EQ(other.requestCount(), 1u);
}

TEST_F(StartupTest, StartMessageHoldsForThreeSecondsAndUntilItIsClosed) {
  startMedia();
  startWebService();
  engine::Table record = quietUpdatesInfo();
  record["showMessage"] = 1;
  record["messageText"] = {{"es", "Hola desde el manantial"}, {"en", "Hello from the Spring"}};
  publishUpdatesInfo(record);
  launch({});
  ASSERT_TRUE(runUntil([&] { return messageOpen(); }, 8000));
  double shownMs = rt().clock.ms();
  EXPECT_NE(sceneTexts().find("Hola"), std::string::npos) << sceneTexts();
  runForMs(6000);
  EXPECT_FALSE(gateRequested()) << "an open message holds the gate";
  closeMessage();
  ASSERT_TRUE(runToGate(3000));
  EXPECT_GE(gateMs, shownMs + 3000);
}

// The updates check starts before the profile is read, but its texts follow
// the profile's language setting.
TEST_F(StartupTest, StartMessageSpeaksTheLanguageOfTheSettings) {
  startMedia();
  startWebService();
  saveProfileBeforeLaunch(engine::Table{{"libraryVersion", "v2010"},
                                        {"settings", {{"uiLang", "en-uk"}, {"user", {{"zorpiID", "zcKnown"}}}}}});
  engine::Table record = quietUpdatesInfo();
  record["showMessage"] = 1;
  record["messageText"] = {{"es", "Hola"}, {"en", "Hello there"}};
  publishUpdatesInfo(record);
  launch({});
  ASSERT_TRUE(runUntil([&] { return messageOpen(); }, 8000));
  EXPECT_EQ(state().interfaceLang, "en");
  EXPECT_NE(sceneTexts().find("Hello"), std::string::npos) << sceneTexts();
}

TEST_F(StartupTest, StartMessageClosedAtOnceStillHoldsThreeSeconds) {
  startMedia();
  startWebService();
  // Registered user: only the updates check holds the gate.
  saveProfileBeforeLaunch(
      engine::Table{{"libraryVersion", "v2010"}, {"settings", {{"user", {{"zorpiID", "zcKnown"}}}}}});
  engine::Table record = quietUpdatesInfo();
  record["showMessage"] = 1;
  record["messageText"] = {{"es", "Hola"}, {"en", "Hello"}};
  publishUpdatesInfo(record);
  launch(how(true, 900));
  ASSERT_TRUE(runUntil([&] { return messageOpen(); }, 8000));
  double shownMs = rt().clock.ms();
  closeMessage();
  ASSERT_TRUE(runToGate(8000));
  EXPECT_GE(gateMs, shownMs + 3000);
  EXPECT_LT(gateMs, shownMs + 3000 + 200);
}

// A downloaded updates-info file that is no saved table is a failed check:
// deleted, no alert, the start goes on. A well-formed one with a wrong stamp
// is tampering.
struct BadUpdatesInfo {
  const char* name;
  std::string body;
  bool tampered;
};

class UpdatesInfoFile : public StartupTest, public ::testing::WithParamInterface<BadUpdatesInfo> {};

TEST_P(UpdatesInfoFile, NotASavedTableIsDroppedAndAWrongStampBringsTheAlert) {
  startMedia();
  startWebService();
  writeBytes(media() / "updatesInfoV2Linux", GetParam().body);
  launch({});
  runUntil([&] { return gateRequested() || !ctx().alerts->open().empty(); }, 8000);
  if (GetParam().tampered) {
    ASSERT_EQ(ctx().alerts->open().size(), 1u);
    EXPECT_EQ(ctx().alerts->open()[0].title, "Modificación no autorizada");
    EXPECT_FALSE(gateRequested());
  } else {
    EXPECT_TRUE(gateRequested());
    EXPECT_TRUE(ctx().alerts->open().empty());
    EXPECT_FALSE(std::filesystem::exists(docs() / "updatesInfoV2Linux"));
    EXPECT_FALSE(state().tamperDetected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, UpdatesInfoFile,
    ::testing::Values(BadUpdatesInfo{"PortalPage", "<html><body>Sign in to the Wi-Fi</body></html>", false},
                      BadUpdatesInfo{"CutOff", "{\"value\":\"{\\\"versionId\\\":\\\"002\\\"", false},
                      BadUpdatesInfo{"JsonWithoutStamp", "{\"value\":\"{}\"}", false},
                      BadUpdatesInfo{"WrongStamp", "{\"value\":\"{}\",\"stamp\":\"00\"}", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Well stamped, but a list or a number instead of a record: a failed check.
TEST_F(StartupTest, StampedUpdatesInfoThatHoldsNoRecordEndsTheCheck) {
  startMedia();
  startWebService();
  for (const engine::Table& body : {engine::Table::array({"002"}), engine::Table(2)}) {
    publishUpdatesInfo(body);
    launch({});
    ASSERT_TRUE(runToGate(8000)) << body.dump();
    EXPECT_EQ(gateSecond, createdSecond + 3) << body.dump();
    EXPECT_TRUE(ctx().alerts->open().empty());
    EXPECT_FALSE(std::filesystem::exists(docs() / "updatesInfoV2Linux"));
    shell.reset();
  }
}

TEST_F(StartupTest, MissingUpdatesInfoFileEndsTheCheckAndTheStartGoesOn) {
  startMedia();
  startWebService();
  launch({});  // nothing published: 404
  ASSERT_TRUE(runToGate(8000));
  EXPECT_EQ(gateSecond, createdSecond + 3);
  EXPECT_FALSE(std::filesystem::exists(docs() / "updatesInfoV2Linux"));
}

}  // namespace
}  // namespace startuptest
