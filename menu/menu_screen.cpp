/*
 * Registers the menu scene and describes its state as JSON for the dump. One MenuScreenState is
 * made per registration and shared by the scene factory and the dump, so the music and the visit
 * count outlast the single scenes; toJson reads it without changing anything.
 */
#include "menu/menu_screen.hpp"

#include <memory>

#include "menu/main_menu_scene.hpp"
#include "menu/menu_visit.hpp"
#include "menu/scroll_music.hpp"
#include "menu/spring_view.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/platform_services.hpp"

namespace zorpi {

namespace {
// Reads the object's own flag only, so "shown" does not tell whether its group is hidden.
const char* shown(const engine::ObjectPtr& o) {
  if (!o) return "none";
  return o->isVisible ? "shown" : "hidden";
}
}  // namespace

nlohmann::ordered_json toJson(const MenuScreenState& screen) {
  nlohmann::ordered_json j;
  j["visits"] = screen.visits;
  j["music"] = screen.music ? screen.music->current() : "";
  // With no visit alive the pointer is null, and the dump then ends with the visit as null.
  if (!screen.visit) {
    j["visit"] = nullptr;
    return j;
  }
  const MenuVisit& v = *screen.visit;
  nlohmann::ordered_json menuState;
  menuState["enterFrameListeners"] = v.menuState.enterFrameListeners;
  menuState["currentTutorial"] = v.menuState.currentTutorial;
  menuState["fontName"] = v.menuState.fontName;
  // The Spring's motion is read only once it is built; before that these four keys are absent.
  if (v.spring && v.spring->built()) {
    const SpringMotion& m = v.spring->model().motion;
    menuState["rouletteIsImpulsed"] = m.isImpulsed;
    menuState["rouletteIsActive"] = m.isActive;
    menuState["firstLaunchRotations"] = m.firstLaunchRotations;
    menuState["rotationsCounter"] = m.rotationsCounter ? nlohmann::ordered_json(*m.rotationsCounter) : nullptr;
  }
  nlohmann::ordered_json visit;
  visit["menuState"] = menuState;
  visit["thumbScaleX"] = v.thumbScaleX;
  visit["thumbScaleY"] = v.thumbScaleY;
  visit["storyRecords"] = v.storyRecords.size();
  visit["buttons"] = {{"backButton", shown(v.backButton)},
                      {"startButton", shown(v.spring ? v.spring->startButton : nullptr)},
                      {"settingsButton", shown(v.settingsButton)},
                      {"emptyAvatarButton", shown(v.emptyAvatarButton)}};
  visit["groups"] = {{"rouletteMenuGroup", shown(v.springGroup)}, {"topBookGroup", shown(v.bookGroup)}};
  visit["spring"] = v.spring ? v.spring->dump() : nlohmann::ordered_json();
  j["visit"] = visit;
  return j;
}

void registerMenuScenes(AppContext& ctx) {
  auto screen = std::make_shared<MenuScreenState>();
  // Without a platform both music members stay empty, which playMusic, enter and exit check for.
  if (ctx.platform) {
    engine::audio::AudioSystem& audio = ctx.platform->audio;
    screen->music = std::make_unique<engine::audio::BackgroundMusic>(audio);
    screen->scrollMusic =
        std::make_shared<ScrollMusic>(audio, ctx.pathFor(ScrollMusic::kFile, engine::BaseDir::Resource));
  }
  // The scene keeps a plain reference to the state; the shared pointer captured here keeps it
  // alive.
  ctx.rt.scenes.registerScene("zorpiMainMenu",
                              [&ctx, screen] { return std::make_unique<MainMenuScene>(ctx, *screen); });
  ctx.addScreenDump("mainMenu", [screen] { return toJson(*screen); });
}

}  // namespace zorpi
