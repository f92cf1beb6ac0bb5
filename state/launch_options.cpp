/*
 * Turns the command line into a LaunchOptions record in one pass from left to right, stopping at
 * the first bad argument with a message in error. Numeric values must convert as a whole, while
 * paths are stored as given, without a look at the disk. applyDefaultDirectories is a separate
 * step for after parsing, since it fills only the directories still empty. The help text is kept
 * by hand, so a new option has to be added both there and in the parser's chain of comparisons.
 */
#include "state/launch_options.hpp"

#include <cstdlib>

namespace zorpi {

namespace {
// Accepts s only if strtod consumed all of it: "12x" stops at the x and fails, "1e3" gives 1000.
// The empty string needs its own test, because there end already points at the terminator. out is
// written even when the result is false.
bool number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}

// An XDG variable that is set but empty counts as unset. Without a usable HOME the path becomes
// relative to the working directory, such as "./.cache".
std::string homeDir(const char* xdgVar, const char* fallbackUnderHome) {
  if (const char* v = std::getenv(xdgVar); v && *v) return v;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/" + fallbackUnderHome;
}
}  // namespace

std::string usageText() {
  return R"(usage: zorpicuentos [options]

  --headless             run without a display, on the virtual clock
  --data-dir DIR         documents directory (default: $XDG_DATA_HOME/zorpicuentos)
  --temp-dir DIR         temporary directory (default: $XDG_CACHE_HOME/zorpicuentos/tmp)
  --resource-dir DIR     pictures, sounds and fonts (default: the build's resources)
  --set NAME=VALUE       override a setting (server addresses, locale, platform...)
  --seconds S            run for S seconds of app time, then exit
  --frames N             run N frames, then exit
  --script FILE          timed touches, keys and answers (see below)
  --screenshot MS:FILE   write the frame drawn at app time MS as PNG (repeatable)
  --dump-state FILE      write a JSON snapshot of the app at exit
  --clock-start SECONDS  virtual wall clock at launch, epoch seconds
  --clock-phase MS       sub-second phase of the virtual wall clock
  --url LINK             a link of the app's scheme handed over at launch
  --verbose              the development log too: every request, the memory log
  --help                 this text

Script lines (times in app ms; # starts a comment):
  MS touch began|moved|ended|cancelled X Y [ID]
  MS tap X Y
  MS swipe X1 Y1 X2 Y2 [DURATION]
  MS key back|menu|volumeUp|volumeDown|NAME [down|up]
  MS alert N            press button N (from 1) of the open alert
  MS pick FILE          choose FILE in the open photo picker
  MS open LINK          the running app is opened with a link
  MS scene NAME [JSON]  go to scene NAME with JSON parameters; before the start
                        gate opens, the gate goes there instead of the main menu

By default the terminal shows warnings, errors and a line per scene change.

Exit status: 0 on a normal end, 2 on bad options, 3 when the resource
directory is missing, 1 when the display cannot start.
)";
}

bool parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& o, std::string& error) {
  // Takes the next argument as the value and moves the loop's own index, so the loop does not read
  // it again as an option. Whatever comes next is taken, even a word that starts with dashes.
  auto value = [&](int& i, std::string& out) {
    if (i + 1 >= argc) {
      error = std::string(argv[i]) + " needs a value";
      return false;
    }
    out = argv[++i];
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i], v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Only a flag: parsing goes on, so a bad option after --help still makes the call fail.
      o.help = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--data-dir") {
      if (!value(i, o.dataDir)) return false;
    } else if (a == "--temp-dir") {
      if (!value(i, o.tempDir)) return false;
    } else if (a == "--resource-dir") {
      if (!value(i, o.resourceDir)) return false;
    } else if (a == "--set") {
      if (!value(i, v)) return false;
      // Splits at the first '=', so "a=b=c" sets a to "b=c". "a=" is accepted with an empty value;
      // "=b" has no name and is refused.
      auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs NAME=VALUE, got '" + v + "'";
        return false;
      }
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--seconds") {
      if (!value(i, v)) return false;
      // Converts straight into the record, so a refused value may stay there after a false return.
      // Negatives are refused, which keeps the default of -1 distinct from any given time; 0 is
      // allowed.
      if (!number(v, o.seconds) || o.seconds < 0) {
        error = "--seconds needs a number, got '" + v + "'";
        return false;
      }
    } else if (a == "--frames") {
      if (!value(i, v)) return false;
      double n;
      if (!number(v, n) || n < 0) {
        error = "--frames needs a count, got '" + v + "'";
        return false;
      }
      // The fraction is dropped: "2.9" gives 2 frames.
      o.frames = static_cast<long>(n);
    } else if (a == "--script") {
      if (!value(i, o.scriptFile)) return false;
    } else if (a == "--screenshot") {
      if (!value(i, v)) return false;
      auto colon = v.find(':');
      double ms;
      // The test for a missing colon has to come first, since the other two use its position.
      // "1500:a.png" gives 1500 and a.png, "1500:" fails for want of a file name, and further
      // colons stay in the name.
      if (colon == std::string::npos || !number(v.substr(0, colon), ms) || colon + 1 >= v.size()) {
        error = "--screenshot needs MS:FILE, got '" + v + "'";
        return false;
      }
      o.screenshots.emplace_back(ms, v.substr(colon + 1));
    } else if (a == "--dump-state") {
      if (!value(i, o.dumpStateFile)) return false;
    } else if (a == "--clock-start") {
      if (!value(i, v)) return false;
      double s;
      if (!number(v, s) || s < 0) {
        error = "--clock-start needs epoch seconds, got '" + v + "'";
        return false;
      }
      o.clockStart = static_cast<int64_t>(s);
    } else if (a == "--clock-phase") {
      if (!value(i, v)) return false;
      // The upper bound is open: 999.5 passes and 1000 fails, being a whole second.
      if (!number(v, o.clockPhaseMs) || o.clockPhaseMs < 0 || o.clockPhaseMs >= 1000) {
        error = "--clock-phase needs milliseconds from 0 to 999, got '" + v + "'";
        return false;
      }
    } else if (a == "--url") {
      if (!value(i, o.launchUrl)) return false;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

void applyDefaultDirectories(LaunchOptions& o) {
  if (o.dataDir.empty()) o.dataDir = homeDir("XDG_DATA_HOME", ".local/share") + "/zorpicuentos";
  if (o.tempDir.empty()) o.tempDir = homeDir("XDG_CACHE_HOME", ".cache") + "/zorpicuentos/tmp";
}

}  // namespace zorpi
