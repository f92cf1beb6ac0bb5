// The signed reply envelope and the checks on ids.
#include "services/web_protocol.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/data/crypto.hpp"

using namespace zorpi;

namespace {

const std::string kSalt = "qwertzu";

// The expected digests are built straight from the hash function, so a mistake in saltedDigest()
// cannot hide on both sides of a comparison.
std::string digest(const std::string& text) { return engine::sha1Hex(kSalt + text); }

TEST(WebProtocol, DigestIsSha1OfSaltAndText) {
  EXPECT_EQ(saltedDigest(kSalt, "http://h/zorpicuentos/newID"), digest("http://h/zorpicuentos/newID"));
  // The signature goes on as one more path segment, while the digest covers only the address
  // before that slash.
  EXPECT_EQ(signAddress(kSalt, "http://h/zorpicuentos/newID"),
            "http://h/zorpicuentos/newID/" + digest("http://h/zorpicuentos/newID"));
}

TEST(WebProtocol, EnvelopeHasTheFixedPieces) {
  engine::Table value{{"newID", "zcABC"}};
  std::string body = buildSignedReply(kSalt, value);
  // The hash covers the text of the value alone, without the envelope around it. The comparison is
  // of whole texts, so the order of members and the lack of blanks are part of the format.
  EXPECT_EQ(body, "{\"value\":{\"newID\":\"zcABC\"},\"hash\":\"" + digest("{\"newID\":\"zcABC\"}") + "\"}");
  EXPECT_EQ(signedReplyValueText(body), "{\"newID\":\"zcABC\"}");
  EXPECT_TRUE(checkSignedReply(kSalt, body));
}

TEST(WebProtocol, CheckRefusesEveryDeviation) {
  const std::string v = "{\"responseType\":\"referral\",\"data\":{\"auth\":\"yes\"}}";
  const std::string good = "{\"value\":" + v + ",\"hash\":\"" + digest(v) + "\"}";
  std::string upper = digest(v);
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Most rows carry a correct digest of v and break only the envelope, so a matching hash is not
  // enough. The fixed pieces take 9 + 9 + 2 characters and the digest 40, 60 in all, so a body of
  // 59 cannot hold them even with an empty value.
  struct Case {
    const char* what;
    std::string body;
    bool accepted;
  } cases[] = {
      {"as built", good, true},
      {"blank after the colon", "{\"value\": " + v + ",\"hash\":\"" + digest(v) + "\"}", false},
      {"line break after it", good + "\n", false},
      {"upper-case hash", "{\"value\":" + v + ",\"hash\":\"" + upper + "\"}", false},
      {"another salt", "{\"value\":" + v + ",\"hash\":\"" + engine::sha1Hex("x" + v) + "\"}", false},
      {"members swapped", "{\"hash\":\"" + digest(v) + "\",\"value\":" + v + "}", false},
      {"short body", "{\"value\":1}", false},
      {"empty", "", false},
      {"59 characters", std::string(59, 'x'), false},
      {"not JSON", "{\"value\":" + v + ",\"hash\":\"" + digest(v) + "\"", false},
      {"hash not a text", "{\"value\":" + v + ",\"hash\":\"" + digest(v) + "\"]", false},
  };
  for (const auto& c : cases) EXPECT_EQ(checkSignedReply(kSalt, c.body), c.accepted) << c.what;
}

TEST(WebProtocol, SafeIds) {
  // The length bound is tested on both sides: 64 characters pass and 65 fail.
  for (const std::string& id : std::vector<std::string>{"ABC", "zc09azAZ_-", std::string(64, 'a')})
    EXPECT_TRUE(isSafeId(id)) << id;
  for (const std::string& id :
       std::vector<std::string>{"", "a/b", "a b", "..", "a%2F", "ñ", std::string(65, 'a'), "a?b", "a\nb"})
    EXPECT_FALSE(isSafeId(id)) << id;
}

}  // namespace
