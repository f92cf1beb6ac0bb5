/*
 * Checks what survives the way from table to JSON text and back: the shape of empty containers,
 * the order of members and the exact bytes. Text that cannot be parsed must come back as a failed
 * result, not as an exception.
 */
#include "engine/data/json.hpp"

#include <gtest/gtest.h>

using engine::Table;

namespace {

TEST(Json, EmptyMapAndEmptyListStayDistinct) {
  Table t = Table::object();
  t["map"] = Table::object();
  t["list"] = Table::array();
  EXPECT_EQ(engine::encodeJson(t), R"({"map":{},"list":[]})");
  auto back = engine::decodeJson(engine::encodeJson(t));
  ASSERT_TRUE(back);
  EXPECT_TRUE((*back)["map"].is_object());
  EXPECT_TRUE((*back)["list"].is_array());
}

TEST(Json, EncodeIsCompactAndKeepsMemberOrder) {
  Table t = Table::object();
  t["zeta"] = 1;
  // Must stay a string; read as a number it would lose its leading zeros.
  t["alpha"] = "0015";
  t["mid"] = {1.5, true, nullptr};
  const std::string text = R"({"zeta":1,"alpha":"0015","mid":[1.5,true,null]})";
  EXPECT_EQ(engine::encodeJson(t), text);
  auto back = engine::decodeJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(engine::encodeJson(*back), text);  // a round trip gives the same bytes
  EXPECT_TRUE((*back)["alpha"].is_string());
}

TEST(Json, DecodeFailsAsAValue) {
  // The last two have a complete value followed by extra text, and a byte that is not valid UTF-8.
  for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} x", "\xff"}) {
    EXPECT_FALSE(engine::decodeJson(bad)) << bad;
  }
  EXPECT_EQ(engine::decodeJson("  7 "), Table(7));
}

TEST(Json, EmptyListReadsAsMap) {
  auto fromList = engine::decodeJsonMap("[]");
  ASSERT_TRUE(fromList);
  EXPECT_TRUE(fromList->is_object());
  EXPECT_TRUE(fromList->empty());
  auto fromMap = engine::decodeJsonMap(R"({"b":2,"a":1})");
  ASSERT_TRUE(fromMap);
  EXPECT_EQ(engine::encodeJson(*fromMap), R"({"b":2,"a":1})");
  // An empty list can stand for an empty map, but a list with items has no keys to offer and is
  // refused.
  EXPECT_FALSE(engine::decodeJsonMap("[1]"));
  EXPECT_FALSE(engine::decodeJsonMap("\"x\""));
  EXPECT_FALSE(engine::asMap(Table(3)));
}

TEST(Json, InvalidUtf8IsEncodedWithoutThrowing) {
  Table t = Table::object();
  // Split in two because a hex escape takes in every hex digit that follows: written together, the
  // b would become part of it.
  t["s"] = std::string(
      "a\xff"
      "b");
  std::string text;
  EXPECT_NO_THROW(text = engine::encodeJson(t));
  // A raw \xff is refused by the decoder, so the encoder must have replaced or dropped it.
  EXPECT_TRUE(engine::decodeJson(text));
}

}  // namespace
