/*
 * Turns tables into JSON text and back. Decoding checks the raw text for NUL bytes and depth
 * before the parser builds anything, and reports failure as an empty optional. The map and file
 * readers both go through decodeJson(), so they keep the same limits.
 */
#include "engine/data/json.hpp"

#include "engine/io/file_ops.hpp"

namespace engine {

std::string encodeJson(const Table& table) {
  return table.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool nestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string and brackets in strings are not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        // With a limit of 2, "[[]]" passes and "[[[" returns true at the third bracket.
        if (++depth > limit) return true;
        break;
      case ']':
      case '}': --depth; break;
      default: break;
    }
  }
  return false;
}

std::optional<Table> decodeJson(std::string_view text) {
  // The parser would stop at a NUL and take what came before it as the
  // whole text.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  // The parser itself copes with any depth, but what it builds would not.
  if (nestsDeeperThan(text)) return std::nullopt;
  try {
    Table t = Table::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions turned off, the parser marks bad text by a discarded value, which must not
    // reach the caller as a table.
    if (t.is_discarded()) return std::nullopt;
    return t;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<Table> asMap(const Table& value) {
  if (value.is_object()) return value;
  if (value.is_array() && value.empty()) return Table::object();
  return std::nullopt;
}

std::optional<Table> decodeJsonMap(std::string_view text) {
  auto t = decodeJson(text);
  if (!t) return std::nullopt;
  return asMap(*t);
}

std::optional<Table> readJsonFile(const std::string& path, std::string& error) {
  auto bytes = readWholeFile(path);
  if (!bytes) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  auto table = decodeJson(*bytes);
  // decodeJson() does not say why it failed, so the depth is checked again to choose the message.
  if (!table)
    error = path + (nestsDeeperThan(*bytes) ? " nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"
                                            : " is not valid JSON");
  return table;
}

}  // namespace engine
