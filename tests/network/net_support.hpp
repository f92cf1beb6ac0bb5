/*
 * Gives network tests a directory of their own, whole-file reading and writing, and a GET that
 * blocks until its answer arrives. A test keeps its ScratchDir alive as long as it uses paths
 * built from it, since the destructor deletes the tree.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/net/http_client.hpp"

namespace nettest {

// A fresh directory under the build tree for one test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    auto base = std::filesystem::path(ZC_BUILD_DIR) / "test-scratch";
    std::filesystem::create_directories(base);
    std::string pattern = (base / "net-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkdtemp replaces the X's in place, hence the writable, NUL-terminated copy. On failure path_
    // stays empty and the destructor removes nothing.
    if (::mkdtemp(buf.data())) path_ = buf.data();
  }
  ~ScratchDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the same directory twice.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& p, const std::string& data) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << data;
}

inline std::string readFile(const std::filesystem::path& p) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One GET, waited for.
inline engine::HttpResponse fetch(const std::string& url) {
  engine::HttpClient client;
  engine::HttpResponse out;
  bool done = false;
  engine::HttpRequest request;
  request.url = url;
  request.timeoutMs = 10000;
  client.send(request, [&](const engine::HttpResponse& r) {
    out = r;
    done = true;
  });
  while (!done) client.pump(50);
  return out;
}

}  // namespace nettest
