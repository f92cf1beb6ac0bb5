/*
 * Checks how tables are saved and how changed files are refused. A table is encoded to a text, the
 * text is stamped with a keyed hash, and both go into one JSON envelope; loading checks the shape,
 * then the stamp, then decodes the text. A wrong stamp sets a flag in the shared state, after
 * which saves are refused until the user ends the app. A missing file or a failed write leaves
 * that flag alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/data/crypto.hpp"
#include "tests/support/data_fixture.hpp"

using namespace datatest;
using zorpi::StampCheck;

namespace {

// Tables that must come back exactly as saved.
const std::vector<std::pair<const char*, Table>> kRoundTrips = {
    {"text keys that look like numbers", Table{{"0015", {{"expiryTime", 0}}}, {"0342", {{"expiryTime", 1}}}}},
    {"lists and empty lists and maps",
     Table{{"ids", {"0022", "0032"}}, {"none", Table::array()}, {"empty", Table::object()}, {"n", {1, 2.5, -3}}}},
    {"nested tables", Table{{"a", {{"b", {{"c", {{"d", "deep"}}}}}}}}},
    {"accents and marks", Table{{"t", "¿Qué tal, niña? ¡Ñandú en la canción!"}}},
    {"no-break space", Table{{"d", "Un cuento sobre\xC2\xA0la amistad"}}},
    {"escapes inside texts", Table{{"q", "line\nbreak \"quoted\" back\\slash\ttab"}}},
    {"a list at the top", Table{"0015", 2, Table{{"x", 1}}}},
    {"whole and fractional numbers", Table{{"big", 1767225600}, {"scale", 4.135}, {"neg", -0.5}}},
};

}  // namespace

TEST(SavedTables, TablesComeBackEqual) {
  DataWorld w;
  for (auto& [what, table] : kRoundTrips) {
    SCOPED_TRACE(what);
    // Every case overwrites the same file, so a save that left the old contents behind would show
    // up as a difference in the next case.
    ASSERT_TRUE(zorpi::saveTable(*w.ctx, table, "t"));
    auto back = zorpi::loadTable(*w.ctx, "t");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, table);
    EXPECT_EQ(engine::encodeJson(*back), engine::encodeJson(table));  // same order, {} and [] kept apart
  }
  EXPECT_EQ(w.openAlerts(), 0u);
}

// The table is encoded twice: once to make the value text, and again as a string inside the
// envelope. The accented letter shows that the stamp covers the text as decoded from the envelope,
// whatever escapes the file uses.
TEST(SavedTables, FileIsTheEnvelopeWithALowerCaseStampOfTheValueText) {
  DataWorld w;
  Table t{{"0015", "é"}};
  ASSERT_TRUE(zorpi::saveTable(*w.ctx, t, "profiles"));
  auto file = engine::decodeJson(readFile(w.docs() / "profiles"));
  ASSERT_TRUE(file && file->is_object());
  EXPECT_EQ(file->size(), 2u);
  const std::string value = (*file)["value"].get<std::string>();
  const std::string stamp = (*file)["stamp"].get<std::string>();
  EXPECT_EQ(value, engine::encodeJson(t));
  EXPECT_EQ(stamp, engine::hmacSha256Hex(w.key(), value));
  // SHA-256 gives 32 bytes, and two hexadecimal digits for each make 64.
  EXPECT_EQ(stamp.size(), 64u);
  EXPECT_TRUE(
      std::all_of(stamp.begin(), stamp.end(), [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }));
  EXPECT_EQ(w.key().size(), 35u);
}

// Nothing comes back here either, just as for a rejected file, so the tamper flag is what tells
// the two apart. With the flag clear, a first save is still allowed.
TEST(SavedTables, MissingFileGivesNothingAndNoAlert) {
  DataWorld w;
  EXPECT_FALSE(zorpi::loadTable(*w.ctx, "profiles").has_value());
  EXPECT_EQ(w.openAlerts(), 0u);
  EXPECT_FALSE(w.state.tamperDetected);
  EXPECT_TRUE(zorpi::saveTable(*w.ctx, Table{{"a", 1}}, "profiles"));
}

TEST(SavedTables, StampIsCheckedOverTheStoredBytes) {
  // A value text that decodes to the same table but is written differently:
  // its own stamp makes it valid, the stamp of the re-encoding does not.
  const std::string key(35, 'k');
  const std::string spaced = "{ \"a\" : 1 }";
  std::string good = engine::encodeJson(Table{{"value", spaced}, {"stamp", engine::hmacSha256Hex(key, spaced)}});
  // Decoding takes the bytes and the key directly, so it needs no data folder and raises no alert.
  auto ok = zorpi::decodeSavedTable(good, key);
  EXPECT_EQ(ok.check, StampCheck::Ok);
  EXPECT_EQ(ok.table, (Table{{"a", 1}}));
  std::string reencoded = engine::encodeJson(
      Table{{"value", spaced}, {"stamp", engine::hmacSha256Hex(key, engine::encodeJson(Table{{"a", 1}}))}});
  EXPECT_EQ(zorpi::decodeSavedTable(reencoded, key).check, StampCheck::WrongStamp);
}

// The expected results follow the order of the checks. A file of the wrong shape is refused before
// any stamp is computed, and BadValue can be reached only with a matching stamp over a text that
// does not parse.
TEST(SavedTables, RejectedFilesOfEveryKind) {
  const std::string key(35, 'k');
  const std::string value = engine::encodeJson(Table{{"a", 1}});
  const std::string stamp = engine::hmacSha256Hex(key, value);
  // Upper case spells the same hash, but the stamps are compared as texts, so it does not match.
  std::string upper = stamp;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  std::string changed = value;
  // The value turns from 1 into 2 and remains valid JSON, so nothing but the stamp can reveal the
  // change.
  changed[changed.find('1')] = '2';
  struct Case {
    const char* what;
    std::string bytes;
    StampCheck expected;
  };
  const std::vector<Case> cases = {
      {"upper-case stamp", engine::encodeJson(Table{{"value", value}, {"stamp", upper}}), StampCheck::WrongStamp},
      {"one character changed", engine::encodeJson(Table{{"value", changed}, {"stamp", stamp}}),
       StampCheck::WrongStamp},
      {"another key", engine::encodeJson(Table{{"value", value}, {"stamp", engine::hmacSha256Hex("other", value)}}),
       StampCheck::WrongStamp},
      {"not JSON", "not json at all", StampCheck::NotAnEnvelope},
      {"empty file", "", StampCheck::NotAnEnvelope},
      {"a JSON list", engine::encodeJson(Table{value, stamp}), StampCheck::NotAnEnvelope},
      {"a JSON text", "\"hello\"", StampCheck::NotAnEnvelope},
      {"no value", engine::encodeJson(Table{{"stamp", stamp}}), StampCheck::NotAnEnvelope},
      {"no stamp", engine::encodeJson(Table{{"value", value}}), StampCheck::NotAnEnvelope},
      {"value not a text", engine::encodeJson(Table{{"value", {{"a", 1}}}, {"stamp", stamp}}),
       StampCheck::NotAnEnvelope},
      {"stamp not a text", engine::encodeJson(Table{{"value", value}, {"stamp", 5}}), StampCheck::NotAnEnvelope},
      {"stamped text that is not JSON",
       engine::encodeJson(Table{{"value", "{oops"}, {"stamp", engine::hmacSha256Hex(key, "{oops")}}),
       StampCheck::BadValue},
  };
  for (auto& c : cases) EXPECT_EQ(zorpi::decodeSavedTable(c.bytes, key).check, c.expected) << c.what;
}

// Follows one changed file through all its effects: the load gives nothing, an alert opens, errors
// are swallowed, and saves fail until the alert is answered. The order matters, since each check
// relies on the state left by the one before.
TEST(SavedTables, WrongStampAlertsSwallowsErrorsRefusesSavesAndEndsOnOk) {
  DataWorld w;
  const Table original{{"score", {{"points", {{"fantasy", 9999}}}}}};
  ASSERT_TRUE(zorpi::saveTable(*w.ctx, original, "profiles"));
  std::string bytes = readFile(w.docs() / "profiles");
  // Four characters replace four, so the envelope still parses and the load gets as far as the
  // stamp.
  bytes.replace(bytes.find("9999"), 4, "9998");  // one character, stamp left as it was
  w.writeRaw("profiles", bytes);

  EXPECT_FALSE(zorpi::loadTable(*w.ctx, "profiles").has_value());
  // The check has to stop the test when it fails, because front() on an empty list is undefined.
  ASSERT_EQ(w.openAlerts(), 1u);
  auto alert = w.alerts->open().front();
  EXPECT_EQ(alert.title, "Modificación no autorizada");
  EXPECT_EQ(alert.message,
            "Los ficheros de la aplicación han sido modificados sin autorización. No es posible continuar.");
  EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(w.state.tamperDetected);
  EXPECT_TRUE(w.rt->errors.swallowAll());

  // Defaults built after the rejected file must not replace it.
  EXPECT_FALSE(zorpi::saveTable(*w.ctx, Table{{"score", {{"points", {{"fantasy", 500}}}}}}, "profiles"));
  // The refusal covers every table and not just the rejected one, so a table that was never
  // damaged is not written either.
  EXPECT_FALSE(zorpi::saveTable(*w.ctx, Table{{"x", 1}}, "customStories"));
  EXPECT_EQ(readFile(w.docs() / "profiles"), bytes);
  EXPECT_FALSE(fs::exists(w.docs() / "customStories"));

  // The app keeps running with errors swallowed until "OK".
  w.rt->timers.performWithDelay(1, [] { throw std::runtime_error("after the alert"); });
  w.frames(3);
  EXPECT_FALSE(w.rt->exitRequested());
  EXPECT_GE(w.rt->errors.errorCount(), 1);

  // A further wrong stamp shows the alert again.
  EXPECT_FALSE(zorpi::loadTable(*w.ctx, "profiles").has_value());
  // The flag that is already set does not silence the second alert, so both are open now.
  EXPECT_EQ(w.openAlerts(), 2u);

  // Button 1 is the single "OK". Answering one alert is enough to end the app even though the
  // other stays open.
  ASSERT_TRUE(w.alerts->answer(1));
  w.frames(1);
  EXPECT_TRUE(w.rt->exitRequested());
}

TEST(SavedTables, FailedWritesReturnFalse) {
  DataWorld w;
  // The folder has something in it, so it cannot be replaced as an empty one might be.
  fs::create_directories(w.docs() / "profiles" / "inside");  // a folder where the file should go
  EXPECT_FALSE(zorpi::saveTable(*w.ctx, Table{{"a", 1}}, "profiles"));
  EXPECT_FALSE(zorpi::saveTable(*w.ctx, Table{{"a", 1}}, "../outside"));
  EXPECT_FALSE(zorpi::saveTable(*w.ctx, Table{{"a", 1}}, "/tmp/absolute"));
  // Saving does not create folders on the way, so a missing one makes the write fail.
  EXPECT_FALSE(zorpi::saveTable(*w.ctx, Table{{"a", 1}}, "missingFolder/file"));
  EXPECT_FALSE(fs::exists(w.dir / "outside"));
  // A write that fails is not taken for tampering, so later saves remain possible.
  EXPECT_FALSE(w.state.tamperDetected);
}

TEST(SavedTables, DoesFileExist) {
  DataWorld w;
  ASSERT_TRUE(zorpi::saveTable(*w.ctx, Table{{"a", 1}}, "0015.conf"));
  fs::create_directories(w.docs() / "img0015");
  engine::writeFileAtomic(w.dir / "resources" / "loading.png", "png", false);
  EXPECT_TRUE(zorpi::doesFileExist(*w.ctx, "0015.conf"));
  EXPECT_FALSE(zorpi::doesFileExist(*w.ctx, "0021.conf"));
  EXPECT_FALSE(zorpi::doesFileExist(*w.ctx, "img0015"));  // a folder is no file
  EXPECT_TRUE(zorpi::doesFileExist(*w.ctx, "loading.png", engine::BaseDir::Resource));
  // Without a base folder the documents are searched, so the file that exists among the resources
  // is not found.
  EXPECT_FALSE(zorpi::doesFileExist(*w.ctx, "loading.png"));
  EXPECT_FALSE(zorpi::doesFileExist(*w.ctx, "../resources/loading.png"));
}
