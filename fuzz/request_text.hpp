#pragma once
// A fuzz input read as one request of a server's handler: the first line is
// the target (path and query), every further line a header "Name: value".
#include <string>
#include <string_view>

#include "services/servers/http_host.hpp"

inline zorpi::servers::HttpExchange exchangeOf(std::string_view text) {
  zorpi::servers::HttpExchange ex;
  ex.method = "GET";
  auto lineEnd = text.find('\n');
  std::string_view target = text.substr(0, lineEnd);
  auto q = target.find('?');
  ex.path = std::string(target.substr(0, q));
  if (q != std::string_view::npos) ex.query = std::string(target.substr(q + 1));
  while (lineEnd != std::string_view::npos) {
    text.remove_prefix(lineEnd + 1);
    lineEnd = text.find('\n');
    std::string_view line = text.substr(0, lineEnd);
    auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    ex.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return ex;
}
