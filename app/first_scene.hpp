#pragma once
#include "engine/scene/scene_manager.hpp"

namespace zorpi {

struct AppContext;

// The first screen: the splash picture over the whole visible area.
class SplashScene : public engine::Scene {
 public:
  explicit SplashScene(AppContext& ctx) : ctx_(ctx) {}
  void create(engine::SceneEvent&) override;

 private:
  AppContext& ctx_;
};

}  // namespace zorpi
