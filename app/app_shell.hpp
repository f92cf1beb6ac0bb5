#pragma once
#include <memory>
#include <string>

#include "engine/native/alerts.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/script.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/renderer.hpp"
#include "engine/runtime.hpp"
#include "engine/text/text_engine.hpp"
#include "state/app_context.hpp"
#include "state/launch_options.hpp"

namespace zorpi {

struct GlobalState;
struct NetworkServices;
struct PlatformServices;
struct UiServices;
class RandomSource;

// One run of the app: the runtime, its window, the script, screenshots and
// the state dump, around the entry module.
class AppShell {
 public:
  explicit AppShell(LaunchOptions opts);
  ~AppShell();
  // Prepares everything up to the first frame; false with a message and an
  // exit status when the run cannot start.
  bool start(std::string& error, int& status);
  // Runs until the app exits or the run's limit; returns the exit status.
  int run();
  bool writeStateDump(const std::string& path, std::string& error) const;

  engine::Runtime& runtime() { return *rt_; }
  AppContext& context() { return *ctx_; }
  engine::Script& script() { return script_; }
  engine::Window& window() { return window_; }

 private:
  bool limitReached() const;
  // One terminal line for each scene change asked for since the last call.
  void logSceneChanges();
  void takeDueScreenshots();

  LaunchOptions opts_;
  std::unique_ptr<engine::Runtime> rt_;
  std::unique_ptr<AppContext> ctx_;
  std::unique_ptr<GlobalState> state_;
  std::shared_ptr<engine::Files> files_;
  std::unique_ptr<engine::NativeAlerts> alerts_;
  std::unique_ptr<engine::HttpClient> http_;  // declared before network_, which uses it
  std::unique_ptr<NetworkServices> network_;
  std::unique_ptr<PlatformServices> platform_;
  std::unique_ptr<RandomSource> random_;
  std::unique_ptr<UiServices> ui_;
  engine::Window window_;
  // Drawing needs the window: declared after it, so it goes first.
  std::shared_ptr<engine::TextEngine> text_;
  std::unique_ptr<engine::Renderer> renderer_;
  engine::Script script_;
  bool haveScript_ = false;
  size_t nextScreenshot_ = 0;
  size_t sceneChangesLogged_ = 0;
};

}  // namespace zorpi
