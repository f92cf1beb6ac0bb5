// The start's tasks: the catalogue update, the user's registration or id
// check, the launch link, and a tampered profile.
#include "services/zorpi_library.hpp"
#include "tests/app/startup/startup_fixture.hpp"
#include "tests/support/tar_builder.hpp"

namespace startuptest {
namespace {

// The scheduled notification must carry this text byte for byte. The content tests pin the same
// sentence under newStoriesAdded in kFixedTexts, so a rewording touches both places.
const char* kNewStoriesText = "¡Se han añadido cuentos nuevos al manantial!";

// Gives 0 for a value that is no object or has no storiesFiles. The key is looked up before it is
// read because indexing a const JSON object with a missing key is not allowed.
size_t storyCountOf(const nlohmann::ordered_json& list) {
  return list.is_object() && list.contains("storiesFiles") ? list["storiesFiles"].size() : 0;
}

// A catalogue archive of `version` listing the built-in stories plus `extra` ids.
std::string catalogueArchive(const std::string& version, const std::vector<std::string>& extra,
                             const std::string& stampKey) {
  engine::Table list = zorpi::builtInStoriesList();
  // An extra id has to be new to the built-in list: one that is already there would overwrite its
  // entry and leave the count unchanged.
  for (auto& id : extra) list["storiesFiles"][id] = id;
  // The table is stamped with the key passed in. Callers pass the app's own kStampKey setting, so
  // the app can check the stamp when it reads the catalogue.
  std::string file = zorpi::encodeSavedTable(engine::Table{{"storiesList", list}}, stampKey);
  return nettest::TarBuilder().add(zorpi::libraryFileName(version), file).bytes();
}

// What the media directory offers as the v2020 archive. With NotPublished no file is written there
// at all.
enum class Archive { Catalogue, NotATar, WithoutCatalogue, NotPublished };

// One outcome of the update. extraStories matters only together with Archive::Catalogue, and
// notifications is 0 or 1, since the test looks into the first scheduled entry alone.
struct CatalogueCase {
  const char* name;
  std::vector<std::string> extraStories;
  Archive archive;
  bool unpacked;  // the new catalogue file is there and the profile moved to it
  int notifications;
};

class CatalogueUpdate : public StartupTest, public ::testing::WithParamInterface<CatalogueCase> {};

// Offers v2020 to a profile that stands at v2010 and follows the update to its results: the
// request, the catalogue file, the saved version and the notice to the user. A failed archive must
// leave the profile at v2010 and still let the gate open.
TEST_P(CatalogueUpdate, UnpacksTheNewVersionForTheNextStart) {
  const CatalogueCase& c = GetParam();
  startMedia();
  startWebService();
  publishUpdatesInfo(quietUpdatesInfo("v2020"));
  // NotPublished also ends in the last branch, but its archive is then not written. NotATar is
  // 3000 letters, a body with no tar structure.
  std::string archive = c.archive == Archive::NotATar ? std::string(3000, 'x')
                        : c.archive == Archive::WithoutCatalogue
                            ? nettest::TarBuilder().add("readme.txt", "no catalogue here").bytes()
                            : catalogueArchive("v2020", c.extraStories, appSetting(zorpi::setting::kStampKey));
  if (c.archive != Archive::NotPublished) writeBytes(media() / "zorpiLibrary-v2020.tar", archive);
  launch({});
  ASSERT_TRUE(runToGate());
  // Every save of the update happens before the gate opens.
  engine::Table atGate = profileOnDisk();
  // The extra half second gives a repeated download time to show up in the request count below.
  runForMs(500);
  EXPECT_EQ(sent("zorpiLibrary-v2020.tar").size(), 1u);
  EXPECT_EQ(std::filesystem::exists(docs() / "zorpiLibrary-v2020"), c.unpacked);
  EXPECT_EQ(atGate.value("libraryVersion", ""), c.unpacked ? "v2020" : "v2010");
  if (!c.unpacked) {
    EXPECT_FALSE(std::filesystem::exists(docs() / "zorpiLibrary-v2020.tar")) << "deleted for the next start's retry";
  }
  // This run keeps the catalogue it read at creation.
  EXPECT_EQ(storyCountOf(state().zorpiLibrary), zorpi::builtInStoryIds().size());

  const auto& scheduled = ctx().platform->notifications.scheduled();
  // Fatal, because the entry at index 0 is read next when one notification is expected.
  ASSERT_EQ(static_cast<int>(scheduled.size()), c.notifications);
  if (c.notifications == 1) {
    EXPECT_EQ(scheduled[0].alert, kNewStoriesText);
    EXPECT_EQ(scheduled[0].badge, 1);
    EXPECT_EQ(scheduled[0].sound, "award.mp3");
    // The notice is due one hour after it was scheduled, which happened some seconds before this
    // point. Scheduled 4 s ago, it is 3596 s ahead, inside the allowed range above 3570 and up to
    // 3600.
    double ahead = scheduled[0].fireAt - rt().clock.wall();
    EXPECT_GT(ahead, 3600 - 30);
    EXPECT_LE(ahead, 3600);
  }
}

// SameStories shows that the notice depends on the stories and not on the version: the profile
// moves to v2020, yet with no story added nothing is scheduled.
INSTANTIATE_TEST_SUITE_P(Archives, CatalogueUpdate,
                         ::testing::Values(CatalogueCase{"MoreStories", {"9001", "9002"}, Archive::Catalogue, true, 1},
                                           CatalogueCase{"SameStories", {}, Archive::Catalogue, true, 0},
                                           CatalogueCase{"NotATar", {}, Archive::NotATar, false, 0},
                                           CatalogueCase{"WithoutCatalogue", {}, Archive::WithoutCatalogue, false, 0},
                                           CatalogueCase{"NotPublished", {}, Archive::NotPublished, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two starts on the same documents directory: the first downloads and unpacks v2020, the second
// has to read it.
TEST_F(StartupTest, NewCatalogueIsReadOnTheNextStart) {
  startMedia();
  startWebService();
  publishUpdatesInfo(quietUpdatesInfo("v2020"));
  writeBytes(media() / "zorpiLibrary-v2020.tar",
             catalogueArchive("v2020", {"9001"}, appSetting(zorpi::setting::kStampKey)));
  launch({});
  ASSERT_TRUE(runToGate());
  // The first app must be gone before the second launch, so that what the second one knows comes
  // from the disk.
  shell.reset();
  // Offline, so the added story cannot come from a fresh download.
  launch(how(false));
  ASSERT_TRUE(runUntil([&] { return createdSecond >= 0; }, 5000));
  EXPECT_EQ(storyCountOf(state().zorpiLibrary), zorpi::builtInStoryIds().size() + 1);
}

// An archive in the documents directory marks the version as already handled, so it is neither
// requested nor unpacked again and the profile stays as it is.
TEST_F(StartupTest, CatalogueArchiveAlreadyInTheDocumentsIsNotUnpacked) {
  startMedia();
  startWebService();
  publishUpdatesInfo(quietUpdatesInfo("v2020"));
  std::string archive = catalogueArchive("v2020", {"9001"}, appSetting(zorpi::setting::kStampKey));
  writeBytes(media() / "zorpiLibrary-v2020.tar", archive);
  writeBytes(docs() / "zorpiLibrary-v2020.tar", archive);
  // Unpacked by an earlier start: its catalogue file is there.
  const std::string catalogue = stamped(engine::Table{{"storiesList", zorpi::builtInStoriesList()}});
  // This catalogue lists just the built-in stories while the archive adds 9001. Unpacking would
  // therefore change the file, and the byte comparison below would notice.
  writeBytes(docs() / "zorpiLibrary-v2020", catalogue);
  launch({});
  ASSERT_TRUE(runToGate());
  EXPECT_EQ(gateSecond, createdSecond + 3);
  EXPECT_TRUE(sent("zorpiLibrary-").empty());
  EXPECT_EQ(readBytes(docs() / "zorpiLibrary-v2020"), catalogue);
  EXPECT_EQ(profileOnDisk().value("libraryVersion", ""), "v2010");
  EXPECT_TRUE(ctx().platform->notifications.scheduled().empty());
}

// ---- the user id ----

TEST_F(StartupTest, FirstStartWaitsForTheConfirmationOfTheNewId) {
  startMedia();
  startScriptedWebService();
  publishUpdatesInfo(quietUpdatesInfo());
  // Registration takes two steps: newID hands out an id, and confirmID with that id in its path
  // confirms it.
  scripted.on(signedPath("newID"), signedReply({{"newID", "zcNew1"}}));
  // Answered well after the 3 s minimum.
  scripted.on(signedPath("confirmID/zcNew1"), signedReply({{"zorpiID", "zcNew1"}}, 5000));
  launch({});
  ASSERT_TRUE(runToGate());
  // The gate opened only once the confirmed id had been saved.
  engine::Table atGate = profileOnDisk();
  EXPECT_EQ(atGate["settings"]["user"].value("zorpiID", ""), "zcNew1");
  auto requests = scripted.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, signedPath("newID"));
  EXPECT_EQ(requests[1].path, signedPath("confirmID/zcNew1"));
}

// One way for the registration to fail. arrange runs after the scripted service has started and
// before the launch, so it may set replies or stop the server.
struct RefusedCase {
  const char* name;
  std::function<void(StartupTest&, engine::LoopbackServer&)> arrange;
  size_t requests;  // that reach the web service
};

class RefusedRegistration : public StartupTest, public ::testing::WithParamInterface<RefusedCase> {};

// Builds a reply without signing it, so a case can send a wrong hash, a body that is no JSON or an
// error status.
engine::LoopbackReply plain(int status, std::string body) {
  engine::LoopbackReply r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = "application/json";
  return r;
}

TEST_P(RefusedRegistration, LeavesTheUserUnregisteredAndTheStartGoesOn) {
  startMedia();
  startScriptedWebService();
  publishUpdatesInfo(quietUpdatesInfo());
  GetParam().arrange(*this, scripted);
  launch({});
  ASSERT_TRUE(runToGate());
  // A refused registration must not lengthen the start: the gate opens at the minimum of three
  // whole seconds.
  EXPECT_EQ(gateSecond, createdSecond + 3);
  // Leaves time for a retry to arrive, which would raise the request count.
  runForMs(300);
  EXPECT_EQ(scripted.requestCount(), GetParam().requests);
  engine::Table profile = profileOnDisk();
  EXPECT_FALSE(profile["settings"].contains("user")) << profile.dump();
}

// The request count shows where each case stops: 0 with the server down, 1 when the newID reply is
// refused and no confirmation follows, 2 when the confirmation is refused.
INSTANTIATE_TEST_SUITE_P(
    Replies, RefusedRegistration,
    ::testing::Values(
        RefusedCase{"NewIdWithWrongHash",
                    [](StartupTest& t, engine::LoopbackServer& s) {
                      s.on(t.signedPath("newID"),
                           plain(200, "{\"value\":{\"newID\":\"zcNew1\"},\"hash\":\"" + std::string(40, '0') + "\"}"));
                    },
                    1},
        RefusedCase{"NewIdNotJson",
                    [](StartupTest& t, engine::LoopbackServer& s) {
                      s.on(t.signedPath("newID"), plain(200, "<html>captive portal</html>"));
                    },
                    1},
        RefusedCase{"ServiceDown", [](StartupTest&, engine::LoopbackServer& s) { s.stop(); }, 0},
        RefusedCase{"NewIdServerError",
                    [](StartupTest& t, engine::LoopbackServer& s) { s.on(t.signedPath("newID"), plain(500, "oops")); },
                    1},
        RefusedCase{"ConfirmationWithWrongHash",
                    [](StartupTest& t, engine::LoopbackServer& s) {
                      // The first reply is properly signed so that the start reaches the
                      // confirmation. The id must still not be saved.
                      s.on(t.signedPath("newID"), t.signedReply({{"newID", "zcNew1"}}));
                      s.on(
                          t.signedPath("confirmID/zcNew1"),
                          plain(200, "{\"value\":{\"zorpiID\":\"zcNew1\"},\"hash\":\"" + std::string(40, 'a') + "\"}"));
                    },
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, RegisteredUserOnlyChecksItsIdAndTheGateDoesNotWaitForIt) {
  startMedia();
  startScriptedWebService();
  publishUpdatesInfo(quietUpdatesInfo());
  saveProfileBeforeLaunch(
      engine::Table{{"libraryVersion", "v2010"}, {"settings", {{"user", {{"zorpiID", "zcKnown"}}}}}});
  // The reply takes 4 s, longer than the gate needs, so a gate that waited for it would open too
  // late.
  scripted.on(signedPath("checkID/zcKnown"), signedReply({{"pending", "no"}}, 4000));
  launch(how(true, 900));  // the gate opens about 2.1 s after creation
  ASSERT_TRUE(runToGate());
  EXPECT_EQ(gateSecond, createdSecond + 3);
  auto requests = scripted.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, signedPath("checkID/zcKnown"));
  EXPECT_EQ(sent("newID").size(), 0u);
  EXPECT_EQ(profileOnDisk()["settings"]["user"].value("zorpiID", ""), "zcKnown");
}

// The id check's reply may come once the menu is open, and the menu removes
// every other scene when it loads: the reply must still reach serverResponse.
TEST_F(StartupTest, IdCheckReplyArrivingAfterTheMenuRemovedStartingIsKept) {
  startMedia();
  startScriptedWebService();
  publishUpdatesInfo(quietUpdatesInfo());
  saveProfileBeforeLaunch(
      engine::Table{{"libraryVersion", "v2010"}, {"settings", {{"user", {{"zorpiID", "zcKnown"}}}}}});
  engine::Table rewards{{"responseType", "referralRewards"},
                        {"data", {{"newReferrals", 2}, {"pointsType", "magicInk"}, {"quantity", 400}}}};
  // With the launch phase of 700 the gate opens roughly 2.3 s after creation and the change takes
  // 1 s, so a reply delayed by 5 s arrives after both.
  scripted.on(signedPath("checkID/zcKnown"), signedReply(rewards, 5000));
  launch(how(true, 700));
  // An empty scene is enough here: it lets the change to the menu complete.
  struct MenuStandIn : engine::Scene {};
  rt().scenes.registerScene("zorpiMainMenu", [] { return std::make_unique<MenuStandIn>(); });
  ASSERT_TRUE(runToGate());
  ASSERT_TRUE(
      runUntil([&] { return rt().scenes.currentName() == "zorpiMainMenu" && !rt().scenes.isTransitioning(); }, 3000));
  // Does what the menu does on loading, once the change has ended. The pending check below then
  // proves that the reply had not arrived before "starting" was removed.
  rt().scenes.removeAll();
  ASSERT_FALSE(rt().scenes.exists("starting"));
  EXPECT_EQ(state().serverResponse.pending, "no") << "the reply is still on its way";
  ASSERT_TRUE(runUntil([&] { return state().serverResponse.pending == "yes"; }, 5000)) << "the reply was dropped";
  EXPECT_EQ(state().serverResponse.responseType, "referralRewards");
  EXPECT_EQ(state().serverResponse.quantity, 400);
}

TEST_F(StartupTest, LaunchLinkGoesOutAfterTheRegistration) {
  startMedia();
  startWebService();
  publishUpdatesInfo(quietUpdatesInfo());
  launch(how(true, 0, "zorpicuentos://zcFriend"));
  ASSERT_TRUE(runUntil([&] { return !sent("/referral/").empty(); }, 8000)) << "the held link was dropped";
  std::vector<std::string> calls = sent("/zorpicuentos/");
  // The order matters: the referral path holds the user's own id first and the friend's second, so
  // it cannot be built before the registration has given the id.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].find("/newID/"), std::string::npos);
  EXPECT_NE(calls[1].find("/confirmID/"), std::string::npos);
  std::string id = profileOnDisk()["settings"]["user"].value("zorpiID", "");
  ASSERT_FALSE(id.empty());
  EXPECT_NE(calls[2].find("/referral/" + id + "/zcFriend/"), std::string::npos) << calls[2];
  EXPECT_TRUE(state().heldLaunchUrl.empty());
}

TEST_F(StartupTest, LaunchLinkOfAnOfflineStartIsNotSent) {
  launch(how(false, 0, "zorpicuentos://zcFriend"));
  ASSERT_TRUE(runToGate());
  runForMs(500);
  EXPECT_TRUE(sentExceptProbe().empty());
}

// ---- a tampered profile ----

TEST_F(StartupTest, TamperedProfileBringsTheAlertKeepsTheFileAndEndsOnOk) {
  // The table itself is well formed, with its value as escaped JSON inside a string. The stamp
  // alone is wrong, which makes it a case of tampering and not of an unreadable file.
  const std::string tampered = "{\"value\":\"{\\\"score\\\":{\\\"points\\\":{\\\"fantasy\\\":99999}}}\",\"stamp\":\"" +
                               std::string(64, 'f') + "\"}";
  writeBytes(docs() / "profiles", tampered);
  launch(how(false), {"2500 alert 1"});
  ASSERT_TRUE(runUntil([&] { return !ctx().alerts->open().empty(); }, 2000));
  auto open = ctx().alerts->open();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].title, "Modificación no autorizada");
  EXPECT_EQ(open[0].buttons, std::vector<std::string>{"OK"});
  ASSERT_TRUE(runUntil([&] { return rt().exitRequested(); }, 5000)) << "OK ends the app";
  EXPECT_EQ(rt().exitCode(), 0);
  // The scripted answer to the alert comes at 2500 ms, so the exit has to follow within 100 ms.
  EXPECT_LT(rt().clock.ms(), 2600);
  EXPECT_EQ(readBytes(docs() / "profiles"), tampered) << "the file is left as it was";
  EXPECT_FALSE(gateRequested());
}

}  // namespace
}  // namespace startuptest
