#pragma once
#include <string>
#include <vector>

namespace zorpi {

// One setting the binary reads (--set NAME=VALUE), for --help.
struct SettingHelp {
  std::string name;
  std::string defaultValue;  // as the app starts without --set; "(secret)" for a secret
  std::string meaning;
};

// Every setting the app reads, with its default, in the order --help shows
// them: the servers and links, the authoring mode, the device, the screen,
// the development switches.
std::vector<SettingHelp> settingsHelp();

// The whole --help text: the options and script format, every setting with
// its default, and the styles of the message gallery.
std::string helpText();

}  // namespace zorpi
