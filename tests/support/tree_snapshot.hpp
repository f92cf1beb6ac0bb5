#pragma once
// The whole of a folder as a map, so that a test can compare trees before and
// after byte for byte.
#include <filesystem>
#include <map>
#include <string>

#include "engine/io/file_ops.hpp"

namespace testsupport {

// Every file, folder ("name/") and link ("-> target") under `dir`, with the
// content of the files.
inline std::map<std::string, std::string> treeSnapshot(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> tree;
  if (!fs::exists(dir)) return tree;
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    std::string rel = e.path().lexically_relative(dir).string();
    if (e.is_symlink())
      tree[rel] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      tree[rel + "/"] = "";
    else
      tree[rel] = engine::readWholeFile(e.path()).value_or("?");
  }
  return tree;
}

}  // namespace testsupport
