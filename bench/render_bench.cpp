// One frame of a heavy scene at 1170 by 827: a full-screen page picture, 40
// scaled and turned cards of four layers each, 20 text lines, one masked group
// and one gradient; on the accelerated renderer under the offscreen driver and
// on the software renderer.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display.hpp"
#include "engine/io/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/text/text_engine.hpp"

namespace {

struct HeavyScene {
  engine::ContentArea area;
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::Renderer> renderer;
  std::shared_ptr<engine::TextEngine> text;
  std::vector<engine::GroupPtr> cards;
  SDL_Window* window = nullptr;

  explicit HeavyScene(bool software) {
    engine::setLogSilenced(true);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_InitSubSystem(SDL_INIT_VIDEO);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    window = SDL_CreateWindow("bench", 0, 0, 1170, 827, SDL_WINDOW_HIDDEN);
    area.setWindowSize(1170, 827);
    display = std::make_unique<engine::Display>(area);
    display->setPathResolver(
        [](const std::string& f, engine::BaseDir) { return std::string(ZC_RESOURCE_DIR) + "/" + f; });
    std::string err;
    engine::RendererOptions opts;
    opts.software = software;
    renderer = engine::Renderer::create(window, *display, opts, err);
    text = engine::installTextEngine(ZC_RESOURCE_DIR);
    if (renderer) renderer->setTextEngine(text);
    build();
  }
  ~HeavyScene() {
    cards.clear();
    display.reset();
    renderer.reset();
    SDL_DestroyWindow(window);
  }

  void build() {
    engine::Group* root = display->stage().scenes.get();
    auto page = display->newImageRect(root, "default.jpg", engine::BaseDir::Resource, 1170, 827);
    page->x = 585;
    page->y = 413.5;
    auto sky = display->newRect(root, 585, 413.5, 1170, 827);
    sky->fill = engine::Paint::gradient({0, 0, 0, 0}, {0, 0, 0.2f, 0.6f}, "down");
    for (int i = 0; i < 40; ++i) {
      auto card = display->newGroup(root);
      card->x = 80 + (i % 10) * 112;
      card->y = 120 + (i / 10) * 180;
      card->xScale = card->yScale = 0.35 + 0.01 * (i % 7);
      card->rotation = -12 + (i * 7) % 25;
      auto reflection = display->newImageRect(card.get(), "surprise-box3.jpg", engine::BaseDir::Resource, 300, 215);
      reflection->y = 215;
      reflection->yScale = -1;
      reflection->alpha = 0.3;
      auto fade = display->newRect(card.get(), 0, 215, 360, 215);
      fade->fill = engine::Paint::gradient({0, 0, 0, 0}, {0, 0, 0, 1}, "down");
      display->newImageRect(card.get(), i % 2 ? "surprise-fantasy3.jpg" : "surprise-magic-ink3.jpg",
                            engine::BaseDir::Resource, 300, 215);
      display->newImageRect(card.get(), "old-frame-v2.png", engine::BaseDir::Resource, 330, 236.5);
      cards.push_back(card);
    }
    for (int i = 0; i < 20; ++i) {
      auto t =
          i % 2 ? display->newEmbossedText(root, "¡Había una vez un búho que cantaba!", 585, 40 + i * 38, "McLaren", 28)
                : display->newText(root, "Érase una vez una niña muy valiente", 585, 40 + i * 38, "Bubblegum Sans", 28);
      t->fill = engine::Paint::solid({1, 1, 0.9f, 1});
    }
    auto avatar = display->newGroup(root);
    avatar->x = 900;
    avatar->y = 600;
    auto photo = display->newImageRect(avatar.get(), "profile/familia.jpg", engine::BaseDir::Resource, 300, 300);
    (void)photo;
    auto costume = display->newImage(avatar.get(), "profile_d0005.png");
    costume->xScale = costume->yScale = 1.5;
    avatar->setMask("profilemask_d0005.png");
    avatar->mask->scaleX = avatar->mask->scaleY = 1.5;
  }

  void frame(int n) {
    // Cards sway a little every frame, as the carousel's do.
    for (size_t i = 0; i < cards.size(); ++i) cards[i]->rotation += (n % 2 ? 0.5 : -0.5) * (i % 3);
    renderer->drawStage();
    // Read one pixel back so that the time includes the GPU finishing its work.
    uint32_t px;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer->sdl(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    SDL_RenderPresent(renderer->sdl());
    benchmark::DoNotOptimize(px);
  }
};

void heavyFrame(benchmark::State& state, bool software) {
  HeavyScene scene(software);
  if (!scene.renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  scene.frame(0);  // textures and the mask composite are made once
  int n = 1;
  for (auto _ : state) scene.frame(n++);
  state.SetLabel(scene.renderer->backend() + (scene.renderer->accelerated() ? " (accelerated)" : ""));
}

void BM_HeavyFrameAccelerated(benchmark::State& state) { heavyFrame(state, false); }
void BM_HeavyFrameSoftware(benchmark::State& state) { heavyFrame(state, true); }

BENCHMARK(BM_HeavyFrameAccelerated)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HeavyFrameSoftware)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
