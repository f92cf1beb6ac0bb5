#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/gallery/gallery_screen.hpp"
#include "engine/scene/scene_manager.hpp"

namespace zorpi {

struct AppContext;
struct UiServices;
class RandomSource;

// A showcase of the mascot's messages: every style in turn, three seconds
// each, over a plain backdrop. The setting "galleryStyle" keeps one of them
// on screen ("flying", "picture", "showAndHide", "confirm", "confirmInk",
// "notEnough", "touchArea", "large", "notice").
class MessageGalleryScene : public engine::Scene {
 public:
  // Uses the app's shared services when given, else services of its own.
  MessageGalleryScene(AppContext& ctx, UiServices* shared, GalleryState& state);
  ~MessageGalleryScene() override;
  void create(engine::SceneEvent&) override;
  void enter(engine::SceneEvent&) override;
  void exit(engine::SceneEvent&) override;

  static const std::vector<std::string>& stepNames();

 private:
  void show(size_t step);
  void clear();

  AppContext& ctx_;
  std::unique_ptr<RandomSource> ownRandom_;
  std::unique_ptr<UiServices> own_;
  UiServices* ui_;
  std::shared_ptr<engine::TextObject> caption_;
  std::vector<engine::ObjectPtr> shown_;
  GalleryState& state_;
};

}  // namespace zorpi
