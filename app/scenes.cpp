#include "app/scenes.hpp"

#include "app/app_context.hpp"
#include "app/entry.hpp"
#include "app/global_state.hpp"
#include "app/startup_scenes.hpp"
#include "services/leftovers.hpp"
#include "ui/message_gallery.hpp"

namespace zorpi {

void registerScenes(AppContext& ctx) {
  ctx.rt.scenes.registerScene("startingSplash", [&ctx] { return std::make_unique<StartingSplashScene>(ctx); });
  // Loading the start-up module: its values and the development log.
  ctx.state.delayStart = false;
  ctx.state.dailyAward = 0;
  registerMemoryLog(ctx);
  ctx.rt.scenes.registerScene("starting", [&ctx] { return std::make_unique<StartingScene>(ctx); });
  ctx.rt.scenes.registerScene("messageGallery", [&ctx] { return std::make_unique<MessageGalleryScene>(ctx, ctx.ui); });
}

void startApp(AppContext& ctx) {
  // Before anything of this run is written.
  sweepAppLeftovers(ctx);
  if (runEntryModule(ctx)) return;  // the authoring mode ran and ends the app
  registerScenes(ctx);
  // 18. The first scene; another can be named for demonstrations (--set firstScene=NAME).
  std::string first = ctx.rt.settings.get("firstScene", "startingSplash");
  if (!ctx.rt.scenes.isRegistered(first)) first = "startingSplash";
  ctx.rt.scenes.gotoScene(first);
}

}  // namespace zorpi
