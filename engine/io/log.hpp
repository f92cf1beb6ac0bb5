#pragma once
#include <string_view>

namespace engine {

// Development log: one line to stderr. Tests and benchmarks silence it.
void logLine(std::string_view line);
void setLogSilenced(bool silenced);
bool logSilenced();

}  // namespace engine
