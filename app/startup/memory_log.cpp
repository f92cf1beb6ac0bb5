#include "app/startup/memory_log.hpp"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <sstream>

#include "engine/io/log.hpp"
#include "state/app_context.hpp"

namespace zorpi {

namespace {

long residentKilobytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void logTopLevel(const char* where, const engine::Group& group) {
  engine::logLine(std::string(where) + ": " + std::to_string(group.numChildren()) + " top-level objects");
  int index = 1;
  for (auto& o : group.children()) {
    std::ostringstream line;
    line << "  " << index++ << " children=" << (o->isGroup() ? static_cast<engine::Group&>(*o).numChildren() : 0)
         << " label=" << (o->name.empty() ? "unknown" : o->name) << " size=" << o->contentWidth() << "x"
         << o->contentHeight() << " at " << o->x << "," << o->y;
    engine::logLine(line.str());
  }
}

}  // namespace

void registerMemoryLog(AppContext& ctx) {
  // Its own generator: the development log must not shift the app's draws.
  auto gen = std::make_shared<std::mt19937>(std::random_device{}());
  ctx.rt.frames.add([&ctx, gen](const engine::FrameEvent&) {
    if (std::uniform_real_distribution<double>(0, 1)(*gen) >= 0.01) return;
    size_t textures = ctx.rt.textureMemory ? ctx.rt.textureMemory() : 0;
    engine::logLine("memory: " + std::to_string(residentKilobytes()) + " KB resident, " +
                    std::to_string(textures / 1024) + " KB of textures");
    logTopLevel("stage", *ctx.rt.display.stage().root);
    if (auto* scene = ctx.rt.scenes.current(); scene && scene->view) logTopLevel("scene view", *scene->view);
  });
}

}  // namespace zorpi
