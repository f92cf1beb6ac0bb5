// The main menu's own work, headless on the accelerated renderer (the
// offscreen driver), after an offline first start: 43 stories, an empty
// Great Book. Each app measure is alternated in one run with a bare SDL
// program's (benchsupport::alternate):
//   - the gate's request for the menu to the menu's first drawn frame (the
//     build of 43 cards and the Spring, then the draw), beside a bare SDL
//     program that decodes, uploads and draws the same pictures;
//   - one frame of the Spring in focus while a finger drags and while a spin
//     ticks (the model plus the draw), beside the bare program drawing the
//     same 43 four-layer cards on the same renderer;
//   - the Spring's model alone for the same two frames (plain numbers, no peer).
// Every frame ends by reading one pixel back, so that the time includes the
// renderer finishing its work; the app's own thread's CPU time is reported
// beside, without the threads in which the software GPU rasterises.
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
#include "bench/bench_support.hpp"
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

// Waits for the renderer to finish what it was given.
void readOnePixel(SDL_Renderer* renderer) {
  if (!renderer) return;
  uint32_t px = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
  benchmark::DoNotOptimize(px);
}

// Log lines stay off for as long as it lives (the app's destruction included).
struct Quiet {
  Quiet() { engine::setLogSilenced(true); }
  ~Quiet() { engine::setLogSilenced(false); }
};

// An offline app on a fresh documents folder, its frames timed by the caller.
struct MenuApp {
  std::shared_ptr<benchsupport::ScratchDir> dirs = std::make_shared<benchsupport::ScratchDir>();
  std::unique_ptr<zorpi::AppShell> shell;
  SDL_Renderer* sdl = nullptr;

  bool start() {
    zorpi::LaunchOptions o;
    o.headless = true;
    o.dataDir = (dirs->path() / "docs").string();
    o.tempDir = (dirs->path() / "tmp").string();
    o.resourceDir = ZC_RESOURCE_DIR;
    o.settings.emplace_back(zorpi::setting::kProbeUrl, "http://127.0.0.1:1/probe");
    o.settings.emplace_back(zorpi::setting::kPlatformName, "Linux");
    o.settings.emplace_back("locale", "es_ES");
    shell = std::make_unique<zorpi::AppShell>(o);
    std::string error;
    int status = 0;
    if (!shell->start(error, status)) return false;
    if (shell->window().sdlWindow()) sdl = SDL_GetRenderer(shell->window().sdlWindow());
    return true;
  }
  engine::Runtime& rt() { return shell->runtime(); }
  void frame() {
    rt().frame();
    readOnePixel(sdl);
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
    if (!visit()) return false;
    shell->context().state.zorpiGoto = "roulette";
    for (int i = 0; i < 24; ++i) frame();
    return shell->context().state.rouletteFocus;
  }
};

// The covers of a first start, made once for the peers; the folder stays
// until the benchmarks end.
const fs::path& firstStartDocs() {
  static std::shared_ptr<benchsupport::ScratchDir> dirs;
  static fs::path docs;
  if (!dirs) {
    Quiet quiet;
    MenuApp app;
    if (app.start())
      while (!app.gateRequested() && app.rt().clock.ms() < 10000) app.frame();
    dirs = app.dirs;
    docs = dirs->path() / "docs";
  }
  return docs;
}

// The peer: the same pictures (the 43 covers of a first start, the inactive
// mask, the Great Book) decoded with SDL_image and drawn with SDL_Renderer as
// the hub and the Spring draw them.
struct BareCarousel {
  SDL_Window* window = nullptr;  // own window, when not drawing on the app's renderer
  SDL_Renderer* renderer = nullptr;
  std::vector<std::string> coverFiles;
  std::vector<SDL_Texture*> covers;
  SDL_Texture* mask = nullptr;
  SDL_Texture* book = nullptr;

  // On its own window and accelerated renderer, or on `shared`.
  explicit BareCarousel(const fs::path& docs, SDL_Renderer* shared = nullptr) : renderer(shared) {
    if (!renderer) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_InitSubSystem(SDL_INIT_VIDEO);
      IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
      window = SDL_CreateWindow("peer", 0, 0, 1170, 827, SDL_WINDOW_HIDDEN);
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(docs, ec))
      if (entry.is_directory() && entry.path().filename().string().rfind("img", 0) == 0)
        coverFiles.push_back((entry.path() / "low-01.jpg").string());
  }
  ~BareCarousel() {
    unload();
    if (window) {
      SDL_DestroyRenderer(renderer);
      SDL_DestroyWindow(window);
    }
  }
  bool ready() const { return renderer && !coverFiles.empty(); }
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
  // Every card: its reflection, a shade, the picture and its mask, around an
  // ellipse; the Book in its corner.
  void draw(double turn) {
    SDL_SetRenderTarget(renderer, nullptr);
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
    readOnePixel(renderer);
    SDL_RenderPresent(renderer);
  }
};

// ---------------- the gate to the first drawn frame ----------------

void BM_MenuFirstFrameVsBareSdl(benchmark::State& state) {
  Quiet quiet;
  const fs::path& docs = firstStartDocs();
  double last = 0, buildMs = 0, drawMs = 0, cpuMs = 0;
  int cards = 0, appRuns = 0;
  std::unique_ptr<MenuApp> app;
  std::unique_ptr<BareCarousel> peer;
  benchsupport::Contestant menu{"app",
                                [&] {
                                  engine::Runtime& rt = app->rt();
                                  // The draws are timed on their own: what comes before the gate
                                  // frame's draw is the menu's build (the start-up's own share of
                                  // that frame is a check). The menu fades in from opacity 0, so
                                  // it is first drawn, its pictures decoded and uploaded, in the
                                  // frame after the gate's.
                                  Clock::time_point drawStart{}, begin{};
                                  auto render = rt.render;
                                  rt.render = [&] {
                                    drawStart = Clock::now();
                                    if (render) render();
                                  };
                                  double cpuBegin = 0;
                                  while (!app->gateRequested() && rt.clock.ms() < 10000) {
                                    begin = Clock::now();
                                    cpuBegin = threadCpuMs();
                                    app->frame();
                                  }
                                  if (!app->visit()) return false;
                                  buildMs += std::chrono::duration<double, std::milli>(drawStart - begin).count();
                                  app->frame();
                                  drawMs += msSince(drawStart);
                                  cpuMs += threadCpuMs() - cpuBegin;
                                  last = msSince(begin) / 1000;
                                  cards = app->visit()->spring->model().cardCount();
                                  ++appRuns;
                                  return true;
                                },
                                [&] {
                                  peer.reset();
                                  app = std::make_unique<MenuApp>();
                                  app->start();
                                }};
  benchsupport::Contestant bare{"bareSdl",
                                [&] {
                                  auto begin = Clock::now();
                                  peer->load();
                                  peer->draw(0);
                                  last = msSince(begin) / 1000;
                                  return true;
                                },
                                [&] {
                                  app.reset();
                                  peer = std::make_unique<BareCarousel>(docs);
                                }};
  benchsupport::alternate(state, {menu, bare}, [&] { return last; });
  app.reset();
  peer.reset();
  if (appRuns == 0) return;
  state.counters["cards"] = cards;
  state.counters["buildMs"] = buildMs / appRuns;
  state.counters["firstDrawMs"] = drawMs / appRuns;
  // The two frames' work on the app's own thread.
  state.counters["appCpuMs"] = cpuMs / appRuns;
}
BENCHMARK(BM_MenuFirstFrameVsBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ---------------- Spring frames ----------------

enum class SpringMode { Dragging, Ticking };

// The Spring kept in one mode, one app frame against one bare frame on the
// same renderer.
void springFrames(benchmark::State& state, SpringMode mode) {
  Quiet quiet;
  MenuApp app;
  if (!app.start() || !app.openSpring() || !app.sdl) {
    state.SkipWithError("the Spring did not open");
    return;
  }
  BareCarousel peer(firstStartDocs(), app.sdl);
  peer.load();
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
  double turn = 0, cpuMs = 0;
  long steps0 = v.spring->model().stepsMade();
  benchsupport::alternate(state, {{"app",
                                   [&] {
                                     double cpu = threadCpuMs();
                                     if (mode == SpringMode::Dragging) {
                                       // Back and forth, far enough from the touch-down to keep it turning.
                                       double x = 585 + 200 * std::sin(frames * 0.05);
                                       rt.input.touch("moved", x, 320, 0, rt.clock.ms());
                                     }
                                     app.frame();
                                     ++frames;
                                     cpuMs += threadCpuMs() - cpu;
                                     return true;
                                   }},
                                  {"bareSdl", [&] {
                                     peer.draw(turn += 0.005);
                                     return true;
                                   }}});
  if (frames == 0) return;
  state.counters["appCpuMs"] = cpuMs / frames;
  state.counters["steps/frame"] = static_cast<double>(v.spring->model().stepsMade() - steps0) / frames;
}

void BM_SpringFrameDraggingVsBareSdl(benchmark::State& state) { springFrames(state, SpringMode::Dragging); }
void BM_SpringFrameTickingVsBareSdl(benchmark::State& state) { springFrames(state, SpringMode::Ticking); }
BENCHMARK(BM_SpringFrameDraggingVsBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK(BM_SpringFrameTickingVsBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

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
  state.counters["steps/frame"] = static_cast<double>(model.stepsMade()) / std::max(1L, frames);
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
  state.counters["steps/frame"] = static_cast<double>(model.stepsMade()) / std::max(1L, frames);
}
BENCHMARK(BM_SpringModelDragging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpringModelTicking)->Unit(benchmark::kMicrosecond);

}  // namespace
