#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/json.hpp"

namespace zorpi {

// The signed protocol shared by the app and the web service.
//
// A request address ends with "/" and the digest of everything before it; a
// reply is the envelope {"value":V,"hash":"H"} written without blanks, where
// H is the digest of the exact text V. Both digests are SHA-1 of the salt
// followed by the text, in lower-case hex.

// SHA-1 of `salt` followed by `text`, 40 lower-case hex digits.
std::string saltedDigest(std::string_view salt, std::string_view text);

// `address` + "/" + its digest: the form every request is sent in.
std::string signAddress(std::string_view salt, const std::string& address);

// The reply envelope for `value`.
std::string buildSignedReply(std::string_view salt, const engine::Table& value);

// The text V of an envelope: the body without its 9-character head and its
// 51-character tail (middle, digest, end). Nothing when the body is shorter
// than the fixed pieces or they are not where the envelope puts them.
std::optional<std::string_view> signedReplyValueText(std::string_view body);

// True when `body` is an envelope whose digest is that of its value text,
// exactly (an upper-case digest fails), and whose decoded "value" is what
// that text decodes to.
bool checkSignedReply(std::string_view salt, std::string_view body);
// The same check for a body the caller has already decoded into `decoded`.
bool checkSignedReply(std::string_view salt, std::string_view body, const engine::Table& decoded);

// A signed request's address or path as logs show it: the signature, its
// last segment, replaced by "...", since one logged digest is enough to try
// salts against.
std::string signedAddressForLog(std::string_view address);

// The largest count or amount of points either side reads: a numeral text
// has at most 15 digits, and numbers take the same bound.
inline constexpr long long kMaxWholeAmount = 999'999'999'999'999;

// The id every unregistered user shares: no one's id, so never the sender of
// a referral nor accepted by the service.
inline constexpr std::string_view kPlaceholderUserId = "zorpiid0";

// Ids and referral codes that may go into an address or a file name:
// 1 to 64 letters, digits, "_" or "-".
bool isSafeId(std::string_view id);

}  // namespace zorpi
