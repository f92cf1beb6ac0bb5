#include "engine/text/font_table.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/io/log.hpp"

namespace engine {

namespace {

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

struct Family {
  const char* name;
  const char* file;  // in the resource directory's fonts folder; empty for system-only families
  std::vector<const char*> aliases;
};

const std::vector<Family>& families() {
  static const std::vector<Family> table{
      {"McLaren", "McLaren-Regular.woff", {"mclaren"}},
      {"Aclonica", "Aclonica-Regular.woff", {"aclonica"}},
      {"Bubblegum Sans", "BubblegumSans-Regular.woff", {"bubblegum sans", "bubblegum+sans+regular", "bubblegumsans"}},
      {"Helvetica", "", {"helvetica"}},
  };
  return table;
}

bool exists(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

FontTable::FontTable(std::string resourceDir) : resourceDir_(std::move(resourceDir)) {}

std::string FontTable::familyOf(const std::string& name) {
  std::string n = lowered(name);
  for (const auto& f : families())
    for (const char* a : f.aliases)
      if (n == a) return f.name;
  return "";
}

const std::vector<std::string>& FontTable::fallbackFiles(const std::string& family) {
  // Playful families fall back to Comic Neue, the plain ones to DejaVu Sans.
  static const std::vector<std::string> playful{"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
                                                "/usr/share/fonts/truetype/comic-neue/ComicNeue-Regular.ttf",
                                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  static const std::vector<std::string> plain{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                              "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"};
  return family.empty() || family == "Helvetica" ? plain : playful;
}

std::string FontTable::fileFor(const std::string& name) {
  std::lock_guard<std::mutex> g(lock_);
  if (auto it = resolved_.find(name); it != resolved_.end()) return it->second;
  std::string family = familyOf(name);
  std::string file;
  for (const auto& f : families())
    if (family == f.name && *f.file) {
      std::string own = resourceDir_ + "/fonts/" + f.file;
      if (exists(own)) file = own;
    }
  bool ownMissing = file.empty() && !family.empty() && family != "Helvetica";
  if (file.empty())
    for (const auto& candidate : fallbackFiles(family))
      if (exists(candidate)) {
        file = candidate;
        break;
      }
  static const std::set<std::string> systemNames{"", "system", "systemfont", "native.systemfont"};
  bool unknown = family.empty() && !systemNames.count(lowered(name));
  if ((ownMissing || unknown) && warned_.insert(name).second)
    logLine("font \"" + name + "\" not found; using " + (file.empty() ? std::string("nothing") : file));
  resolved_[name] = file;
  return file;
}

}  // namespace engine
