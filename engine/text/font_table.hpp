#pragma once
// The app's font names and the files behind them.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Resolves a font name of the app ("McLaren", "Aclonica", "aclonica",
// "Bubblegum Sans", "Bubblegum+Sans+Regular", "Helvetica", or empty for the
// system default) to a font file. The app's own fonts live in the resource
// directory's "fonts" folder; when one is missing a system font stands in and
// one log line says so.
class FontTable {
 public:
  explicit FontTable(std::string resourceDir);

  std::string fileFor(const std::string& name);
  // The canonical family of a name ("aclonica" -> "Aclonica"); unknown names map to "".
  static std::string familyOf(const std::string& name);
  // System fonts tried, in order, when a family's own file is missing.
  static const std::vector<std::string>& fallbackFiles(const std::string& family);

 private:
  std::string resourceDir_;
  std::map<std::string, std::string> resolved_;
  std::set<std::string> warned_;
  std::mutex lock_;
};

}  // namespace engine
