#pragma once
// What the fuzz targets share: a failed expectation stops the run with a
// message, so that libFuzzer keeps the input that caused it; and a scratch
// folder of the process's own.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#define FUZZ_EXPECT(cond)                                                      \
  do {                                                                         \
    if (!(cond)) {                                                             \
      std::fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                            \
    }                                                                          \
  } while (0)

// A folder under the system's temporary directory named after the target and
// the process, made empty at creation and removed at exit.
struct FuzzScratch {
  explicit FuzzScratch(const std::string& name)
      : root(std::filesystem::temp_directory_path() / ("zc-fuzz-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  ~FuzzScratch() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root;
};
