#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Digests in lower-case hexadecimal.
std::string sha1Hex(std::string_view data);
std::string hmacSha256Hex(std::string_view key, std::string_view data);

std::string base64Encode(std::string_view data);
// Standard alphabet with padding; nothing when the text is not base64.
std::optional<std::string> base64Decode(std::string_view text);

// Compares in time that depends only on the lengths, for checking digests.
bool constantTimeEquals(std::string_view a, std::string_view b);

// Bytes from the system's secure generator; nothing if it fails.
std::optional<std::string> randomBytes(std::size_t count);
// `length` characters drawn uniformly from `alphabet` (letters and digits
// unless given).
std::string randomToken(std::size_t length,
                        std::string_view alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

}  // namespace engine
