/*
 * Shows the splash picture and a delayed, turning loading icon, and moves on to the scene
 * "starting" once it is known whether there is a network. Both pictures go into the stage's
 * underlay and are kept in the global state, so they stay up while scenes change. A frame listener
 * added in enter does the waiting. The rest logs memory use and top-level objects for development,
 * from a frame listener of its own.
 */
#include <cmath>
#include <random>
#include <sstream>

#include "app/app_context.hpp"
#include "app/global_state.hpp"
#include "app/startup_scenes.hpp"
#include "engine/device/process_memory.hpp"
#include "engine/io/log.hpp"
#include "services/texts.hpp"

namespace zorpi {

void StartingSplashScene::create(engine::SceneEvent&) {
  GlobalState& s = ctx_.state;
  auto& display = ctx_.rt.display;
  auto& area = ctx_.rt.area;
  engine::Group* outside = display.stage().underlay.get();  // below every scene, across scene changes
  // The splash is drawn for a 1170 by 825 frame and stretched over the visible area.
  std::string file = findLanguage(ctx_).value_or("es") == "en" ? "starting-splash-en.jpg" : "starting-splash.jpg";
  if (auto splash = display.newImageRect(outside, file, engine::BaseDir::Resource, 1170, 825)) {
    // The two axes scale separately, so the picture fills the area without keeping its
    // proportions. A screen 1404 wide gives 1404 / 1170 = 1.2 across, whatever the height gives.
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
    // Plain timer and tween: they belong to no scene and outlive both start-up scenes.
    std::weak_ptr<engine::DisplayObject> weak = icon;
    // The callback captures the context and a weak pointer, not the scene, which may be gone when
    // it fires. An icon already released or taken off the display is left alone.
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
  // An empty networkConnected means the answer is still open; true and false both lead on. The
  // listener removes itself before the change, so the change is asked for once.
  waitListener_ = ctx_.rt.frames.add([this](const engine::FrameEvent&) {
    if (!ctx_.state.networkConnected.has_value()) return;
    ctx_.rt.frames.remove(waitListener_);
    waitListener_ = 0;
    ctx_.rt.scenes.gotoScene("starting");
  });
}

void StartingSplashScene::exit(engine::SceneEvent&) {
  // Needed when the scene is left by another way than its own listener; after a normal change the
  // id is already 0.
  if (waitListener_) ctx_.rt.frames.remove(waitListener_);
  waitListener_ = 0;
}

namespace {

void logTopLevel(const char* where, const engine::Group& group) {
  engine::logDetail(std::string(where) + ": " + std::to_string(group.numChildren()) + " top-level objects");
  int index = 1;
  for (auto& o : group.children()) {
    std::ostringstream line;
    line << "  " << index++ << " children=" << (o->isGroup() ? static_cast<engine::Group&>(*o).numChildren() : 0)
         << " label=" << (o->name.empty() ? "unknown" : o->name) << " size=" << o->contentWidth() << "x"
         << o->contentHeight() << " at " << o->x << "," << o->y;
    engine::logDetail(line.str());
  }
}

}  // namespace

void registerMemoryLog(AppContext& ctx) {
  // Its own generator: the development log must not shift the app's draws.
  auto gen = std::make_shared<std::mt19937>(std::random_device{}());
  ctx.rt.frames.add([&ctx, gen](const engine::FrameEvent&) {
    if (!engine::logVerbose()) return;  // detail: only a verbose run shows it
    // The draw comes after the verbose test, so a quiet run does no work here beyond that test.
    if (std::uniform_real_distribution<double>(0, 1)(*gen) >= 0.01) return;
    size_t textures = ctx.rt.textureMemory ? ctx.rt.textureMemory() : 0;
    engine::logDetail("memory: " + std::to_string(engine::processMemory().residentKB) + " KB resident, " +
                      std::to_string(textures / 1024) + " KB of textures");
    logTopLevel("stage", *ctx.rt.display.stage().root);
    if (auto* scene = ctx.rt.scenes.current(); scene && scene->view) logTopLevel("scene view", *scene->view);
  });
}

}  // namespace zorpi
