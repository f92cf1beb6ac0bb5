/*
 * Registers the two start-up scenes and turns the start's progress into JSON for the state dump.
 * One StartupState, made at registration, is shared: the "starting" scene works on it by reference
 * while the dump callback reads it, so a dump shows how far the start has come. The lambdas hold
 * the context by reference, so it has to outlive them.
 */
#include "app/startup/startup_screen.hpp"

#include <memory>

#include "app/startup/memory_log.hpp"
#include "app/startup/starting_scene.hpp"
#include "app/startup/starting_splash_scene.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"

namespace zorpi {

const char* taskName(StartupState::Task task) {
  switch (task) {
    case StartupState::Task::UpdatesCheck: return "updates check";
    case StartupState::Task::UserRegistration: return "user registration";
  }
  // Every enumerator has its case above, so only a value outside the enum gets here.
  return "?";
}

const char* updatesName(StartupState::Updates updates) {
  using U = StartupState::Updates;
  switch (updates) {
    case U::NotAsked: return "notAsked";
    case U::Offline: return "offline";
    case U::Downloading: return "downloading";
    case U::NoRecord: return "noRecord";
    case U::ForcedUpgrade: return "forcedUpgrade";
    case U::OptionalUpgrade: return "optionalUpgrade";
    case U::Promotion: return "promotion";
    case U::StartMessage: return "startMessage";
    case U::CatalogueUpdate: return "catalogueUpdate";
    case U::UpToDate: return "upToDate";
  }
  return "?";
}

nlohmann::ordered_json toJson(const StartupState& state) {
  auto tasks = nlohmann::ordered_json::array();
  for (auto t : state.pendingTasks) tasks.push_back(taskName(t));
  return {{"createdSecond", state.createdSecond},
          {"pendingTasks", tasks},
          {"forcedUpgradeAnnounced", state.forcedUpgradeAnnounced},
          {"updates", updatesName(state.updates)},
          {"gateOpened", state.gateOpened}};
}

void registerStartupScenes(AppContext& ctx) {
  auto state = std::make_shared<StartupState>();
  ctx.rt.scenes.registerScene("startingSplash", [&ctx] { return std::make_unique<StartingSplashScene>(ctx); });
  // Loading the module of "starting": its values and the development log.
  ctx.state.delayStart = false;
  ctx.state.dailyAward = 0;
  registerMemoryLog(ctx);
  // The scene gets a plain reference; the shared pointer captured here keeps the state alive
  // between visits.
  ctx.rt.scenes.registerScene("starting", [&ctx, state] { return std::make_unique<StartingScene>(ctx, *state); });
  ctx.addScreenDump("startup", [state] { return toJson(*state); });
}

}  // namespace zorpi
