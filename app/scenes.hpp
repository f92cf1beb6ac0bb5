#pragma once

namespace zorpi {

struct AppContext;

// Registers every scene of the app with the scene manager, by name.
void registerScenes(AppContext& ctx);

// The entry module: start values, listeners, the first scene.
void startApp(AppContext& ctx);

}  // namespace zorpi
