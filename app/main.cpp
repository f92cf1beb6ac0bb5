/*
 * Turns the command line into a run of the app shell: bad options end with status 2 and the usage
 * on stderr, --help ends with 0, and otherwise the shell's own status is returned.
 */
#include <cstdio>
#include <string>

#include "app/app_shell.hpp"
#include "app/help_text.hpp"
#include "state/launch_options.hpp"

int main(int argc, char** argv) {
  zorpi::LaunchOptions opts;
  std::string error;
  if (!zorpi::parseLaunchOptions(argc, argv, opts, error)) {
    std::fprintf(stderr, "zorpicuentos: %s\n\n%s", error.c_str(), zorpi::usageText().c_str());
    return 2;
  }
  if (opts.help) {
    std::fputs(zorpi::helpText().c_str(), stdout);
    return 0;
  }
  zorpi::AppShell shell(opts);
  int status = 0;
  if (!shell.start(error, status)) {
    std::fprintf(stderr, "zorpicuentos: %s\n", error.c_str());
    return status;
  }
  return shell.run();
}
