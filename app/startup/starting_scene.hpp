#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/data/json.hpp"
#include "engine/net/http_client.hpp"
#include "engine/scene/scene_manager.hpp"

namespace zorpi {

struct AppContext;

// "startingSplash": the splash picture and the spinning icon, both outside
// every scene, then "starting" on the first frame the probe has answered.
class StartingSplashScene : public engine::Scene {
 public:
  explicit StartingSplashScene(AppContext& ctx) : ctx_(ctx) {}
  void create(engine::SceneEvent&) override;
  void enter(engine::SceneEvent&) override;
  void exit(engine::SceneEvent&) override;

  static constexpr double kIconDelayMs = 1000;
  static constexpr double kIconTurnMs = 20000;
  static constexpr double kIconTurnDegrees = 7200;

 private:
  AppContext& ctx_;
  int waitListener_ = 0;
};

// "starting": the updates check, the profile's migrations and defaults, the
// user-id registration or check, and the gate to the main menu.
class StartingScene : public engine::Scene {
 public:
  explicit StartingScene(AppContext& ctx) : ctx_(ctx) {}
  ~StartingScene() override;
  void create(engine::SceneEvent&) override;
  void enter(engine::SceneEvent&) override;
  void exit(engine::SceneEvent&) override;

  // The gate opens once the whole-second clock stands more than this past
  // the creation second.
  static constexpr double kMinimumSeconds = 2.8;
  static constexpr double kPromoHoldMs = 2000;
  static constexpr double kStartMessageHoldMs = 3000;
  static constexpr double kNotifyNewStoriesSeconds = 3600;

 private:
  void beginTask(const std::string& name) { pendingTasks_.push_back(name); }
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
  int64_t createdSecond_ = 0;
  std::vector<std::string> pendingTasks_;
  bool forcedUpgrade_ = false;
  bool gateOpened_ = false;
  engine::Table profile_ = engine::Table::object();
  int gateListener_ = 0;
  int catalogueWatcher_ = 0;
  std::vector<engine::TimerHandle> timers_;
  std::vector<engine::RequestId> requests_;
};

// The development log: on about one frame in a hundred it logs memory in use,
// the top-level objects of the stage and of the current scene's view (index,
// child count, label, size, position). Draws from its own generator so that
// the app's scripted draws do not shift. Registered once, for the whole run.
void registerMemoryLog(AppContext& ctx);

}  // namespace zorpi
