/*
 * Holds the app's own JSON reader and writer to the engine's general ones, which serve as the
 * reference. Reading is compared text by text, over hand-picked edge cases, the shipped data files
 * and a deeply nested list. Writing is compared byte by byte, first for single strings and then
 * for a whole saved file with its stamp.
 */
#include "services/json_text.hpp"

#include <gtest/gtest.h>

#include "tests/support/data_fixture.hpp"

using namespace datatest;

namespace {

// Must give exactly what the general decoder gives: the same table, the same
// key order, the same number kinds, or nothing for both.
void expectSameAsGeneralDecoder(const std::string& text) {
  auto fast = zorpi::parseJsonText(text);
  auto general = engine::decodeJson(text);
  // An ASSERT in a helper leaves only the helper, so the caller's loop goes on to its next text.
  // It also guards the dereferences below, which need both results.
  ASSERT_EQ(fast.has_value(), general.has_value()) << text;
  if (!fast) return;
  EXPECT_EQ(*fast, *general) << text;
  // The written text also shows differences that a comparison by value may let through, such as 1
  // against 1.0 or another key order.
  EXPECT_EQ(engine::encodeJson(*fast), engine::encodeJson(*general)) << text;
}

}  // namespace

TEST(JsonText, ReadsLikeTheGeneralDecoder) {
  const std::vector<std::string> texts = {
      R"({"b":1,"a":[1,2,{"c":null}],"t":true,"f":false})",
      R"( { "k" : "v" , "e" : { } , "l" : [ ] } )",
      R"("just a text")",
      "42",
      "-7",
      "0",
      "-0",
      "3.25",
      "-1.5e3",
      "1E-2",
      "2e+2",
      "9223372036854775807",
      "9223372036854775808",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775809",
      "123456789012345678901234567890",
      R"({"a":1,"b":2,"a":3})",  // the last of a repeated key wins
      R"(["\u00e9\u00C1 \ud83d\ude00 \"q\" \\ \/ \b\f\n\r\t"])",
      "[\"caf\xC3\xA9 ni\xC3\xB1o \xC2\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80\"]",
      // refused by both
      "",
      " ",
      "{",
      "}",
      "[1,]",
      "{\"a\":1,}",
      "{'a':1}",
      "01",
      "1.",
      ".5",
      "-",
      "+1",
      "1e",
      "tru",
      "nul",
      "[1] x",
      "{\"a\" 1}",
      "{1:2}",
      "\"unterminated",
      "\"tab\there\"",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "\"\xC3\"",
      "\"\xC0\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xF5\x80\x80\x80\"",
      "\"\xE0\x80\xAF\"",
      "NaN",
      "[Infinity]",
  };
  for (auto& t : texts) expectSameAsGeneralDecoder(t);
}

TEST(JsonText, ReadsTheShippedDataFilesAndDeepTables) {
  for (auto& entry : fs::directory_iterator(kRecordsDir))
    if (entry.path().extension() == ".json") expectSameAsGeneralDecoder(readFile(entry.path()));
  expectSameAsGeneralDecoder(readFile(kSourceDir + "/ui/data/zorpiStrings.json"));
  expectSameAsGeneralDecoder(readFile(kSourceDir + "/ui/data/zorpiTips.json"));
  // 1000 lists inside one another, which is right at the depth limit and so must still be read.
  std::string deep(1000, '[');
  deep += std::string(1000, ']');
  expectSameAsGeneralDecoder(deep);
}

TEST(JsonText, WritesStringsLikeTheGeneralEncoder) {
  // "a\x7f" and "b" are separate literals because a hex escape takes in every hex digit that
  // follows: "\x7fb" would be one escape.
  const std::vector<std::string> texts = {"",
                                          "plain",
                                          "q\"uote",
                                          "back\\slash",
                                          "ctl\x01\x1f\n\t\r\b\f",
                                          "a\x7f"
                                          "b",
                                          "\xC3\xB1 \xC2\xA0 \xF0\x9F\x98\x80",
                                          "/slash/"};
  for (auto& s : texts) {
    std::string out;
    zorpi::appendJsonString(out, s);
    EXPECT_EQ(out, engine::encodeJson(Table(s))) << s;
  }
}

TEST(JsonText, SavedFileBytesAreThoseOfTheGeneralEncoder) {
  const Table t{{"0015", {{"t", "¿Qué?\xC2\xA0\"x\"\\"}, {"n", {1, 2.5}}}}};
  const std::string key(35, 'k');
  // The table is stored as text inside a JSON string, so its quotes are escaped twice: \"x\" in
  // value becomes \\\"x\\\" in the file. The stamp is taken over this text, before the second
  // escaping.
  const std::string value = engine::encodeJson(t);
  EXPECT_EQ(zorpi::encodeSavedTable(t, key),
            engine::encodeJson(Table{{"value", value}, {"stamp", zorpi::stampOf(key, value)}}));
}
