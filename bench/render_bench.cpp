// One frame of a heavy scene at 1170 by 827: a full-screen page picture, 40
// scaled and turned cards of four layers each, 20 text lines, one masked group
// and one gradient; on the accelerated renderer under the offscreen driver and
// on the software renderer. Each is alternated in one run with a bare
// SDL_Renderer loop on the same renderer drawing the same textured quads and
// texts: the stack's own limit beside the app's display tree.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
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

  // Cards sway a little every frame, as the carousel's do.
  void sway(int n) {
    for (size_t i = 0; i < cards.size(); ++i) cards[i]->rotation += (n % 2 ? 0.5 : -0.5) * (i % 3);
  }
  // Reads one pixel back, so that the time includes the GPU finishing its
  // work, and presents.
  void finishAndPresent() {
    uint32_t px;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer->sdl(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    SDL_RenderPresent(renderer->sdl());
    benchmark::DoNotOptimize(px);
  }
  void frame(int n) {
    sway(n);
    renderer->drawStage();
    finishAndPresent();
  }
};

// The same picture drawn straight with SDL_Renderer: the textures loaded and
// the texts rendered once, then each frame the same quads (turned and scaled
// through SDL_RenderGeometry, as the cards are), the gradients as coloured
// quads, and the masked avatar as its one composited quad.
struct BareFrame {
  SDL_Renderer* r;
  SDL_Texture *page = nullptr, *reflection = nullptr, *fantasy = nullptr, *ink = nullptr, *frame = nullptr,
              *avatar = nullptr;
  std::vector<SDL_Texture*> lines;
  std::vector<int> lineW, lineH;

  BareFrame(SDL_Renderer* renderer, engine::TextEngine& text) : r(renderer) {
    auto load = [&](const char* f) { return IMG_LoadTexture(r, (std::string(ZC_RESOURCE_DIR) + "/" + f).c_str()); };
    page = load("default.jpg");
    reflection = load("surprise-box3.jpg");
    fantasy = load("surprise-fantasy3.jpg");
    ink = load("surprise-magic-ink3.jpg");
    frame = load("old-frame-v2.png");
    avatar = load("profile_d0005.png");
    for (int i = 0; i < 20; ++i) {
      const char* font = i % 2 ? "McLaren" : "Bubblegum Sans";
      TTF_Font* f = TTF_OpenFont(text.fonts().fileFor(font).c_str(), 28);
      SDL_Surface* sf =
          f ? TTF_RenderUTF8_Blended(
                  f, i % 2 ? "¡Había una vez un búho que cantaba!" : "Érase una vez una niña muy valiente",
                  SDL_Color{255, 255, 230, 255})
            : nullptr;
      lines.push_back(sf ? SDL_CreateTextureFromSurface(r, sf) : nullptr);
      lineW.push_back(sf ? sf->w : 0);
      lineH.push_back(sf ? sf->h : 0);
      if (sf) SDL_FreeSurface(sf);
      if (f) TTF_CloseFont(f);
    }
  }
  ~BareFrame() {
    for (SDL_Texture* t : {page, reflection, fantasy, ink, frame, avatar})
      if (t) SDL_DestroyTexture(t);
    for (SDL_Texture* t : lines)
      if (t) SDL_DestroyTexture(t);
  }
  bool ready() const { return page && reflection && fantasy && ink && frame && avatar; }

  // A w by h quad centred at (cx, cy) in a card's own units, through the
  // card's turn and scale, at (x, y).
  void quad(SDL_Texture* t, double x, double y, double deg, double scale, double cx, double cy, double w, double h,
            double yScale, SDL_Color top, SDL_Color bottom) {
    const double a = deg * M_PI / 180, c = std::cos(a) * scale, sn = std::sin(a) * scale;
    const double hw = w / 2, hh = h / 2 * yScale;
    const double lx[4] = {cx - hw, cx + hw, cx + hw, cx - hw}, ly[4] = {cy - hh, cy - hh, cy + hh, cy + hh};
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    SDL_Vertex vx[4];
    for (int i = 0; i < 4; ++i)
      vx[i] = {
          {float(x + lx[i] * c - ly[i] * sn), float(y + lx[i] * sn + ly[i] * c)}, i < 2 ? top : bottom, {u[i], v[i]}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, vx, 4, idx, 6);
  }

  void draw(const std::vector<engine::GroupPtr>& cards) {
    const SDL_Color white{255, 255, 255, 255}, clear{0, 0, 0, 0}, black{0, 0, 0, 255};
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, page, nullptr, nullptr);
    quad(nullptr, 585, 413.5, 0, 1, 0, 0, 1170, 827, 1, clear, SDL_Color{0, 0, 51, 153});  // the sky
    for (size_t i = 0; i < cards.size(); ++i) {
      const auto& k = *cards[i];
      quad(reflection, k.x, k.y, k.rotation, k.xScale, 0, 215, 300, 215, -1, SDL_Color{255, 255, 255, 77},
           SDL_Color{255, 255, 255, 77});
      quad(nullptr, k.x, k.y, k.rotation, k.xScale, 0, 215, 360, 215, 1, clear, black);
      quad(i % 2 ? fantasy : ink, k.x, k.y, k.rotation, k.xScale, 0, 0, 300, 215, 1, white, white);
      quad(frame, k.x, k.y, k.rotation, k.xScale, 0, 0, 330, 236.5, 1, white, white);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i]) continue;
      SDL_Rect dst{585 - lineW[i] / 2, int(40 + i * 38) - lineH[i] / 2, lineW[i], lineH[i]};
      SDL_RenderCopy(r, lines[i], nullptr, &dst);
    }
    SDL_Rect av{900 - 150, 600 - 150, 300, 300};
    SDL_RenderCopy(r, avatar, nullptr, &av);
  }
};

// The app's frame and the bare loop's, alternated on one renderer.
void heavyFrame(benchmark::State& state, bool software) {
  HeavyScene scene(software);
  if (!scene.renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  BareFrame bare(scene.renderer->sdl(), *scene.text);
  if (!bare.ready()) {
    state.SkipWithError("the bare loop's pictures did not load");
    return;
  }
  scene.frame(0);  // textures and the mask composite are made once
  int n = 1, m = 1;
  benchsupport::alternate(state, {{"app",
                                   [&] {
                                     scene.frame(n++);
                                     return true;
                                   }},
                                  {"bareSdl", [&] {
                                     scene.sway(m++);
                                     bare.draw(scene.cards);
                                     scene.finishAndPresent();
                                     return true;
                                   }}});
  state.SetLabel(scene.renderer->backend() + (scene.renderer->accelerated() ? " (accelerated)" : ""));
}

void BM_HeavyFrameAcceleratedVsBareSdl(benchmark::State& state) { heavyFrame(state, false); }
void BM_HeavyFrameSoftwareVsBareSdl(benchmark::State& state) { heavyFrame(state, true); }

BENCHMARK(BM_HeavyFrameAcceleratedVsBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HeavyFrameSoftwareVsBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
