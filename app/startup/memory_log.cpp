/*
 * Logs memory use and the top-level display objects at random frames of a verbose run. One frame
 * listener, added by registerMemoryLog, holds the generator through a shared pointer and calls
 * logTopLevel for the stage and then for the current scene's view.
 */
#include "app/startup/memory_log.hpp"

#include <memory>
#include <random>
#include <sstream>

#include "engine/device/process_memory.hpp"
#include "engine/io/log.hpp"
#include "state/app_context.hpp"

namespace zorpi {

namespace {

// Goes one level deep: a group shows how many children it has, but they are not listed; an object
// that is no group shows 0.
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
    if (std::uniform_real_distribution<double>(0, 1)(*gen) >= 0.01) return;
    // The texture counter is an optional callback; without one the log shows 0 KB.
    size_t textures = ctx.rt.textureMemory ? ctx.rt.textureMemory() : 0;
    engine::logDetail("memory: " + std::to_string(engine::processMemory().residentKB) + " KB resident, " +
                      std::to_string(textures / 1024) + " KB of textures");
    logTopLevel("stage", *ctx.rt.display.stage().root);
    // Between scenes there may be no current scene or no view, so both are tested.
    if (auto* scene = ctx.rt.scenes.current(); scene && scene->view) logTopLevel("scene view", *scene->view);
  });
}

}  // namespace zorpi
