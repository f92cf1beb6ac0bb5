#pragma once
#include <string>

namespace zorpi {

class MenuVisit;

// The hub's two views and how the child zooms in and out of them. The
// toggles act on the phase "ended" only and report the touch handled.
bool toggleRouletteFocus(MenuVisit& visit, const std::string& phase);
bool toggleBookFocus(MenuVisit& visit, const std::string& phase);

// The back button's action (phases "ended", "release" and "up"): leaves the
// view in focus, or closes the settings. Does nothing while the Spring is
// started, so that the child cannot leave a paid spin.
bool goBack(MenuVisit& visit, const std::string& phase);
// The settings panel closes: the hub comes back, and after a language change
// the menu is built afresh through the loading scene.
void closeSettingsPanel(MenuVisit& visit);

// Where the Spring's group stands at rest after a toggle, and the Book's
// rest corner (its centre for scale 0.2).
struct ViewPose {
  double x = 0, y = 0, scale = 1;
};
ViewPose springRestPose(const MenuVisit& visit);
ViewPose bookRestPose(const MenuVisit& visit);

// The Spring's group takes touches (a touch on it toggles the Spring), or not.
void setSpringGroupTouch(MenuVisit& visit, bool on);

// The scene change of the menu itself to "loading" without a story: the
// loading scene clears thisIsASettingsChange and comes straight back to a
// menu built afresh.
void rebuildThroughLoading(MenuVisit& visit);

inline constexpr double kViewTweenMs = 500;
inline constexpr double kViewSwapDelayMs = 600;
inline constexpr double kBookArrowsFadeMs = 2000;

}  // namespace zorpi
