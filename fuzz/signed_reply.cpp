// The check of the web service's signed replies. A reply it believes reads,
// as the app goes on to read it, exactly what the signed span of text says.
// Each input is tried as a whole reply and as the value text of a reply
// built around it with the right digest (which the fuzzer could never find).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/json.hpp"
#include "fuzz_support.hpp"
#include "services/web_protocol.hpp"

namespace {

constexpr std::string_view kSalt = "fuzzsal";

// False when the body is refused; aborts when a believed body reads as
// something other than its signed span.
bool believedAsSigned(std::string_view body) {
  if (!zorpi::checkSignedReply(kSalt, body)) return false;
  auto decoded = engine::decodeJson(body);
  auto span = zorpi::signedReplyValueText(body);
  FUZZ_EXPECT(decoded && decoded->is_object() && decoded->contains("value") && span);
  auto value = engine::decodeJson(*span);
  FUZZ_EXPECT(value && (*decoded)["value"] == *value);
  FUZZ_EXPECT(zorpi::saltedDigest(kSalt, *span) == (*decoded)["hash"]);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  believedAsSigned(input);

  std::string body = "{\"value\":";
  body.append(input);
  body += ",\"hash\":\"" + zorpi::saltedDigest(kSalt, input) + "\"}";
  auto span = zorpi::signedReplyValueText(body);
  FUZZ_EXPECT(input.empty() ? !span : span && *span == input);
  if (believedAsSigned(body)) {
    // Signed with another salt, the same body is refused.
    FUZZ_EXPECT(!zorpi::checkSignedReply("othersa", body));
  }
  return 0;
}
