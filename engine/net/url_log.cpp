/*
 * Cuts at whichever of "?" and "#" comes first, so "a#b?c" becomes "a" without a trace.
 */
#include "engine/net/url_log.hpp"

namespace engine {

std::string urlForLog(std::string_view url) {
  std::size_t cut = url.find_first_of("?#");
  if (cut == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, cut));
  if (url[cut] == '?') out += "?...";
  return out;
}

}  // namespace engine
