#pragma once
#include <string>
#include <string_view>

namespace engine {

// The URL as it may appear in a log: the query (which may carry a signed
// access secret) and the fragment are cut off, leaving "?..." as a trace.
std::string urlForLog(std::string_view url);

}  // namespace engine
