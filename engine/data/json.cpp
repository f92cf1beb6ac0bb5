#include "engine/data/json.hpp"

#include "engine/io/file_ops.hpp"

namespace engine {

std::string encodeJson(const Table& table) {
  return table.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<Table> decodeJson(std::string_view text) {
  try {
    Table t = Table::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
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
  if (!table) error = path + " is not valid JSON";
  return table;
}

}  // namespace engine
