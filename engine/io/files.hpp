#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base_dir.hpp"
#include "engine/io/io_result.hpp"

namespace engine {

// The app's three directories and the file operations on names inside them.
// A name is relative to its base directory ("img0015/07.jpg"); a name that is
// absolute or walks out with ".." resolves to nothing and every operation on
// it fails, so names that arrive from outside cannot reach other files.
class Files {
 public:
  Files(std::filesystem::path documents, std::filesystem::path temporary, std::filesystem::path resource);

  // Creates the documents and temporary directories when missing.
  IoResult createBaseDirectories() const;

  const std::filesystem::path& dir(BaseDir base) const;
  // Full path of `name` in `base`; empty when the name would leave it.
  std::filesystem::path pathFor(std::string_view name, BaseDir base = BaseDir::Documents) const;

  bool exists(std::string_view name, BaseDir base = BaseDir::Documents) const;
  bool isFile(std::string_view name, BaseDir base = BaseDir::Documents) const;
  bool isDirectory(std::string_view name, BaseDir base = BaseDir::Documents) const;
  std::optional<std::uint64_t> size(std::string_view name, BaseDir base = BaseDir::Documents) const;
  std::optional<std::string> read(std::string_view name, BaseDir base = BaseDir::Documents) const;
  // Replaces the file atomically (temporary file, fsync, rename).
  IoResult write(std::string_view name, std::string_view data, BaseDir base = BaseDir::Documents) const;
  // Moves a file (or directory) between names and directories, replacing a
  // file at the destination.
  IoResult move(std::string_view from, BaseDir fromBase, std::string_view to, BaseDir toBase) const;
  // Removes a file or an empty directory.
  IoResult remove(std::string_view name, BaseDir base = BaseDir::Documents) const;
  // Removes a file or a directory with everything in it.
  IoResult removeTree(std::string_view name, BaseDir base = BaseDir::Documents) const;
  // Entry names of a directory, sorted; nothing when it is not a directory.
  std::optional<std::vector<std::string>> list(std::string_view name, BaseDir base = BaseDir::Documents) const;
  // Creates a directory and its parents; an existing one is fine.
  IoResult createDirectory(std::string_view name, BaseDir base = BaseDir::Documents) const;

  // Device backup does not exist on the desktop: the mark is only recorded.
  void excludeFromBackup(const std::filesystem::path& fullPath);
  bool isExcludedFromBackup(const std::filesystem::path& fullPath) const;
  const std::set<std::string>& excludedFromBackup() const { return excluded_; }

 private:
  std::filesystem::path documents_, temporary_, resource_;
  std::set<std::string> excluded_;
};

// Lexically checks that `name` stays inside its base directory and gives it
// in normal form ("a/./b" → "a/b"); nothing when it is absolute or climbs out.
std::optional<std::filesystem::path> containedRelativePath(std::string_view name);

}  // namespace engine
