/*
 * Looks a name up among the overrides, then among the defaults, and turns the text into a number
 * on request.
 */
#include "engine/core/settings.hpp"

#include <cstdlib>

namespace engine {

std::optional<std::string> Settings::find(const std::string& key) const {
  // An override with empty text still hides the default: get() then returns "" and getInt() its
  // fallback.
  if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return std::nullopt;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
  return find(key).value_or(fallback);
}

int Settings::getInt(const std::string& key, int fallback) const {
  auto v = find(key);
  if (!v || v->empty()) return fallback;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  // The whole text must be a number: "12" gives 12, while "12px" stops at the 'p' and gives the
  // fallback.
  return (end && *end == '\0') ? static_cast<int>(n) : fallback;
}

double Settings::getDouble(const std::string& key, double fallback) const {
  auto v = find(key);
  if (!v || v->empty()) return fallback;
  char* end = nullptr;
  double d = std::strtod(v->c_str(), &end);
  return (end && *end == '\0') ? d : fallback;
}

}  // namespace engine
