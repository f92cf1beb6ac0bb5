#include "app/scenes.hpp"

#include "app/app_context.hpp"
#include "app/data_layer.hpp"
#include "app/first_scene.hpp"
#include "ui/message_gallery.hpp"

namespace zorpi {

void registerScenes(AppContext& ctx) {
  ctx.rt.scenes.registerScene("startingSplash", [&ctx] { return std::make_unique<SplashScene>(ctx); });
  ctx.rt.scenes.registerScene("messageGallery",
                              [&ctx] { return std::make_unique<MessageGalleryScene>(ctx, ctx.ui); });
}

void startApp(AppContext& ctx) {
  if (startDataLayer(ctx)) return;  // the authoring mode ran and ends the app
  registerScenes(ctx);
  // A named first scene for demonstrations and screenshots (--set firstScene=NAME).
  std::string first = ctx.rt.settings.get("firstScene", "startingSplash");
  if (!ctx.rt.scenes.isRegistered(first)) first = "startingSplash";
  ctx.rt.scenes.gotoScene(first);
}

}  // namespace zorpi
