/*
 * Checks the tables that hold characters and avatar placements, the text dump of tables, and the
 * global state at its start and after a launch. Characters are addressed by their position in a
 * list, and placements by story and page inside a separate table that is saved on its own. Most
 * tests work on tables in memory, while one goes through a saved file and the last runs the whole
 * program and reads the state it dumps.
 */
#include <gtest/gtest.h>

#include "services/character_records.hpp"
#include "services/print_r.hpp"
#include "tests/support/data_fixture.hpp"
#include "tests/support/run_binary.hpp"

using namespace datatest;
using zorpi::AvatarPlacement;
using zorpi::CharacterProfile;

namespace {

// The scale comes to 827 / 200 = 4.135, the number expected after a character is stored and read
// back.
CharacterProfile character(const std::string& name, int costume) {
  CharacterProfile c;
  c.imageFilename = name;
  c.disfrazId = costume;
  c.disfrazScale = 827.0 / 200;
  return c;
}

}  // namespace

// Ids start at 1 and are not stable: once 2 is deleted, the character that was 3 answers to 2. An
// id kept from before a deletion can therefore point at someone else or at nothing. Position 0 is
// refused, not taken as the first.
TEST(CharacterRecords, IdsArePositionsAndDeletingMovesLaterOnesDown) {
  Table profile{{"profiles", Table::array()}};
  EXPECT_EQ(zorpi::addCharacter(profile, character("u_a.jpg", 1)), 1);
  EXPECT_EQ(zorpi::addCharacter(profile, character("u_b.jpg", 2)), 2);
  EXPECT_EQ(zorpi::addCharacter(profile, character("u_c.jpg", 24)), 3);
  ASSERT_TRUE(zorpi::deleteCharacter(profile, 2));
  EXPECT_EQ(zorpi::characterCount(profile), 2);
  EXPECT_EQ(zorpi::characterAt(profile, 2)->imageFilename, "u_c.jpg");
  EXPECT_EQ(zorpi::characterAt(profile, 2)->disfrazId, 24);
  EXPECT_FALSE(zorpi::characterAt(profile, 3));
  EXPECT_FALSE(zorpi::deleteCharacter(profile, 0));
  EXPECT_TRUE(zorpi::replaceCharacter(profile, 1, character("u_a.jpg", 5)));
  EXPECT_EQ(zorpi::characterAt(profile, 1)->disfrazId, 5);
  EXPECT_DOUBLE_EQ(zorpi::characterAt(profile, 1)->disfrazScale, 4.135);
}

TEST(CharacterRecords, StoredFormAndPictureNames) {
  Table stored = character("zorpiid0_AbC123xyZ9.jpg", 3).toTable();
  for (const char* field : {"imageFilename", "disfrazId", "imageWidth", "imageHeight", "imageScale", "imageRotation",
                            "imageX", "imageY", "disfrazScale", "deviceHeight"})
    EXPECT_TRUE(stored.contains(field)) << field;
  // The name joins both parts with an underscore and adds the ending. A first part that is empty
  // or holds path characters gives no name, so nothing can be stored outside the folder through
  // it.
  EXPECT_EQ(zorpi::characterImageFilename("zorpiid0", "AbC123xyZ9"), "zorpiid0_AbC123xyZ9.jpg");
  EXPECT_FALSE(zorpi::characterImageFilename("../x", "AbC123xyZ9"));
  EXPECT_FALSE(zorpi::characterImageFilename("", "AbC123xyZ9"));
  // Costume 24 is read back in the test above while 25 is refused, and a record without a picture
  // name is no character either.
  EXPECT_FALSE(CharacterProfile::fromTable(Table{{"imageFilename", "a.jpg"}, {"disfrazId", 25}}));
  EXPECT_FALSE(CharacterProfile::fromTable(Table{{"disfrazId", 2}}));
}

// An unmoved avatar and no avatar are different things. The first is stored with its zeros and
// ones and comes back as a placement, the second is stored as an empty map and comes back as
// nothing.
TEST(Placements, EmptyMissingAndPresentEntries) {
  Table custom = Table::object();
  AvatarPlacement centre;  // 0, 0, scales 1, rotation 0: where the editor showed it
  zorpi::setPlacement(custom, "0015", 1, centre);
  zorpi::setPlacement(custom, "0015", 2, std::nullopt);
  AvatarPlacement moved{120, -40, 0.5, 0.5, 15};
  zorpi::setPlacement(custom, "0015", 3, moved);
  auto p1 = zorpi::placementFor(custom, "0015", 1);
  ASSERT_TRUE(p1);
  EXPECT_EQ(p1->toTable(), centre.toTable());
  EXPECT_FALSE(zorpi::placementFor(custom, "0015", 2));  // empty record
  EXPECT_FALSE(zorpi::placementFor(custom, "0015", 4));  // missing page
  EXPECT_FALSE(zorpi::placementFor(custom, "0021", 1));  // missing story
  EXPECT_EQ(zorpi::placementFor(custom, "0015", 3)->toTable(), moved.toTable());
  EXPECT_EQ(custom["0015"]["2"], Table::object());
  // A page list stored as a list holds page n at position n - 1.
  Table asList{{"0342", Table{Table::object(), moved.toTable()}}};
  // Page 1 is the empty map at position 0, so it has no placement, and page 2 finds the moved one
  // at position 1.
  EXPECT_FALSE(zorpi::placementFor(asList, "0342", 1));
  EXPECT_EQ(zorpi::placementFor(asList, "0342", 2)->avatarRotation, 15);
}

// Going through the file shows that fractions, a negative rotation and the page keys survive the
// encoding.
TEST(Placements, RoundTripThroughTheSavedTable) {
  DataWorld w;
  Table custom = Table::object();
  zorpi::setPlacement(custom, "0171", 5, AvatarPlacement{1.5, 2, 1, 1, -90});
  ASSERT_TRUE(zorpi::saveTable(*w.ctx, custom, zorpi::kCustomStoriesTable));
  auto back = zorpi::loadTable(*w.ctx, zorpi::kCustomStoriesTable);
  ASSERT_TRUE(back);
  EXPECT_EQ(zorpi::placementFor(*back, "0171", 5)->avatarRotation, -90);
}

// List entries are numbered from 1 although they are stored from 0, and a null prints as nil. A
// nested table opens on the line of its key and indents its contents.
TEST(PrintR, NestedTablesAndListsFromOne) {
  Table t{{"id", "0015"}, {"pages", {2, 9}}, {"none", nullptr}};
  EXPECT_EQ(zorpi::printRLines(t),
            (std::vector<std::string>{"[id] => 0015", "[pages] => Table {", "       {", "         [1] => 2",
                                      "         [2] => 9", "       }", "[none] => nil"}));
}

TEST(GlobalState, StartValuesAndDump) {
  zorpi::GlobalState s;
  EXPECT_EQ(s.sceneId, 1);
  EXPECT_EQ(s.sceneManager, "zorpiScene");
  EXPECT_EQ(s.messageStatus, "cancel");
  EXPECT_FALSE(s.isDownloading);
  // Having no value means that no probe has answered yet, which differs from false and is dumped
  // as null.
  EXPECT_FALSE(s.networkConnected.has_value());
  EXPECT_EQ(s.srtLoaded, "no");
  EXPECT_EQ(s.currentVersionId, "002");
  EXPECT_EQ(s.zorpiMode, "storyOff");
  EXPECT_EQ(s.w, 1170);
  EXPECT_EQ(s.h, 827);
  EXPECT_EQ(s.globalVolume, 0.75);
  auto j = s.toJson();
  EXPECT_TRUE(j["networkConnected"].is_null());
  EXPECT_EQ(j["serverResponse"]["pending"], "no");
  EXPECT_EQ(j["serverResponse"]["quantity"], "0");
  s.serverResponse.pending = "yes";
  s.resetServerResponse();
  EXPECT_EQ(s.serverResponse.pending, "no");
}

// Mexico selects the Latin American variant, and French, which has none of its own, falls back to
// es-es with the Spanish interface.
TEST(GlobalState, LaunchGivesTheInterfaceLanguageOfTheLocale) {
  struct Case {
    const char *language, *country, *variant, *interface;
  };
  for (auto c : {Case{"en", "GB", "en-uk", "en"}, Case{"es", "MX", "es-lat", "es"}, Case{"fr", "FR", "es-es", "es"}}) {
    // A new folder for each case keeps the profile saved under one language from deciding the
    // next.
    testsupport::TempDir tmp;
    auto run = testsupport::runApp({"--headless", "--frames", "2", "--data-dir", tmp.str("d"), "--temp-dir",
                                    tmp.str("t"), "--set", std::string("language=") + c.language, "--set",
                                    std::string("country=") + c.country, "--dump-state", tmp.str("dump.json")});
    EXPECT_EQ(run.status, 0) << run.output;
    // The program is a separate process, so its state can be seen only through the file it writes.
    auto dump = engine::decodeJson(readFile(tmp.path() / "dump.json"));
    ASSERT_TRUE(dump);
    const Table& g = (*dump)["globalState"];
    EXPECT_EQ(g["zorpiLang"], c.variant) << c.language;
    EXPECT_EQ(g["interfaceLang"], c.interface) << c.language;
    EXPECT_EQ(g["sceneId"], 1);
    EXPECT_EQ(g["networkConnected"], false) << "the first probe has answered from the closed loopback port";
    EXPECT_EQ(g["createFiles"], false);
  }
}
