/*
 * Checks the hash, keyed hash, Base64, comparison and random helpers. Published vectors are used
 * where the output is fixed, and general properties such as length, alphabet and uniqueness where
 * it is random. Hashes are compared as hex text, so lower case is part of the expected result.
 */
#include "engine/data/crypto.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Crypto, Sha1KnownAnswers) {
  EXPECT_EQ(engine::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(engine::sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  // This message has 56 bytes. With the padding byte and the 8-byte length it needs 65, one more
  // than a 64-byte block, so a second block has to be processed.
  EXPECT_EQ(engine::sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

// RFC 4231 test cases 1, 2, 3 and 6.
TEST(Crypto, HmacSha256Rfc4231) {
  struct Case {
    std::string key, data, hex;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::hmacSha256Hex(c.key, c.data), c.hex) << c.data;
  // An empty key and message must still give a full digest: 32 bytes, two hex digits for each.
  EXPECT_EQ(engine::hmacSha256Hex("", "").size(), 64u);
}

// RFC 4648 section 10, both ways.
TEST(Crypto, Base64Rfc4648) {
  // The lengths run through the remainders of division by 3: one byte left over ends in two
  // padding signs, two bytes in one, none in no padding.
  std::pair<const char*, const char*> cases[] = {{"", ""},
                                                 {"f", "Zg=="},
                                                 {"fo", "Zm8="},
                                                 {"foo", "Zm9v"},
                                                 {"foob", "Zm9vYg=="},
                                                 {"fooba", "Zm9vYmE="},
                                                 {"foobar", "Zm9vYmFy"}};
  for (auto [plain, coded] : cases) {
    EXPECT_EQ(engine::base64Encode(plain), coded);
    EXPECT_EQ(engine::base64Decode(coded), plain);
  }
  // The length is passed because the text starts with a zero byte, at which a plain C string would
  // end.
  std::string binary("\0\xff\x10 z", 5);
  EXPECT_EQ(engine::base64Decode(engine::base64Encode(binary)), binary);
}

TEST(Crypto, Base64RejectsMalformedText) {
  // In turn: a length that is no multiple of 4, a foreign character, too much padding, padding in
  // the middle, a letter after padding, and white space, which is not skipped.
  for (const char* bad : {"Zg=", "Zm9v!A==", "Z===", "Zg==Zg==", "AB=C", " Zm9v", "Zm9v\n"})
    EXPECT_FALSE(engine::base64Decode(bad)) << bad;
}

TEST(Crypto, ConstantTimeEquals) {
  EXPECT_TRUE(engine::constantTimeEquals("", ""));
  EXPECT_TRUE(engine::constantTimeEquals("abc", "abc"));
  EXPECT_FALSE(engine::constantTimeEquals("abc", "abd"));
  EXPECT_FALSE(engine::constantTimeEquals("abc", "ab"));
  EXPECT_FALSE(engine::constantTimeEquals("ABC", "abc"));
}

TEST(Crypto, RandomTokensUseTheAlphabetAndDiffer) {
  std::set<std::string> seen;
  std::set<char> chars;
  for (int i = 0; i < 200; ++i) {
    std::string t = engine::randomToken(10);
    ASSERT_EQ(t.size(), 10u);
    for (char c : t) {
      // The cast matters: isalnum is undefined for a negative char.
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << t;
      chars.insert(c);
    }
    seen.insert(t);
  }
  // With 62^10 possible tokens, a repeat among 200 is practically ruled out.
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_GT(chars.size(), 55u);  // 2000 draws reach nearly all 62 characters
  EXPECT_EQ(engine::randomToken(50, "01").find_first_not_of("01"), std::string::npos);
  EXPECT_EQ(engine::randomBytes(32)->size(), 32u);
}

}  // namespace
