/*
 * Wraps OpenSSL's digests, base64 and random bytes in functions that take string views and return
 * strings. A failed digest gives an empty string, while decoding and random bytes return nothing
 * on failure, since an empty result is valid there. Random tokens are built from randomBytes() by
 * mapping bytes to characters.
 */
#include "engine/data/crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <random>

namespace engine {
namespace {

std::string toHex(const unsigned char* bytes, std::size_t n) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out(n * 2, '0');
  for (std::size_t i = 0; i < n; ++i) {
    // The high half of the byte comes first: 0xaf gives "af", and 0x05 keeps its zero as "05".
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 0x0f];
  }
  return out;
}

}  // namespace

std::string sha1Hex(std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), md, &len, EVP_sha1(), nullptr) != 1) return {};
  return toHex(md, len);
}

std::string hmacSha256Hex(std::string_view key, std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // An empty key still needs a valid pointer.
  static const unsigned char none = 0;
  const void* k = key.empty() ? static_cast<const void*>(&none) : key.data();
  if (!HMAC(EVP_sha256(), k, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), md, &len))
    return {};
  return toHex(md, len);
}

std::string base64Encode(std::string_view data) {
  // Every 3 bytes, or part of 3, become 4 characters, and EVP_EncodeBlock also writes a closing
  // NUL. For 4 bytes that is 8 + 1 = 9; it returns 8, and the resize below drops the NUL.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return std::string();
  // EVP_DecodeBlock skips surrounding blanks and accepts '=' in the middle;
  // insist on the plain form.
  std::size_t pad = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (alnum || c == '+' || c == '/') {
      // Nothing may follow padding: "ab=c" passes the '=' as one of the last two characters but
      // fails here at the 'c'.
      if (pad) return std::nullopt;
    } else if (c == '=' && i + 2 >= text.size()) {
      ++pad;
    } else {
      return std::nullopt;
    }
  }
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) < pad) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "TQ==" gives 3 bytes, of which 2 are padding,
  // leaving "M".
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  // Goes through all the bytes even after a difference, where memcmp could stop early and show by
  // its timing how much matched.
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> randomBytes(std::size_t count) {
  std::string out(count, '\0');
  if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
    return std::nullopt;
  return out;
}

std::string randomToken(std::size_t length, std::string_view alphabet) {
  std::string out;
  // One byte picks one character, so an alphabet of more than 256 could not be covered.
  if (alphabet.empty() || alphabet.size() > 256) return out;
  out.reserve(length);
  // Bytes at or above `limit` would favour the first characters; skip them.
  const unsigned limit = 256 - 256 % static_cast<unsigned>(alphabet.size());
  while (out.size() < length) {
    // Asks for twice the length to make up for skipped bytes; if too many are skipped, the loop
    // draws again.
    auto bytes = randomBytes(length * 2);
    std::string fallback;
    if (!bytes) {
      std::random_device rd;
      fallback.resize(length * 2);
      for (char& c : fallback) c = static_cast<char>(rd() & 0xff);
      bytes = std::move(fallback);
    }
    for (unsigned char b : *bytes) {
      if (b >= limit) continue;
      out.push_back(alphabet[b % alphabet.size()]);
      if (out.size() == length) break;
    }
  }
  return out;
}

}  // namespace engine
