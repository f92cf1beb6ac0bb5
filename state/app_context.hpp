#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.hpp"
#include "state/launch_options.hpp"

namespace engine {
class Files;
class HttpClient;
class NativeAlerts;
}  // namespace engine

namespace zorpi {

struct GlobalState;
struct PlatformServices;
struct UiServices;
class RandomSource;
struct NetworkServices;

// What every scene and service of the app reaches: the engine runtime and the
// directories of this run. App-wide state and the app's services hang here.
struct AppContext {
  engine::Runtime& rt;
  LaunchOptions options;
  std::string documentsDir, temporaryDir, resourceDir;
  GlobalState& state;                      // the app-wide values (app/global_state.hpp)
  engine::Files& files;                    // documents, temporary and resource files (engine/io/files.hpp)
  engine::NativeAlerts* alerts = nullptr;  // native alerts (engine/native/alerts.hpp), when wired
  engine::HttpClient* http = nullptr;      // the one HTTP client, pumped by the frame loop
  NetworkServices* network = nullptr;      // probe, media downloads, web service (services/network.hpp)
  PlatformServices* platform = nullptr;    // sound, device, system UI, sharing, notifications, photos
  RandomSource* random = nullptr;          // the app's one random generator
  UiServices* ui = nullptr;                // buttons, messages, counters, confirmations, prices, avatars

  std::string pathFor(const std::string& file, engine::BaseDir dir) const;

  // A screen's own section of the state dump, shown under "screens" by the
  // screen's name; a screen adds it once, when its scenes are registered.
  using DumpSection = std::function<nlohmann::ordered_json()>;
  void addScreenDump(std::string screen, DumpSection section) {
    screenDumps.emplace_back(std::move(screen), std::move(section));
  }
  std::vector<std::pair<std::string, DumpSection>> screenDumps{};
};

}  // namespace zorpi
