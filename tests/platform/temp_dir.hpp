/*
 * Ties a uniquely named directory to an object's scope: mkdtemp makes it in the constructor and
 * the destructor deletes the tree.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
 public:
  explicit TempDir(const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
    // mkdtemp writes the final name over the six X's, so it needs a writable, null-terminated
    // copy.
    std::string pattern = (under / "zc-platform-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) path_ = buf.data();
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};
