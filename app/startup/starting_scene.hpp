#pragma once
#include <string>

#include "app/startup/startup_screen.hpp"
#include "engine/data/json.hpp"
#include "engine/net/http_client.hpp"
#include "engine/scene/scene_manager.hpp"

namespace zorpi {

struct AppContext;

// "starting": the updates check, the profile's migrations and defaults, the
// user-id registration or check, and the gate to the main menu. Its state is
// the screen's (StartupState); everything it starts goes through its scope,
// so leaving it stops all of it.
class StartingScene : public engine::Scene {
 public:
  StartingScene(AppContext& ctx, StartupState& state) : ctx_(ctx), state_(state) {}
  void create(engine::SceneEvent&) override;
  void enter(engine::SceneEvent&) override;

  // The gate opens once the whole-second clock stands more than this past
  // the creation second.
  static constexpr double kMinimumSeconds = 2.8;
  static constexpr double kPromoHoldMs = 2000;
  static constexpr double kStartMessageHoldMs = 3000;
  static constexpr double kNotifyNewStoriesSeconds = 3600;

 private:
  void beginTask(StartupState::Task task) { state_.pendingTasks.push_back(task); }
  void endTask();
  void endUpdatesCheck();

  void startUpdatesCheck();
  void onUpdatesInfoFile(const engine::DownloadEvent& e, const std::string& fileName);
  // Ends a check whose file is of no use, removing the file.
  void dropUpdatesInfo(const std::string& fileName, const std::string& why);
  void actOnUpdatesInfo(const engine::Table& info);
  void showFlyingMessage(const std::string& text);
  void showPromotion(const engine::Table& info);
  void startCatalogueUpdate(const std::string& version);
  void finishCatalogueUpdate(const std::string& version);

  void startUserIdRequest();
  void onNewId(const engine::HttpResponse& reply);
  void onConfirmId(const engine::HttpResponse& reply);
  void endRegistration();

  void gateFrame();

  AppContext& ctx_;
  StartupState& state_;
  engine::Table profile_ = engine::Table::object();  // the scene's copy of the profile
};

}  // namespace zorpi
