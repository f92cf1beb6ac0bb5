#include "app/app_shell.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/scenes.hpp"

#ifndef ZC_DEFAULT_RESOURCE_DIR
#define ZC_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace zorpi {

namespace fs = std::filesystem;

AppShell::AppShell(LaunchOptions opts) : opts_(std::move(opts)) {}
AppShell::~AppShell() = default;

bool AppShell::start(std::string& error, int& status) {
  applyDefaultDirectories(opts_);
  if (opts_.resourceDir.empty()) opts_.resourceDir = ZC_DEFAULT_RESOURCE_DIR;
  std::error_code ec;
  if (!fs::is_directory(opts_.resourceDir, ec)) {
    error = "resource directory not found: " + opts_.resourceDir;
    status = 3;
    return false;
  }
  for (auto* dir : {&opts_.dataDir, &opts_.tempDir}) {
    fs::create_directories(*dir, ec);
    if (!fs::is_directory(*dir, ec)) {
      error = "cannot create directory " + *dir;
      status = 1;
      return false;
    }
  }
  engine::RuntimeOptions ro;
  ro.headless = opts_.headless;
  ro.virtualClock = opts_.headless;
  if (opts_.clockStart >= 0) ro.startWallSecond = opts_.clockStart;
  ro.startPhaseMs = opts_.clockPhaseMs;
  rt_ = std::make_unique<engine::Runtime>(ro);
  for (auto& [k, v] : opts_.settings) rt_->settings.set(k, v);
  int pw = rt_->settings.getInt("pixelWidth", 1170), ph = rt_->settings.getInt("pixelHeight", 827);

  ctx_ = std::unique_ptr<AppContext>(new AppContext{*rt_, opts_, opts_.dataDir, opts_.tempDir, opts_.resourceDir});
  rt_->display.setPathResolver([ctx = ctx_.get()](const std::string& f, engine::BaseDir d) { return ctx->pathFor(f, d); });

  std::string werr;
  if (!window_.open(*rt_, "zorpiCuentos", pw, ph, opts_.headless, werr)) {
    if (!opts_.headless) {
      error = werr;
      status = 1;
      return false;
    }
    std::fprintf(stderr, "%s; running without a window\n", werr.c_str());
    rt_->area.setWindowSize(pw, ph);
  }
  if (!opts_.scriptFile.empty()) {
    if (!script_.load(opts_.scriptFile, error)) {
      status = 2;
      return false;
    }
    haveScript_ = true;
  }
  std::stable_sort(opts_.screenshots.begin(), opts_.screenshots.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  rt_->pollEvents = [this] {
    if (window_.sdlWindow()) window_.pollEvents(*rt_);
    if (haveScript_) script_.feed(*rt_);
  };
  startApp(*ctx_);
  return true;
}

void AppShell::takeDueScreenshots() {
  while (nextScreenshot_ < opts_.screenshots.size() && opts_.screenshots[nextScreenshot_].first <= rt_->clock.ms()) {
    auto& [ms, file] = opts_.screenshots[nextScreenshot_++];
    std::fprintf(stderr, "screenshot at %.0f ms (%s): no renderer in this build\n", ms, file.c_str());
  }
}

bool AppShell::limitReached() const {
  if (opts_.frames >= 0 && rt_->frameCount() >= opts_.frames) return true;
  if (opts_.seconds >= 0 && rt_->clock.ms() >= opts_.seconds * 1000.0) return true;
  return false;
}

int AppShell::run() {
  while (!rt_->exitRequested() && !limitReached()) {
    rt_->frame();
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
