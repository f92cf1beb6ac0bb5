#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The app's tables. Members keep the order in which they were set, so a table
// encodes to the same text every time.
using Table = nlohmann::ordered_json;

// Compact JSON text. An empty map gives "{}", an empty list "[]". Text that
// is not valid UTF-8 is encoded with replacement characters instead of
// failing.
std::string encodeJson(const Table& table);

// Lists and maps nest at most this deep in text the app reads: far above any
// real table, and low enough that copying, encoding and freeing a table
// (all recursive) stay well within the stack.
inline constexpr int kMaxJsonDepth = 1000;

// Decodes JSON text; nothing when it is not JSON, holds a NUL byte anywhere
// (JSON never does) or nests deeper than kMaxJsonDepth. A leading UTF-8 byte
// order mark is skipped. Never throws.
std::optional<Table> decodeJson(std::string_view text);

// True when lists and maps outside strings open more than `limit` deep at
// some point of `text` (exact for JSON; a rough bound for anything else).
bool nestsDeeperThan(std::string_view text, int limit = kMaxJsonDepth);

// A value read where a map is expected: a map as it is, an empty list as an
// empty map (encoders that cannot tell the two apart write "[]"); nothing for
// anything else.
std::optional<Table> asMap(const Table& value);

// decodeJson followed by asMap.
std::optional<Table> decodeJsonMap(std::string_view text);

// The JSON in a file; nothing when it cannot be read ("cannot read PATH") or
// is not JSON ("PATH is not valid JSON"), with the reason in `error`.
std::optional<Table> readJsonFile(const std::string& path, std::string& error);

}  // namespace engine
