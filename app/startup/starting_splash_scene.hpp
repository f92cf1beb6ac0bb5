#pragma once
#include "engine/scene/scene_manager.hpp"

namespace zorpi {

struct AppContext;

// "startingSplash": the splash picture and the spinning icon, both outside
// every scene, then "starting" on the first frame the probe has answered.
class StartingSplashScene : public engine::Scene {
 public:
  explicit StartingSplashScene(AppContext& ctx) : ctx_(ctx) {}
  void create(engine::SceneEvent&) override;
  void enter(engine::SceneEvent&) override;

  static constexpr double kIconDelayMs = 1000;
  static constexpr double kIconTurnMs = 20000;
  static constexpr double kIconTurnDegrees = 7200;

 private:
  AppContext& ctx_;
};

}  // namespace zorpi
