// The main menu's own work, headless on the accelerated renderer (the
// offscreen driver), after an offline first start: 43 stories, an empty
// Great Book.
//   - the gate's request for the menu to the menu's first drawn frame (the
//     build of 43 cards and the Spring, then the draw), beside a bare SDL
//     program that decodes, uploads and draws the same pictures;
//   - one frame of the Spring in focus while a finger drags and while a spin
//     ticks (the model plus the draw), beside a bare SDL program drawing the
//     same 43 four-layer cards;
//   - the Spring's model alone for the same two frames.
// Each app frame ends by reading one pixel back, so that the time includes
// the renderer finishing its work.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_shell.hpp"
#include "engine/io/log.hpp"
#include "menu/main_menu_scene.hpp"
#include "menu/menu_visit.hpp"
#include "menu/spring_model.hpp"
#include "menu/spring_view.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// CPU time of the calling thread: the app's own work, without the threads in
// which a software GPU rasterises.
double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

class FreshDirs {
 public:
  FreshDirs() {
    std::string pattern = (fs::temp_directory_path() / "zc-menu-bench-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) path_ = buf.data();
  }
  ~FreshDirs() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Log lines stay off for as long as it lives (the app's destruction included).
struct Quiet {
  Quiet() { engine::setLogSilenced(true); }
  ~Quiet() { engine::setLogSilenced(false); }
};

// An offline app on a fresh documents folder, its frames timed by the caller.
struct MenuApp {
  std::shared_ptr<FreshDirs> dirs = std::make_shared<FreshDirs>();
  std::unique_ptr<zorpi::AppShell> shell;
  SDL_Renderer* sdl = nullptr;

  bool start(std::string& error) {
    zorpi::LaunchOptions o;
    o.headless = true;
    o.dataDir = (dirs->path() / "docs").string();
    o.tempDir = (dirs->path() / "tmp").string();
    o.resourceDir = ZC_RESOURCE_DIR;
    o.settings.emplace_back(zorpi::setting::kProbeUrl, "http://127.0.0.1:1/probe");
    o.settings.emplace_back(zorpi::setting::kPlatformName, "Linux");
    o.settings.emplace_back("locale", "es_ES");
    shell = std::make_unique<zorpi::AppShell>(o);
    int status = 0;
    if (!shell->start(error, status)) return false;
    if (shell->window().sdlWindow()) sdl = SDL_GetRenderer(shell->window().sdlWindow());
    return true;
  }
  engine::Runtime& rt() { return shell->runtime(); }
  void frame() {
    rt().frame();
    if (!sdl) return;
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    benchmark::DoNotOptimize(px);
  }
  bool gateRequested() {
    for (auto& r : rt().scenes.requests())
      if (r.name == "zorpiMainMenu") return true;
    return false;
  }
  zorpi::MenuVisit* visit() {
    auto* scene = dynamic_cast<zorpi::MainMenuScene*>(rt().scenes.current());
    return scene ? scene->visit() : nullptr;
  }
  // Runs until the menu is entered and the Spring fills the screen.
  bool openSpring() {
    while (rt().clock.ms() < 10000 && !(visit() && !rt().scenes.isTransitioning())) frame();
    zorpi::MenuVisit* v = visit();
    if (!v) return false;
    shell->context().state.zorpiGoto = "roulette";
    for (int i = 0; i < 24; ++i) frame();
    return shell->context().state.rouletteFocus;
  }
};

// ---------------- the gate to the first drawn frame ----------------

void BM_GateRequestToMenuFirstFrame(benchmark::State& state) {
  Quiet quiet;
  double buildMs = 0, drawMs = 0, cpuMs = 0, rebuildCpuMs = 0;
  int cards = 0;
  for (auto _ : state) {
    MenuApp app;
    std::string error;
    if (!app.start(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    engine::Runtime& rt = app.rt();
    // The draws are timed on their own: what comes before the gate frame's
    // draw is the menu's build (the start-up's own share of that frame is a
    // check). The menu fades in from opacity 0, so it is first drawn, its
    // pictures decoded and uploaded, in the frame after the gate's.
    Clock::time_point drawStart{};
    auto render = rt.render;
    rt.render = [&] {
      drawStart = Clock::now();
      if (render) render();
    };
    Clock::time_point begin{};
    double cpuBegin = 0;
    while (!app.gateRequested() && rt.clock.ms() < 10000) {
      begin = Clock::now();
      cpuBegin = threadCpuMs();
      app.frame();
    }
    if (!app.visit()) {
      state.SkipWithError("the menu was not built");
      break;
    }
    buildMs += std::chrono::duration<double, std::milli>(drawStart - begin).count();
    app.frame();
    drawMs += msSince(drawStart);
    cpuMs += threadCpuMs() - cpuBegin;
    state.SetIterationTime(msSince(begin) / 1000.0);
    cards = app.visit()->spring->model().cardCount();
    // The same menu built again in this run (as after a surprise card or a
    // language change): its pictures are read afresh, but the renderer has
    // already met every kind of drawing once.
    while (rt.scenes.isTransitioning()) app.frame();
    double again = threadCpuMs();
    rt.scenes.gotoScene("zorpiMainMenu", engine::GotoOptions{"crossFade", 500, {}});
    app.frame();
    rebuildCpuMs += threadCpuMs() - again;
  }
  state.counters["cards"] = cards;
  state.counters["buildMs"] = benchmark::Counter(buildMs, benchmark::Counter::kAvgIterations);
  state.counters["firstDrawMs"] = benchmark::Counter(drawMs, benchmark::Counter::kAvgIterations);
  // The two frames' work on the app's own thread.
  state.counters["appCpuMs"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
  state.counters["rebuildCpuMs"] = benchmark::Counter(rebuildCpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GateRequestToMenuFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ---------------- Spring frames in the app ----------------

enum class SpringMode { Dragging, Ticking };

// Keeps the Spring in one mode for as many frames as the benchmark asks.
void springFrames(benchmark::State& state, SpringMode mode) {
  Quiet quiet;
  MenuApp app;
  std::string error;
  if (!app.start(error) || !app.openSpring()) {
    state.SkipWithError(error.empty() ? "the Spring did not open" : error.c_str());
    return;
  }
  zorpi::MenuVisit& v = *app.visit();
  zorpi::SpringMotion& m = v.spring->model().motion;
  engine::Runtime& rt = app.rt();
  if (mode == SpringMode::Ticking) {
    // A spin that never ends: every frame one tick of 20 steps.
    m.isActive = m.isImpulsed = true;
    m.firstLaunchRotations = 1 << 30;
  } else {
    rt.input.touch("began", 585, 320, 0, rt.clock.ms());
  }
  long frames = 0;
  double x = 585;
  for (auto _ : state) {
    if (mode == SpringMode::Dragging) {
      // Back and forth, far enough from the touch-down to keep it turning.
      x = 585 + 200 * std::sin(frames * 0.05);
      rt.input.touch("moved", x, 320, 0, rt.clock.ms());
    }
    app.frame();
    ++frames;
  }
  state.counters["steps/frame"] =
      benchmark::Counter(static_cast<double>(v.spring->model().stepsMade()) / std::max(1L, frames));
}

void BM_SpringFrameDragging(benchmark::State& state) { springFrames(state, SpringMode::Dragging); }
void BM_SpringFrameTicking(benchmark::State& state) { springFrames(state, SpringMode::Ticking); }
BENCHMARK(BM_SpringFrameDragging)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SpringFrameTicking)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---------------- the model alone ----------------

zorpi::SpringModel springModel() {
  zorpi::RouletteGeometry g = zorpi::RouletteGeometry::forCards(43, 1170);
  std::vector<double> counters;
  for (int i = 0; i < 43; ++i) counters.push_back(zorpi::startCounter(i, 360, g.sectionSize));
  zorpi::SpringModel model(g, {827, 0, 827}, counters);
  model.place(true);
  model.order();
  return model;
}

void BM_SpringModelDragging(benchmark::State& state) {
  zorpi::SpringModel model = springModel();
  double now = 0;
  long frames = 0;
  for (auto _ : state) {
    now += 1000.0 / 24;
    model.swipeMoved(200 * std::sin(frames++ * 0.05) + 100, now);
    benchmark::DoNotOptimize(model.frame(now, true, true));
  }
  state.counters["steps/frame"] = benchmark::Counter(static_cast<double>(model.stepsMade()) / std::max(1L, frames));
}
void BM_SpringModelTicking(benchmark::State& state) {
  zorpi::SpringModel model = springModel();
  model.motion.isActive = model.motion.isImpulsed = true;
  model.motion.firstLaunchRotations = 1 << 30;
  double now = 0;
  long frames = 0;
  for (auto _ : state) {
    now += 1000.0 / 24;
    ++frames;
    benchmark::DoNotOptimize(model.frame(now, true, true));
  }
  state.counters["steps/frame"] = benchmark::Counter(static_cast<double>(model.stepsMade()) / std::max(1L, frames));
}
BENCHMARK(BM_SpringModelDragging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpringModelTicking)->Unit(benchmark::kMicrosecond);

// ---------------- the peer: a bare SDL program ----------------

// The same window and renderer, and the same pictures: the 43 covers of a
// first start, the inactive mask and the Great Book, drawn as the hub's are.
struct BareCarousel {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<std::string> coverFiles;
  std::vector<SDL_Texture*> covers;
  SDL_Texture* mask = nullptr;
  SDL_Texture* book = nullptr;

  explicit BareCarousel(const fs::path& docs) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_InitSubSystem(SDL_INIT_VIDEO);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    window = SDL_CreateWindow("peer", 0, 0, 1170, 827, SDL_WINDOW_HIDDEN);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(docs, ec))
      if (entry.is_directory() && entry.path().filename().string().rfind("img", 0) == 0)
        coverFiles.push_back((entry.path() / "low-01.jpg").string());
  }
  ~BareCarousel() {
    unload();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  void load() {
    for (auto& f : coverFiles) covers.push_back(IMG_LoadTexture(renderer, f.c_str()));
    mask = IMG_LoadTexture(renderer, (std::string(ZC_RESOURCE_DIR) + "/thumbnailInactiveMask.png").c_str());
    book = IMG_LoadTexture(renderer, (std::string(ZC_RESOURCE_DIR) + "/libro-de-los-cuentos-color.png").c_str());
  }
  void unload() {
    for (auto* t : covers)
      if (t) SDL_DestroyTexture(t);
    covers.clear();
    for (SDL_Texture** t : {&mask, &book}) {
      if (*t) SDL_DestroyTexture(*t);
      *t = nullptr;
    }
  }
  // Every card: its reflection, a shade, the picture and its mask, around an ellipse.
  void draw(double turn) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < covers.size(); ++i) {
      double a = turn + i * 2 * M_PI / covers.size();
      double s = 0.4 + 0.7 * (1 - std::sin(a)) / 2;
      float w = static_cast<float>(330 * s), h = static_cast<float>(215 * s);
      float x = static_cast<float>(585 + 428 * std::cos(a) - w / 2), y = static_cast<float>(200 - 120 * std::sin(a));
      SDL_FRect card{x, y, w, h}, below{x, y + h, w, h};
      SDL_SetTextureAlphaMod(covers[i], 77);
      SDL_RenderCopyExF(renderer, covers[i], nullptr, &below, 0, nullptr, SDL_FLIP_VERTICAL);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 128);
      SDL_RenderFillRectF(renderer, &below);
      SDL_SetTextureAlphaMod(covers[i], 255);
      SDL_RenderCopyF(renderer, covers[i], nullptr, &card);
      SDL_RenderCopyF(renderer, mask, nullptr, &card);
    }
    SDL_FRect corner{936, 661, 234, 165};
    SDL_RenderCopyF(renderer, book, nullptr, &corner);
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    SDL_RenderPresent(renderer);
    benchmark::DoNotOptimize(px);
  }
};

// The covers of a first start, made once for the peers; the folder stays
// until the benchmarks end.
const fs::path& firstStartDocs() {
  static std::shared_ptr<FreshDirs> dirs;
  static fs::path docs;
  if (!dirs) {
    Quiet quiet;
    MenuApp app;
    std::string error;
    if (app.start(error))
      while (!app.gateRequested() && app.rt().clock.ms() < 10000) app.frame();
    dirs = app.dirs;
    docs = dirs->path() / "docs";
  }
  return docs;
}

void BM_BareSdlFirstCarouselFrame(benchmark::State& state) {
  BareCarousel peer(firstStartDocs());
  if (!peer.renderer || peer.coverFiles.empty()) {
    state.SkipWithError("no renderer or no covers");
    return;
  }
  for (auto _ : state) {
    peer.load();
    peer.draw(0);
    state.PauseTiming();
    peer.unload();
    state.ResumeTiming();
  }
  state.counters["cards"] = static_cast<double>(peer.coverFiles.size());
}
BENCHMARK(BM_BareSdlFirstCarouselFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BareSdlCarouselFrame(benchmark::State& state) {
  BareCarousel peer(firstStartDocs());
  if (!peer.renderer || peer.coverFiles.empty()) {
    state.SkipWithError("no renderer or no covers");
    return;
  }
  peer.load();
  double turn = 0;
  for (auto _ : state) peer.draw(turn += 0.005);
}
BENCHMARK(BM_BareSdlCarouselFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
