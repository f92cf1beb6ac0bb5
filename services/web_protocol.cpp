/*
 * Builds and checks the salted digests that sign request addresses and reply envelopes.
 * buildSignedReply and signedReplyValueText share the fixed pieces below, so the value is cut out
 * exactly where it was put in. The check works on the body as received, because encoding the value
 * again could give other text and so another digest.
 */
#include "services/web_protocol.hpp"

#include "engine/data/crypto.hpp"

namespace zorpi {

namespace {
constexpr std::string_view kHead = "{\"value\":";
constexpr std::string_view kMiddle = ",\"hash\":\"";
constexpr std::string_view kEnd = "\"}";
constexpr std::size_t kDigestLength = 40;
constexpr std::size_t kTailLength = kMiddle.size() + kDigestLength + kEnd.size();  // 51
}  // namespace

std::string saltedDigest(std::string_view salt, std::string_view text) {
  std::string input;
  input.reserve(salt.size() + text.size());
  input.append(salt).append(text);
  return engine::sha1Hex(input);
}

std::string signAddress(std::string_view salt, const std::string& address) {
  return address + "/" + saltedDigest(salt, address);
}

std::string buildSignedReply(std::string_view salt, const engine::Table& value) {
  std::string v = engine::encodeJson(value);
  std::string body;
  body.reserve(v.size() + kHead.size() + kTailLength);
  body.append(kHead).append(v).append(kMiddle).append(saltedDigest(salt, v)).append(kEnd);
  return body;
}

std::optional<std::string_view> signedReplyValueText(std::string_view body) {
  // The shortest body is 9 + 51 + 1 = 61 characters, for a value of one digit; this test also
  // keeps the substr positions below in range.
  if (body.size() < kHead.size() + kTailLength + 1) return std::nullopt;
  if (body.substr(0, kHead.size()) != kHead) return std::nullopt;
  std::string_view tail = body.substr(body.size() - kTailLength);
  if (tail.substr(0, kMiddle.size()) != kMiddle || tail.substr(kTailLength - kEnd.size()) != kEnd) return std::nullopt;
  // This is a view into body, which must outlive it.
  return body.substr(kHead.size(), body.size() - kHead.size() - kTailLength);
}

bool checkSignedReply(std::string_view salt, std::string_view body) {
  auto decoded = engine::decodeJson(body);
  return decoded && checkSignedReply(salt, body, *decoded);
}

bool checkSignedReply(std::string_view salt, std::string_view body, const engine::Table& decoded) {
  auto v = signedReplyValueText(body);
  if (!v || !decoded.is_object()) return false;
  auto hash = decoded.find("hash");
  if (hash == decoded.end() || !hash->is_string()) return false;
  // Exact text comparison: the digest is lower case by definition.
  if (!engine::constantTimeEquals(saltedDigest(salt, *v), hash->get_ref<const std::string&>())) return false;
  // The digest vouches for the span of text; what the app goes on to read is
  // the decoded "value", so that must be what the span says and nothing else.
  auto value = decoded.find("value");
  // A span that is not one JSON value, such as 1,"value":2 from a repeated key, does not decode
  // and is refused even when its digest matches.
  auto signedValue = engine::decodeJson(*v);
  return value != decoded.end() && signedValue && *signedValue == *value;
}

std::string signedAddressForLog(std::string_view address) {
  auto slash = address.rfind('/');
  if (slash == std::string_view::npos) return std::string(address);
  // The digest is hex and holds no slash, so in a signed address the last slash is the one
  // signAddress added.
  return std::string(address.substr(0, slash)) + "/...";
}

bool isSafeId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    // Leaving out "/" and "." keeps an id to one segment of an address.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace zorpi
