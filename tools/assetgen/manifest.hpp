#pragma once
// The list of every resource file the app names, one entry a line:
//
//   name  size  recipe  [argument ...]
//
// `size` is WIDTHxHEIGHT for pictures and "-" for sounds. A name may hold one
// numbered range, "profile_d{0001..0024}.png", which stands for 24 entries; the
// entry's `index` is then the number. The recipe "external" marks names that the
// code uses for files in the documents or temporary directory, which the
// generator does not write.
#include <string>
#include <vector>

namespace assetgen {

struct Entry {
  std::string name;
  int width = 0, height = 0;
  std::string recipe;
  std::vector<std::string> args;
  int index = 0;  // number from a range, else 0
  int line = 0;

  bool external() const { return recipe == "external"; }
  bool hasArg(const std::string& a) const;
  std::string arg(size_t i, const std::string& fallback = "") const { return i < args.size() ? args[i] : fallback; }
};

struct Manifest {
  std::vector<Entry> entries;
  std::string error;  // empty when the file was read whole
};

Manifest readManifest(const std::string& path);

}  // namespace assetgen
