#include "app/first_scene.hpp"

#include "app/app_context.hpp"

namespace zorpi {

void SplashScene::create(engine::SceneEvent&) {
  auto& area = ctx_.rt.area;
  auto& display = ctx_.rt.display;
  // Full-screen pictures are drawn for a 1170 by 825 frame and scaled to the
  // visible area.
  auto splash = display.newImageRect(view.get(), "starting-splash.jpg", engine::BaseDir::Resource,
                                     area.screenWidth(), area.screenHeight());
  if (splash) {
    splash->x = area.contentWidth / 2;
    splash->y = area.contentHeight / 2;
  }
}

}  // namespace zorpi
