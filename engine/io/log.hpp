#pragma once
#include <string_view>

namespace engine {

// The terminal log, one line to stderr each.
//
// logLine: what a person running the app should see by default: warnings,
// errors and the few events that say where the app stands (a scene change,
// the connection coming or going).
// logDetail: the development detail (every request, the memory log, dumps of
// tables and of the display tree); shown only in a verbose run.
//
// Tests and benchmarks silence both.
void logLine(std::string_view line);
void logDetail(std::string_view line);
void setLogSilenced(bool silenced);
bool logSilenced();
void setLogVerbose(bool verbose);
bool logVerbose();

}  // namespace engine
