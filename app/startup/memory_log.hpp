#pragma once

namespace zorpi {

struct AppContext;

// The development log: on about one frame in a hundred it logs memory in use,
// the top-level objects of the stage and of the current scene's view (index,
// child count, label, size, position). Draws from its own generator so that
// the app's scripted draws do not shift. Registered once, for the whole run.
void registerMemoryLog(AppContext& ctx);

}  // namespace zorpi
