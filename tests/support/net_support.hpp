/*
 * Small file helpers and a blocking HTTP GET for the network tests; fetch drives its own client
 * until the answer arrives.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/net/http_client.hpp"
#include "tests/support/temp_dir.hpp"

namespace nettest {

inline void writeFile(const std::filesystem::path& p, const std::string& data) {
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the data is flushed before the
  // function returns.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << data;
}

// A missing file reads as an empty string.
inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One GET, waited for.
inline engine::HttpResponse fetch(const std::string& url, const engine::HttpHeaders& headers = {}) {
  engine::HttpClient client;
  engine::HttpResponse out;
  bool done = false;
  engine::HttpRequest request;
  request.url = url;
  request.headers = headers;
  request.timeoutMs = 10000;
  // The callback writes to locals by reference, which holds because the loop below doesn't end
  // before it has run.
  client.send(request, [&](const engine::HttpResponse& r) {
    out = r;
    done = true;
  });
  while (!done) client.pump(50);
  return out;
}

}  // namespace nettest
