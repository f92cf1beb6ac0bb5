/*
 * Reads the manifest line by line into entries, expanding a numbered range in a name into one
 * entry per number. A malformed line ends the reading with `error` set and the earlier entries
 * still in the list, so callers must check the error first.
 */
#include "tools/assetgen/manifest.hpp"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace assetgen {

bool Entry::hasArg(const std::string& a) const { return std::find(args.begin(), args.end(), a) != args.end(); }

Manifest readManifest(const std::string& path) {
  Manifest m;
  std::ifstream in(path);
  if (!in) {
    m.error = "cannot read " + path;
    return m;
  }
  static const std::regex range(R"(\{(\d+)\.\.(\d+)\})");
  std::string line;
  for (int no = 1; std::getline(in, line); ++no) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    Entry e;
    std::string size;
    // Blank and comment-only lines end here, yet still advance `no`, so error positions match the
    // file.
    if (!(words >> e.name)) continue;
    if (!(words >> size >> e.recipe)) {
      m.error = path + ":" + std::to_string(no) + ": expected name, size and recipe";
      return m;
    }
    for (std::string a; words >> a;) e.args.push_back(a);
    e.line = no;
    if (size != "-") {
      auto x = size.find('x');
      try {
        e.width = std::stoi(size.substr(0, x));
        // Without an x, npos + 1 wraps to 0 and the whole string parses as the height too; the
        // npos test below then rejects it.
        e.height = std::stoi(size.substr(x + 1));
      } catch (...) {
        x = std::string::npos;
      }
      if (x == std::string::npos || e.width <= 0 || e.height <= 0) {
        m.error = path + ":" + std::to_string(no) + ": bad size '" + size + "'";
        return m;
      }
    }
    std::smatch r;
    if (std::regex_search(e.name, r, range)) {
      int from = std::stoi(r[1]), to = std::stoi(r[2]);
      size_t digits = r[1].length();
      std::string prefix = r.prefix(), suffix = r.suffix();
      for (int i = from; i <= to; ++i) {
        Entry one = e;
        std::string num = std::to_string(i);
        // Pads to the width of the first number: in {0001..0024}, 7 becomes 0007.
        if (num.size() < digits) num.insert(0, digits - num.size(), '0');
        one.name = prefix + num + suffix;
        one.index = i;
        m.entries.push_back(one);
      }
    } else {
      m.entries.push_back(e);
    }
  }
  return m;
}

}  // namespace assetgen
