#include "app/startup/starting_splash_scene.hpp"

#include <memory>

#include "services/texts.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"

namespace zorpi {

void StartingSplashScene::create(engine::SceneEvent&) {
  GlobalState& s = ctx_.state;
  auto& display = ctx_.rt.display;
  auto& area = ctx_.rt.area;
  engine::Group* outside = display.stage().underlay.get();  // below every scene, across scene changes
  // The splash is drawn for a 1170 by 825 frame and stretched over the visible area.
  std::string file = findLanguage(ctx_).value_or("es") == "en" ? "starting-splash-en.jpg" : "starting-splash.jpg";
  if (auto splash = display.newImageRect(outside, file, engine::BaseDir::Resource, 1170, 825)) {
    splash->xScale = area.screenWidth() / 1170.0;
    splash->yScale = area.screenHeight() / 825.0;
    splash->x = area.screenLeft() + area.screenWidth() / 2;
    splash->y = area.screenTop() + area.screenHeight() / 2;
    s.startingSplash = splash;
  }
  if (auto icon = display.newImage(outside, "loading.png", engine::BaseDir::Resource)) {
    icon->x = 0.5 * s.w;
    icon->y = 0.5 * s.h;
    icon->isVisible = false;
    s.loadingIcon = icon;
    // Outside the scene's scopes on purpose: the icon, its timer and its turn
    // outlive both start-up scenes, until the main menu removes them.
    std::weak_ptr<engine::DisplayObject> weak = icon;
    s.loadingIconTimer = ctx_.rt.timers.performWithDelay(kIconDelayMs, [&ctx = ctx_, weak] {
      auto shown = weak.lock();
      if (!shown || shown->isRemoved()) return;
      shown->isVisible = true;
      engine::TweenParams turn;
      turn.props = {{"rotation", kIconTurnDegrees}};
      turn.time = kIconTurnMs;
      turn.delta = true;
      ctx.rt.tweens.to(shown, turn);
    });
  }
}

void StartingSplashScene::enter(engine::SceneEvent&) {
  // Ends with the scene's scope, or on the first frame the probe has answered.
  auto wait = std::make_shared<int>(0);
  *wait = scope().onFrame([this, wait](const engine::FrameEvent&) {
    if (!ctx_.state.networkConnected.has_value()) return;
    scope().removeFrameListener(*wait);
    ctx_.rt.scenes.gotoScene("starting");
  });
}

}  // namespace zorpi
