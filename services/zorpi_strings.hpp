#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zorpi {

// The interface text table: key -> {"es": text, "en": text}. Loaded once at
// start and never changed.
class ZorpiStrings {
 public:
  using Json = nlohmann::ordered_json;

  // Checks the shape: an object whose every entry holds the texts "es" and
  // "en". False with a message otherwise.
  static std::optional<ZorpiStrings> fromJson(Json table, std::string& error);
  // Reads a JSON file of that shape.
  static std::optional<ZorpiStrings> load(const std::string& path, std::string& error);

  // The text of `key` in `lang` ("es" or "en"); nothing for an unknown key or
  // language.
  std::optional<std::string> text(const std::string& key, const std::string& lang) const;
  // The text with its placeholders filled by `values` (see fillPlaceholders).
  std::optional<std::string> format(const std::string& key, const std::string& lang,
                                    const std::vector<Json>& values = {}) const;
  bool has(const std::string& key) const { return table_.contains(key); }
  size_t size() const { return table_.size(); }
  const Json& table() const { return table_; }

 private:
  explicit ZorpiStrings(Json t) : table_(std::move(t)) {}
  Json table_;
};

// Every key the app looks up.
const std::vector<std::string>& zorpiStringKeys();

// The keys whose texts hold placeholders, with the number of values each takes.
const std::vector<std::pair<std::string, int>>& zorpiStringPlaceholders();

// Where the app's data tables lie inside the resource directory.
inline constexpr const char* kZorpiStringsFile = "data/zorpiStrings.json";
inline constexpr const char* kZorpiTipsFile = "data/zorpiTips.json";

}  // namespace zorpi
