#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>

namespace zorpi {

struct AppContext;

// The message gallery's own state: the style on screen and whether the
// setting "galleryStyle" keeps it there.
struct GalleryState {
  std::size_t step = 0;  // index into MessageGalleryScene::stepNames()
  bool single = false;   // one style only, no cycling
  int shown = 0;         // styles shown since the scene was entered
};

nlohmann::ordered_json toJson(const GalleryState& state);

// The message gallery: "messageGallery" and the screen's section "gallery" of
// the state dump. It needs no start-up (--set firstScene=messageGallery).
void registerGalleryScenes(AppContext& ctx);

}  // namespace zorpi
