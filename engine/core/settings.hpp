#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

// Named settings held in one place: defaults set by the app, overridden from
// the command line (--set NAME=VALUE).
class Settings {
 public:
  void setDefault(const std::string& key, const std::string& value) { defaults_[key] = value; }
  void set(const std::string& key, const std::string& value) { overrides_[key] = value; }
  std::string get(const std::string& key, const std::string& fallback = "") const;
  std::optional<std::string> find(const std::string& key) const;
  int getInt(const std::string& key, int fallback) const;
  double getDouble(const std::string& key, double fallback) const;
  bool isOverridden(const std::string& key) const { return overrides_.count(key) > 0; }
  const std::map<std::string, std::string>& overrides() const { return overrides_; }

 private:
  std::map<std::string, std::string> defaults_, overrides_;
};

}  // namespace engine
