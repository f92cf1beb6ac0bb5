/*
 * Brings one run of the app up, drives its frames and reports on it. start() builds the runtime,
 * state, services, window and renderer in the order they depend on each other, hangs the services
 * on the shared AppContext as raw pointers, and ends in startApp. run() then steps frames until an
 * exit is requested or a limit is reached, logging scene changes and saving due screenshots after
 * each frame, and closes with the script errors and the state dump. It uses the runtime unchecked,
 * so start() must have returned true first.
 */
#include "app/app_shell.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/scene_word.hpp"
#include "app/scenes.hpp"
#include "engine/device/process_memory.hpp"
#include "engine/io/files.hpp"
#include "engine/io/log.hpp"
#include "services/network.hpp"
#include "services/random_source.hpp"
#include "state/global_state.hpp"
#include "state/platform_services.hpp"
#include "state/settings.hpp"
#include "ui/ui_services.hpp"

#ifndef ZC_DEFAULT_RESOURCE_DIR
#define ZC_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace zorpi {

namespace fs = std::filesystem;

AppShell::AppShell(LaunchOptions opts) : opts_(std::move(opts)) {}
// rt_ is still null when start() was not called or failed on a directory, hence the test.
AppShell::~AppShell() {
  // The scenes go first, while everything their scopes reach still stands.
  if (rt_) rt_->scenes.shutdown();
  renderer_.reset();
}

// On failure, status tells the causes apart: 3 for a missing resource directory, 1 for a data or
// temporary directory or a window that cannot be made, 2 for a script that does not load. On
// success it is left as the caller set it.
bool AppShell::start(std::string& error, int& status) {
  applyDefaultDirectories(opts_);
  // The built-in directory is used only when neither the launch options nor the defaults above
  // named one.
  if (opts_.resourceDir.empty()) opts_.resourceDir = ZC_DEFAULT_RESOURCE_DIR;
  std::error_code ec;
  if (!fs::is_directory(opts_.resourceDir, ec)) {
    error = "resource directory not found: " + opts_.resourceDir;
    status = 3;
    return false;
  }
  for (auto* dir : {&opts_.dataDir, &opts_.tempDir}) {
    fs::create_directories(*dir, ec);
    // The directory's existence decides, not the result of creating it, so one left by an earlier
    // run is accepted.
    if (!fs::is_directory(*dir, ec)) {
      error = "cannot create directory " + *dir;
      status = 1;
      return false;
    }
  }
  engine::RuntimeOptions ro;
  ro.headless = opts_.headless;
  ro.virtualClock = opts_.headless;
  // A negative clockStart means that none was given and leaves the runtime's own start second.
  if (opts_.clockStart >= 0) ro.startWallSecond = opts_.clockStart;
  ro.startPhaseMs = opts_.clockPhaseMs;
  rt_ = std::make_unique<engine::Runtime>(ro);
  fillAppSettings(rt_->settings);
  // Launch settings go in after the app's values, so a key present in both ends with the launch
  // value. Settings read further down, such as "verbose" and "pixelWidth", depend on both steps
  // being done.
  for (auto& [k, v] : opts_.settings) rt_->settings.set(k, v);
  const std::string verbose = rt_->settings.get("verbose");
  engine::setLogVerbose(opts_.verbose || verbose == "true" || verbose == "1" || verbose == "yes");
  int pw = rt_->settings.getInt("pixelWidth", 1170), ph = rt_->settings.getInt("pixelHeight", 827);

  state_ = std::make_unique<GlobalState>();
  files_ = std::make_shared<engine::Files>(opts_.dataDir, opts_.tempDir, opts_.resourceDir);
  // The runtime, state and files are dereferenced here, so they must exist by now. The service
  // pointers are filled in below, each once its object is built.
  ctx_ = std::unique_ptr<AppContext>(
      new AppContext{*rt_, opts_, opts_.dataDir, opts_.tempDir, opts_.resourceDir, *state_, *files_});
  // The dump sections capture raw pointers to objects this shell owns and read them when the dump
  // is taken, not now.
  rt_->dumpSections.emplace_back("globalState", [st = state_.get()] { return st->toJson(); });
  // What the run has held in memory, for long headless runs to be checked by.
  rt_->dumpSections.emplace_back("memory", [rt = rt_.get()] {
    const engine::ProcessMemory m = engine::processMemory();
    // textureMemory is unset in a run without a renderer, which counts as 0. It reports bytes, so
    // it is divided to match the other two: 3145728 bytes give 3072.
    return nlohmann::ordered_json{{"residentKB", m.residentKB},
                                  {"peakKB", m.peakKB},
                                  {"textureKB", (rt->textureMemory ? rt->textureMemory() : 0) / 1024}};
  });
  rt_->dumpSections.emplace_back("screens", [ctx = ctx_.get()] {
    nlohmann::ordered_json screens = nlohmann::ordered_json::object();
    // The list is walked at dump time, so screens that register their section after this point are
    // included.
    for (auto& [name, section] : ctx->screenDumps) screens[name] = section();
    return screens;
  });
  alerts_ = std::make_unique<engine::NativeAlerts>(*rt_);
  ctx_->alerts = alerts_.get();
  rt_->dumpSections.emplace_back("nativeAlerts", [a = alerts_.get()] { return a->dump(); });
  http_ = std::make_unique<engine::HttpClient>();
  ctx_->http = http_.get();
  rt_->addPump([http = http_.get()](int maxWaitMs) { return http->pump(maxWaitMs); });
  rt_->dumpSections.emplace_back("requestsSent", [http = http_.get()] {
    auto list = nlohmann::ordered_json::array();
    for (const auto& r : http->sent()) list.push_back({{"method", r.method}, {"url", r.url}});
    return list;
  });
  network_ = std::make_unique<NetworkServices>(*ctx_, *http_);
  ctx_->network = network_.get();
  // A link of the app's scheme opening the running app.
  script_.setHandler("open", [net = network_.get()](const std::vector<std::string>& args, std::string& err) {
    if (args.size() != 1) {
      err = "open needs one link";
      return false;
    }
    net->webService.processUrlScheme(args[0]);
    return true;
  });
  installSceneWord(script_, *ctx_);
  rt_->display.setPathResolver(
      [ctx = ctx_.get()](const std::string& f, engine::BaseDir d) { return ctx->pathFor(f, d); });

  std::string werr;
  // A window that fails to open ends a windowed run only. A headless run goes on, and the area is
  // then given the pixel size by hand so that layout still has one.
  if (!window_.open(*rt_, "zorpiCuentos", pw, ph, opts_.headless, werr)) {
    if (!opts_.headless) {
      error = werr;
      status = 1;
      return false;
    }
    std::fprintf(stderr, "%s; running without a window\n", werr.c_str());
    rt_->area.setWindowSize(pw, ph);
  }
  // Text metrics are needed even without a window (bounds, layout).
  text_ = engine::installTextEngine(opts_.resourceDir);
  // Without a window, or when the renderer cannot be created, rt_->render stays unset and the run
  // continues undrawn; takeDueScreenshots() checks renderer_ for the same reason.
  if (window_.sdlWindow()) {
    std::string rerr;
    engine::RendererOptions ropts;
    ropts.software = rt_->settings.get("renderer") == "software";
    renderer_ = engine::Renderer::create(window_.sdlWindow(), rt_->display, ropts, rerr);
    if (!renderer_) {
      std::fprintf(stderr, "%s; nothing will be drawn\n", rerr.c_str());
    } else {
      renderer_->setTextEngine(text_);
      rt_->render = [this] { renderer_->renderFrame(); };
      rt_->textureMemory = [this] { return renderer_->textureBytes(); };
    }
  }
  if (!opts_.scriptFile.empty()) {
    if (!script_.load(opts_.scriptFile, error)) {
      status = 2;
      return false;
    }
    haveScript_ = true;
  }
  platform_ = std::make_unique<PlatformServices>(*rt_, opts_.dataDir, opts_.headless);
  ctx_->platform = platform_.get();
  platform_->attach(*rt_, window_, script_, alerts_.get());
  rt_->scenes.wire(http_.get(), &platform_->audio);
  random_ = std::make_unique<RandomSource>();
  ctx_->random = random_.get();
  // The UI services take the random source and the context, so they are built after the random
  // source and the platform services are in place.
  ui_ = std::make_unique<UiServices>(*ctx_, *random_, uiPlatformOf(*ctx_));
  ctx_->ui = ui_.get();
  // Lets code that holds only the state dismiss the current message without knowing the UI
  // services.
  state_->destroyMessage = [ui = ui_.get()] { ui->messages.destroyMessage(); };
  // takeDueScreenshots() walks the list with a single index and needs ascending times. Equal times
  // keep the order given: 500, 200, 500 becomes 200, 500, 500.
  std::stable_sort(opts_.screenshots.begin(), opts_.screenshots.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  // Window events are taken before the script's, and a run without a window gets only the
  // script's.
  rt_->pollEvents = [this] {
    if (window_.sdlWindow()) window_.pollEvents(*rt_);
    if (haveScript_) script_.feed(*rt_);
  };
  // Comes last because the app's start may use any service, hook or setting prepared above.
  startApp(*ctx_);
  return true;
}

// Saves every screenshot whose time has come, so several can fall on one frame: with times 100 and
// 110 and a clock going from 90 to 120, both show the same picture. The index moves on before
// saving, so a failed one is reported and not tried again.
void AppShell::takeDueScreenshots() {
  while (nextScreenshot_ < opts_.screenshots.size() && opts_.screenshots[nextScreenshot_].first <= rt_->clock.ms()) {
    auto& [ms, file] = opts_.screenshots[nextScreenshot_++];
    std::string err;
    if (!renderer_)
      std::fprintf(stderr, "screenshot at %.0f ms (%s): nothing is drawn in this run\n", ms, file.c_str());
    else if (!renderer_->saveScreenshot(file, &err))
      std::fprintf(stderr, "screenshot %s: %s\n", file.c_str(), err.c_str());
  }
}

// A negative limit means none, and whichever limit is met first ends the run. With frames at 0 no
// frame runs; 1.5 seconds end it at 1500 ms.
bool AppShell::limitReached() const {
  if (opts_.frames >= 0 && rt_->frameCount() >= opts_.frames) return true;
  if (opts_.seconds >= 0 && rt_->clock.ms() >= opts_.seconds * 1000.0) return true;
  return false;
}

void AppShell::logSceneChanges() {
  const auto& requests = rt_->scenes.requests();
  // The counter is a position in the runtime's request list and is kept between calls, so an entry
  // is logged once, with the outcome it has at that moment.
  for (; sceneChangesLogged_ < requests.size(); ++sceneChangesLogged_) {
    const auto& r = requests[sceneChangesLogged_];
    if (r.done)
      engine::logLine("scene: " + r.name);
    else
      engine::logLine("scene: " + r.name + " is not built yet; staying on " + rt_->scenes.currentName());
  }
}

int AppShell::run() {
  // The conditions are tested before a frame, so an exit requested during start() runs none.
  while (!rt_->exitRequested() && !limitReached()) {
    rt_->frame();
    logSceneChanges();
    takeDueScreenshots();
  }
  for (auto& e : script_.errors()) std::fprintf(stderr, "%s\n", e.c_str());
  if (!opts_.dumpStateFile.empty()) {
    std::string err;
    if (!writeStateDump(opts_.dumpStateFile, err)) std::fprintf(stderr, "%s\n", err.c_str());
  }
  return rt_->exitCode();
}

bool AppShell::writeStateDump(const std::string& path, std::string& error) const {
  auto j = rt_->dumpState();
  // Script errors are kept by the script and not by the runtime, so they are added to its dump
  // here.
  j["scriptErrors"] = script_.errors();
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    error = "cannot write state dump " + path;
    return false;
  }
  out << j.dump(2) << "\n";
  return bool(out);
}

}  // namespace zorpi
