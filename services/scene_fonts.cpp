/*
 * Picks a scene's font from the leading major number of the system's version text.
 */
#include "services/scene_fonts.hpp"

#include <cctype>

namespace zorpi {

bool isOldSystem(const std::string& osVersion, bool simulator) {
  if (simulator) return false;
  if (osVersion.empty() || !std::isdigit(static_cast<unsigned char>(osVersion.front()))) return false;
  if (osVersion.rfind("3.2", 0) == 0) return false;
  long major = 0;
  for (char c : osVersion) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    major = major * 10 + (c - '0');
    // "10.1" gives 1, then 10, and leaves here as modern; "3.1" stops at the dot with 3 and counts
    // as old.
    if (major >= 4) return false;  // also keeps long digit runs from overflowing
  }
  return major < 4;
}

std::string sceneFont(const std::string& modern, const std::string& osVersion, bool simulator) {
  return isOldSystem(osVersion, simulator) ? "Helvetica" : modern;
}

}  // namespace zorpi
