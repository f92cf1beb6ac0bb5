#include "app/scenes.hpp"

#include "app/app_context.hpp"
#include "app/data_layer.hpp"
#include "app/first_scene.hpp"

namespace zorpi {

void registerScenes(AppContext& ctx) {
  ctx.rt.scenes.registerScene("startingSplash", [&ctx] { return std::make_unique<SplashScene>(ctx); });
}

void startApp(AppContext& ctx) {
  if (startDataLayer(ctx)) return;  // the authoring mode ran and ends the app
  registerScenes(ctx);
  ctx.rt.scenes.gotoScene("startingSplash");
}

}  // namespace zorpi
