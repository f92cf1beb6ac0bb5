#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorpi {

// Everything the binary takes on its command line.
struct LaunchOptions {
  bool headless = false;
  std::string dataDir, tempDir, resourceDir;
  std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE
  double seconds = -1;                                        // run this long, then exit (app clock)
  long frames = -1;                                           // or this many frames
  std::string scriptFile;
  std::vector<std::pair<double, std::string>> screenshots;  // MS:FILE
  std::string dumpStateFile;
  int64_t clockStart = -1;  // virtual wall clock start, epoch seconds
  double clockPhaseMs = 0;  // and its sub-second phase
  std::string launchUrl;    // a link handed to the app at launch
  bool help = false;
  bool verbose = false;  // the development log too
};

// Parses argv; false with a message on a bad option.
bool parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
std::string usageText();
// XDG defaults: documents under the data home, temporary files in a private
// folder under the cache home.
void applyDefaultDirectories(LaunchOptions& o);

}  // namespace zorpi
