#pragma once
// Folders for the files tests write, by default under the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/file_ops.hpp"

namespace testsupport {

// A fresh, uniquely named folder for one test, removed with everything in it
// when the test ends. By default it lies under the build tree.
class TempDir {
 public:
  TempDir() : TempDir(std::filesystem::path(ZC_BUILD_DIR) / "test-tmp") {}
  explicit TempDir(const std::filesystem::path& under) {
    std::error_code ec;
    std::filesystem::create_directories(under, ec);
    path_ = engine::makeUniqueDirectory(under / "zc-");
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The folder, or `sub` inside it, as a string for command lines.
  std::string str(const std::string& sub = "") const { return sub.empty() ? path_.string() : (path_ / sub).string(); }
  // Writes `text` to `name` inside the folder and returns the file's path.
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
    return (path_ / name).string();
  }

 private:
  std::filesystem::path path_;
};

// A named folder under the build tree's test scratch (`area`/`name`), emptied
// first; it stays after the test so that what it holds can be looked at.
inline std::filesystem::path scratchDir(const std::string& area, const std::string& name) {
  auto dir = std::filesystem::path(ZC_BUILD_DIR) / "test-scratch" / area / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// "Suite.Test" of the running test, fit for a folder name; `fallback` outside a test.
inline std::string currentTestName(const std::string& fallback) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : fallback;
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

// The scratch folder of the running test in `area`.
inline std::filesystem::path testScratchDir(const std::string& area) { return scratchDir(area, currentTestName(area)); }

}  // namespace testsupport
