#pragma once
#include <string>

namespace zorpi {

// Old systems lack the app's own fonts in some places: there a scene's font
// becomes "Helvetica". A system is old when the app does not run in the
// simulator, the operating system's major version is below 4 and its version
// text does not begin with "3.2". A version text without a leading number
// counts as modern.
[[nodiscard]] bool isOldSystem(const std::string& osVersion, bool simulator);

// The font a scene uses for its texts: `modern` on current systems,
// "Helvetica" on old ones.
[[nodiscard]] std::string sceneFont(const std::string& modern, const std::string& osVersion, bool simulator);

}  // namespace zorpi
