/*
 * Moves the Spring and the Great Book between their small rest poses and their focus poses, and
 * keeps the buttons, arrows and music in step. Both toggles have the same shape: a view in focus
 * goes back to the hub, otherwise the other view is sent off first and this one's tween waits for
 * it. The focus flags change at once while the tweens run on, so code that tests them does not
 * wait for the animation. goBack picks the toggle or panel that a back action concerns, and
 * rebuildThroughLoading switches to the loading scene.
 */
#include "menu/focus_views.hpp"

#include "menu/menu_visit.hpp"
#include "menu/spring_view.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "ui/display_util.hpp"

namespace zorpi {

namespace {

// Null is skipped, so callers need not know which parts of the menu have been built.
void show(const engine::ObjectPtr& o, bool on) {
  if (o) o->isVisible = on;
}

// The view's group tweened to a pose; `delay` lets the other view leave first.
void tweenTo(MenuVisit& v, const engine::ObjectPtr& group, const ViewPose& pose, double delay = 0) {
  if (!group) return;
  engine::TweenParams p;
  p.time = kViewTweenMs;
  p.delay = delay;
  p.props = {{"x", pose.x}, {"y", pose.y}, {"xScale", pose.scale}, {"yScale", pose.scale}};
  v.tween(group, p);
}

// The order of the tests matters: the model is asked only once there is a Spring with cards.
bool springStarted(const MenuVisit& v) { return v.spring && v.spring->hasCards() && v.spring->model().motion.isActive; }

// The Spring leaves the screen's middle for its rest corner. After a
// finished spin its group takes touches again, so that it can be zoomed in.
void leaveSpring(MenuVisit& v) {
  tweenTo(v, v.springGroup, springRestPose(v));
  v.state.rouletteFocus = false;
  if (v.spring && v.spring->hasCards()) {
    SpringMotion& m = v.spring->model().motion;
    if (!m.isActive && m.isImpulsed) {
      setSpringGroupTouch(v, true);
      // Cleared so that the touch is restored once per spin; a spin still active skips this block
      // and keeps its flag.
      m.isImpulsed = false;
    }
  }
}

void hideBookArrows(MenuVisit& v) {
  if (!v.bookArrows) return;
  v.bookArrows->isVisible = false;
  // The alpha goes to 0 as well, so that the next fade in toggleBookFocus starts from nothing.
  v.bookArrows->alpha = 0;
}

// The Book goes back to its corner, its arrows and feather out of sight.
void leaveBook(MenuVisit& v) {
  tweenTo(v, v.bookGroup, bookRestPose(v));
  v.state.bookFocus = false;
  hideBookArrows(v);
  if (v.magicFeather) {
    v.magicFeather->isVisible = false;
    v.magicFeather->alpha = 0;
  }
}

// The hub again: its settings button and music.
void backToHub(MenuVisit& v) {
  show(v.backButton, false);
  show(v.emptyAvatarButton, false);
  show(v.settingsButton, true);
  v.playMusic(kHubMusic);
}

}  // namespace

ViewPose springRestPose(const MenuVisit& v) {
  // A screen wider than the content gives a negative x: with w = 960 and a screen width of 1100, x
  // is -70.
  return {(v.state.w - v.ctx.rt.area.screenWidth()) / 2, 0.1 * v.state.h, 0.2};
}

ViewPose bookRestPose(const MenuVisit& v) {
  auto& area = v.ctx.rt.area;
  double width = area.screenWidth(), height = area.screenHeight();
  // A rest size recorded on the group takes precedence; without one, the screen's size stands in.
  if (v.bookGroup) {
    width = v.bookGroup->propOr<double>("restWidth", width);
    height = v.bookGroup->propOr<double>("restHeight", height);
  }
  // At scale 0.2, a tenth of the full size is half the shrunken one: a centred group 1000 wide
  // shrinks to 200, and its middle lies 100 from the right edge, so it just touches it.
  return {area.screenRight() - 0.1 * width, area.screenBottom() - 0.1 * height, 0.2};
}

// The listener's id is kept on the group, with 0 or no property meaning none. Repeated calls
// therefore neither add a second listener nor remove one twice.
void setSpringGroupTouch(MenuVisit& v, bool on) {
  if (!v.springGroup) return;
  int* id = v.springGroup->prop<int>("touchListener");
  if (on && !(id && *id)) {
    v.springGroup->props["touchListener"] =
        v.scope().onTouch(v.springGroup, [&v](engine::TouchEvent& e) { return toggleRouletteFocus(v, e.phase); });
  } else if (!on && id && *id) {
    v.scope().removeObjectListener(v.springGroup, *id);
    v.springGroup->props["touchListener"] = 0;
  }
}

bool toggleRouletteFocus(MenuVisit& v, const std::string& phase) {
  // Other phases are reported as handled although nothing changes, so one tap toggles once, at its
  // end.
  if (phase != "ended") return true;
  if (v.springInFocus()) {
    leaveSpring(v);
    v.state.bookFocus = false;
    backToHub(v);
    // The Book was hidden when the Spring took the focus, so the hub has to show it again.
    show(v.bookGroup, true);
    return true;
  }
  // From the Book, the Book goes first and the Spring follows.
  double delay = 0;
  if (v.bookInFocus()) {
    leaveBook(v);
    delay = kViewSwapDelayMs;
  }
  tweenTo(v, v.springGroup, {0, 0, 1}, delay);
  v.state.rouletteFocus = true;
  show(v.backButton, true);
  if (v.backButton) v.backButton->toFront();
  show(v.emptyAvatarButton, false);
  show(v.settingsButton, false);
  show(v.bookGroup, false);
  v.playMusic(kSpringMusic);
  return true;
}

bool toggleBookFocus(MenuVisit& v, const std::string& phase) {
  if (phase != "ended") return true;
  if (v.bookInFocus()) {
    leaveBook(v);
    backToHub(v);
    show(v.springGroup, true);
    return true;
  }
  // From the Spring, the Spring goes first and the Book follows.
  double delay = 0;
  if (v.springInFocus()) {
    leaveSpring(v);
    delay = kViewSwapDelayMs;
  }
  tweenTo(v, v.bookGroup, {0.5 * v.state.w, 0.5 * v.state.h, 0.7}, delay);
  v.state.bookFocus = true;
  show(v.backButton, true);
  show(v.emptyAvatarButton, true);
  show(v.settingsButton, false);
  show(v.springGroup, false);
  // The arrows appear only when there are pages to turn, and their fade waits as long as the
  // Book's own tween.
  if (v.bookArrows && v.bookPageCount > 1) {
    v.bookArrows->isVisible = true;
    engine::TweenParams fade;
    fade.time = kBookArrowsFadeMs;
    fade.delay = delay;
    fade.props = {{"alpha", 1}};
    v.tween(v.bookArrows, fade);
  }
  v.playMusic(kBookMusic);
  return true;
}

bool goBack(MenuVisit& v, const std::string& phase) {
  // Three words for a release are accepted, but the toggles act on "ended" alone, so they are
  // given that word below.
  if (phase != "ended" && phase != "release" && phase != "up") return true;
  // No leaving during a paid spin.
  if (springStarted(v)) return true;
  if (v.bookInFocus())
    toggleBookFocus(v, "ended");
  else if (v.springInFocus())
    toggleRouletteFocus(v, "ended");
  else if (v.settingsOpen())
    closeSettingsPanel(v);
  // True even when nothing was open to leave, so the event counts as handled either way.
  return true;
}

void closeSettingsPanel(MenuVisit& v) {
  show(v.settingsPanel, false);
  show(v.settingsButton, true);
  show(v.fantasyCounter, true);
  show(v.magicInkCounter, true);
  show(v.bookGroup, true);
  show(v.springGroup, true);
  show(v.backButton, false);
  // Comes last: if a setting changed, the menu is built again instead of just being shown.
  if (v.state.thisIsASettingsChange) rebuildThroughLoading(v);
}

void rebuildThroughLoading(MenuVisit& v) {
  // Set here too because openCardStory calls this without any setting having changed; the flag is
  // then the same on both ways into the loading scene.
  v.state.thisIsASettingsChange = true;
  engine::GotoOptions go;
  go.effect = "crossFade";
  go.time = 500;
  v.ctx.rt.scenes.gotoScene("loading", go);
}

}  // namespace zorpi
