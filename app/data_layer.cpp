/*
 * Sets the launch values of the app-wide state, and stops early when the authoring mode takes over
 * the run.
 */
#include "app/data_layer.hpp"

#include <cmath>

#include "app/authoring.hpp"
#include "engine/io/log.hpp"
#include "services/texts.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"

namespace zorpi {

bool startDataLayer(AppContext& ctx) {
  GlobalState& s = ctx.state;
  s.zorpiInitTime = int64_t(std::floor(ctx.rt.clock.wall()));
  s.zorpiBaseUrl = ctx.rt.settings.get(setting::kZorpiBaseUrl);
  std::string error;
  // A failed load is logged and the start goes on.
  if (!loadTextTables(ctx, error)) engine::logLine("texts: " + error);
  s.zorpiLang = autodetectZorpiLang(ctx);
  // When authoring runs, interfaceLang is not set.
  if (runAuthoringModeIfRequested(ctx)) return true;
  s.interfaceLang = findLanguage(ctx).value_or("");
  return false;
}

}  // namespace zorpi
