// A start against hostile servers and files: catalogue archives that carry
// more than a catalogue may (refused whole, nothing of them lands), an
// archive whose unpacking a kill cut short (fetched again), an updates-info
// answer far too big, and a tampered profile (nothing goes to the web
// service).
#include "services/zorpi_library.hpp"
#include "tests/app/startup/startup_fixture.hpp"
#include "tests/support/tar_builder.hpp"
#include "tests/support/tree_snapshot.hpp"

namespace startuptest {
namespace {

// The documents as the user would miss them: everything but the files each
// start rewrites (the profile, checked on its own, and the updates-info file).
std::map<std::string, std::string> keptDocuments(const std::filesystem::path& docs) {
  auto tree = testsupport::treeSnapshot(docs);
  tree.erase("profiles");
  tree.erase("updatesInfoV2Linux");
  return tree;
}

class HostileCatalogue : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    startMedia();
    startWebService();
    // A first start settles the documents: the profile and the shipped catalogue.
    publishUpdatesInfo(quietUpdatesInfo());
    launch({});
    ASSERT_TRUE(runToGate());
    shell.reset();
    publishUpdatesInfo(quietUpdatesInfo("v2020"));
  }
  std::string stampKey() const { return appSetting(zorpi::setting::kStampKey); }
  // A well-made archive of version v2020 with one more entry.
  std::string archiveWith(const std::string& name, const std::string& data, char type = '0',
                          const std::string& link = "") const {
    nettest::TarBuilder tar;
    tar.add(zorpi::libraryFileName("v2020"), stamped(engine::Table{{"storiesList", zorpi::builtInStoriesList()}}))
        .add("0015.conf", stamped(engine::Table{{"id", "0015"}}))
        .add("img0015/", "", '5')
        .add("img0015/low-01.jpg", "cover");
    if (!name.empty()) tar.add(name, data, type, link);
    return tar.bytes();
  }
};

TEST_F(HostileCatalogue, AnEntryACatalogueDoesNotHoldRefusesTheArchiveAndLeavesTheDocuments) {
  const std::string fakeProfile = stamped(engine::Table{{"score", {{"points", {{"fantasy", 999999}}}}}});
  struct Case {
    const char* what;
    std::string name;
    std::string data;
    char type = '0';
    std::string link;
  } cases[] = {
      {"the profile", "profiles", fakeProfile, '0', ""},
      {"the placements", "customStories", stamped(engine::Table::object()), '0', ""},
      {"another version's catalogue", zorpi::libraryFileName("v2010"), stamped(engine::Table::object()), '0', ""},
      {"a foreign file", "readme.txt", "hello", '0', ""},
      {"a hidden record", ".0015.conf", "x", '0', ""},
      {"a record in a folder", "img0015/0015.conf", "x", '0', ""},
      {"a page picture with the covers", "img0015/07.jpg", "x", '0', ""},
      {"a folder in a story folder", "img0015/es/", "", '5', ""},
      {"a folder that is no story's", "photos/", "", '5', ""},
      {"a path that climbs out", "../outside.conf", "x", '0', ""},
      {"a link", "0016.conf", "", '2', "profiles"},
  };
  const auto before = keptDocuments(docs());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(media() / "zorpiLibrary-v2020.tar", archiveWith(c.name, c.data, c.type, c.link));
    launch({});
    ASSERT_TRUE(runToGate());
    EXPECT_EQ(sent("zorpiLibrary-v2020.tar").size(), 1u);
    EXPECT_FALSE(state().tamperDetected);
    EXPECT_EQ(keptDocuments(docs()), before);
    engine::Table profile = profileOnDisk();
    EXPECT_EQ(profile.value("libraryVersion", ""), "v2010");
    EXPECT_EQ(profile["score"]["points"]["fantasy"], 500);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "outside.conf"));
    shell.reset();
  }
  // Without the stranger the same archive is unpacked.
  writeBytes(media() / "zorpiLibrary-v2020.tar", archiveWith("", ""));
  launch({});
  ASSERT_TRUE(runToGate());
  EXPECT_TRUE(std::filesystem::exists(docs() / "zorpiLibrary-v2020"));
  EXPECT_EQ(profileOnDisk().value("libraryVersion", ""), "v2020");
}

TEST_F(HostileCatalogue, AnArchiveWhoseCatalogueNeverLandedIsFetchedAgain) {
  // A kill between the download's move and the unpacking left the archive alone.
  const std::string archive = archiveWith("", "");
  writeBytes(media() / "zorpiLibrary-v2020.tar", archive);
  writeBytes(docs() / "zorpiLibrary-v2020.tar", "what the kill left");
  launch({});
  ASSERT_TRUE(runToGate());
  EXPECT_EQ(sent("zorpiLibrary-v2020.tar").size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(docs() / "zorpiLibrary-v2020"));
  EXPECT_EQ(readBytes(docs() / "zorpiLibrary-v2020.tar"), archive);
  EXPECT_EQ(profileOnDisk().value("libraryVersion", ""), "v2020");
}

TEST_F(StartupTest, AnUpdatesInfoAnswerFarTooBigIsNotKeptAndTheStartGoesOn) {
  startMedia();
  startWebService();
  engine::Table record = quietUpdatesInfo("v2020");
  record["padding"] = std::string(200000, 'x');
  publishUpdatesInfo(record);
  launch({});
  ASSERT_TRUE(runToGate());
  EXPECT_EQ(gateSecond, createdSecond + 3);
  EXPECT_FALSE(std::filesystem::exists(docs() / "updatesInfoV2Linux"));
  EXPECT_TRUE(sent("zorpiLibrary-").empty());
  EXPECT_FALSE(state().tamperDetected);
}

TEST_F(StartupTest, ATamperedProfileSendsNothingToTheWebService) {
  startMedia();
  startWebService();
  publishUpdatesInfo(quietUpdatesInfo());
  writeBytes(docs() / "profiles", "{\"value\":\"{}\",\"stamp\":\"" + std::string(64, '0') + "\"}");
  launch(how(true, 0, "zorpicuentos://zcFriend"));
  ASSERT_TRUE(runUntil([&] { return !ctx().alerts->open().empty(); }, 3000));
  runForMs(1500);
  EXPECT_TRUE(state().tamperDetected);
  EXPECT_TRUE(sent("/zorpicuentos/").empty());
}

}  // namespace
}  // namespace startuptest
