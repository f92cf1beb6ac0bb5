/*
 * Registers the message gallery scene and its section of the state dump over one shared state.
 */
#include "app/gallery/gallery_screen.hpp"

#include <memory>

#include "app/gallery/message_gallery_scene.hpp"
#include "state/app_context.hpp"

namespace zorpi {

nlohmann::ordered_json toJson(const GalleryState& state) {
  return {{"style", MessageGalleryScene::stepNames().at(state.step)}, {"single", state.single}, {"shown", state.shown}};
}

void registerGalleryScenes(AppContext& ctx) {
  // Both closures share ownership, so the state outlasts each scene and can be dumped when none
  // exists.
  auto state = std::make_shared<GalleryState>();
  ctx.rt.scenes.registerScene("messageGallery",
                              [&ctx, state] { return std::make_unique<MessageGalleryScene>(ctx, ctx.ui, *state); });
  ctx.addScreenDump("gallery", [state] { return toJson(*state); });
}

}  // namespace zorpi
