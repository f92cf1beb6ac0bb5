// The least a program on this stack does to show a first frame: start SDL's
// video on the driver the app uses (offscreen when asked for headless), open
// a window of the app's size, make a renderer, clear and present one frame,
// say so on its standard error ("presented"), then quit. The launch benchmark
// times it beside the app's own launch.
//
// Built a second time with BARE_PICTURE, it also loads a picture with
// SDL_image and draws it over the whole window before presenting: the floor
// for a first frame that shows a picture, as the app's splash does.
//
//   bench-bare-sdl-frame [--headless]
//   bench-bare-sdl-picture [--headless] PICTURE
#include <SDL.h>
#ifdef BARE_PICTURE
#include <SDL_image.h>
#endif

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1170, 827,
                                        headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
#ifdef BARE_PICTURE
  SDL_Texture* picture = argc > 1 ? IMG_LoadTexture(renderer, argv[argc - 1]) : nullptr;
  if (!picture) return 1;
  SDL_RenderCopy(renderer, picture, nullptr, nullptr);
#endif
  SDL_RenderPresent(renderer);
  // Wait for the frame as a shown window's swap would.
  uint32_t pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  std::fputs("presented\n", stderr);  // the launch benchmark stops its clock here
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
