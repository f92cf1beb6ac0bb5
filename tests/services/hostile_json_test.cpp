// Text from outside (files, replies) that a careless reader would take for
// something else, or that would bring the app down.
#include <gtest/gtest.h>

#include "services/json_text.hpp"
#include "tests/support/data_fixture.hpp"

using namespace datatest;

namespace {

std::string nested(int depth, std::string_view inner = "1") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += i % 2 ? "{\"k\":" : "[";
  s += inner;
  for (int i = depth - 1; i >= 0; --i) s += i % 2 ? "}" : "]";
  return s;
}

TEST(HostileJson, BothReadersGiveTheSameAnswer) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    bool accepted;
  } cases[] = {
      {"{\"a\":1}\0 garbage"s, false},  // a NUL would end the text early
      {"{\"a\":1}\0"s, false},
      {"\0{\"a\":1}"s, false},
      {"[\"a\0b\"]"s, false},           // a NUL inside a string is a control character
      {"[\"a\\u0000b\"]", true},        // written as an escape it is a character like any other
      {"\xEF\xBB\xBF{\"a\":1}", true},  // a leading byte order mark is skipped
      {"\xEF\xBB{\"a\":1}", false},
      {"[\xEF\xBB\xBF 1]", false},  // anywhere else it is not JSON
      {nested(engine::kMaxJsonDepth), true},
      {nested(engine::kMaxJsonDepth + 1), false},
      {nested(engine::kMaxJsonDepth + 1, "\"[[[\""), false},
      // brackets inside strings do not count
      {"[\"" + std::string(5000, '[') + "\\\"{{{\"]", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    auto fast = zorpi::parseJsonText(c.text);
    auto general = engine::decodeJson(c.text);
    EXPECT_EQ(fast.has_value(), c.accepted);
    EXPECT_EQ(general.has_value(), c.accepted);
    if (fast && general) {
      EXPECT_EQ(*fast, *general);
    }
  }
}

TEST(HostileJson, AStampedFileNestedFarTooDeepIsRefusedWithoutCrashing) {
  const std::string key(35, 'k');
  const std::string value = nested(200000);
  std::string file = "{\"value\":";
  zorpi::appendJsonString(file, value);
  file += ",\"stamp\":\"" + zorpi::stampOf(key, value) + "\"}";
  EXPECT_EQ(zorpi::decodeSavedTable(file, key).check, zorpi::StampCheck::BadValue);
  // The envelope itself nested too deep is no saved table at all.
  EXPECT_EQ(zorpi::decodeSavedTable(nested(200000), key).check, zorpi::StampCheck::NotAnEnvelope);
}

TEST(HostileJson, AFileNestedTooDeepSaysSo) {
  testsupport::TempDir dir;
  const auto path = (dir / "deep.json").string();
  ASSERT_TRUE(engine::writeFileAtomic(path, nested(200000)));
  std::string error;
  EXPECT_FALSE(engine::readJsonFile(path, error));
  EXPECT_NE(error.find("nests deeper than 1000 levels"), std::string::npos) << error;

  ASSERT_TRUE(engine::writeFileAtomic(path, std::string("{\"a\":1}\0x", 9)));
  EXPECT_FALSE(engine::readJsonFile(path, error));
  EXPECT_NE(error.find("is not valid JSON"), std::string::npos) << error;
}

}  // namespace
