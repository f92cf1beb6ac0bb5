#include "app/scenes.hpp"

#include "app/entry.hpp"
#include "app/gallery/gallery_screen.hpp"
#include "app/startup/startup_screen.hpp"
#include "engine/io/log.hpp"
#include "menu/menu_screen.hpp"
#include "services/leftovers.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"

namespace zorpi {

void registerScenes(AppContext& ctx) {
  registerStartupScenes(ctx);
  registerGalleryScenes(ctx);
  registerMenuScenes(ctx);
}

void startApp(AppContext& ctx) {
  // Before anything of this run is written.
  sweepAppLeftovers(ctx);
  if (runEntryModule(ctx)) return;  // the authoring mode ran and ends the app
  registerScenes(ctx);
  // The first scene; another can be named for demonstrations (--set firstScene=NAME).
  std::string first = ctx.rt.settings.get("firstScene", "startingSplash");
  if (!ctx.rt.scenes.isRegistered(first)) {
    engine::logLine("firstScene: no scene named \"" + first + "\"; starting with \"startingSplash\"");
    first = "startingSplash";
  }
  // Without the start-up there is no gate to wait for: scene changes asked
  // by a script happen at once.
  if (first != "startingSplash" && first != "starting") ctx.state.startGateOpened = true;
  ctx.rt.scenes.gotoScene(first);
}

}  // namespace zorpi
