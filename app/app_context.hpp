#pragma once
#include <string>

#include "app/launch_options.hpp"
#include "engine/runtime.hpp"

namespace zorpi {

// What every scene and service of the app reaches: the engine runtime and the
// directories of this run. App-wide state and the app's services hang here.
struct AppContext {
  engine::Runtime& rt;
  LaunchOptions options;
  std::string documentsDir, temporaryDir, resourceDir;

  std::string pathFor(const std::string& file, engine::BaseDir dir) const;
};

}  // namespace zorpi
