#pragma once
#include <memory>

#include "engine/input/events.hpp"
#include "engine/scene/scene_manager.hpp"

namespace zorpi {

struct AppContext;
struct MenuScreenState;
class MenuVisit;

// "zorpiMainMenu", the hub: the Spring and the Great Book, which the child
// zooms in and out of, the back button and the Android keys. Each visit
// starts from the module's start values (the scene is built afresh every
// time), and everything it starts goes through its scope.
class MainMenuScene : public engine::Scene {
 public:
  MainMenuScene(AppContext& ctx, MenuScreenState& screen) : ctx_(ctx), screen_(screen) {}
  ~MainMenuScene() override;
  void create(engine::SceneEvent&) override;
  void enter(engine::SceneEvent&) override;
  void exit(engine::SceneEvent&) override;
  void destroy(engine::SceneEvent&) override;

  MenuVisit* visit() { return visit_.get(); }

  static constexpr double kSweepMs = 20000;
  static constexpr double kBackDelayMs = 400;

 private:
  void loadModule();
  void loadSounds();
  void chooseLanguage();
  void buildBackButton();
  void placeViews();
  void removeSplash();
  void gotoDirectly();
  bool onAndroidKey(const engine::KeyEvent& e);
  void openDeveloperStory();

  AppContext& ctx_;
  MenuScreenState& screen_;
  std::unique_ptr<MenuVisit> visit_;
  bool pendingBackPress_ = false;
};

}  // namespace zorpi
