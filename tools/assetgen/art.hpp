#pragma once
// The app's drawing style: soft colours, rounded shapes, gentle shading and
// the round, big-eyed mascot. Everything here draws at any size.
#include <string>

#include "tools/assetgen/canvas.hpp"
#include "tools/assetgen/page_scene.hpp"

namespace assetgen {

namespace palette {
inline const RGBA sky = hex(0x9ED8F5), lavender = hex(0xC3B4F2), mint = hex(0x9FE3C5), peach = hex(0xFFC9A3),
                  pink = hex(0xFF9FC2), cream = hex(0xFFF3DA), sun = hex(0xFFD66B), coral = hex(0xFF8A7A),
                  grass = hex(0x8ED081), night = hex(0x3C3F7A), ink = hex(0x34345C), white = hex(0xFFFFFF),
                  mascot = hex(0x6FD3C2), gold = hex(0xF4C24E), wood = hex(0xB7835A), red = hex(0xF0646E),
                  green = hex(0x6CCB73), blue = hex(0x6FA8F0), purple = hex(0xA98BEA), orange = hex(0xFFA45C),
                  grey = hex(0xB9B7C9);
}

// A filled shape with the house shading: drop shadow, top-lit gradient, outline, gloss.
template <class Sdf>
void shaded(Canvas& c, Box box, Sdf&& sdf, RGBA base, float outline, bool shadow = true) {
  if (shadow)
    fill(
        c, box.grown(outline * 3), [&](float x, float y) { return sdf(x, y - outline * 1.2f); },
        Solid{RGBA{0.1f, 0.08f, 0.25f, 0.22f * base.a}}, outline * 2.5f);
  fill(c, box, sdf, vertical(box.y0, lighter(base, 0.28f), box.y1, darker(base, 0.1f)));
  float h = box.y1 - box.y0, w = box.x1 - box.x0;
  fill(
      c, box,
      [&](float x, float y) {
        return sd::intersect(sdf(x, y) + outline * 1.5f,
                             sd::ellipse(x, y, box.x0 + w * 0.4f, box.y0 + h * 0.22f, w * 0.38f, h * 0.2f));
      },
      Solid{RGBA{1, 1, 1, 0.3f * base.a}});
  if (outline > 0) stroke(c, box, sdf, outline, Solid{withAlpha(darker(base, 0.42f), base.a)});
}

// What a mascot drawing looks like.
struct MascotPose {
  float wing = 0;              // -1 (down) .. 1 (up)
  float squash = 0;            // -0.1 (tall) .. 0.1 (wide)
  float lookX = 0, lookY = 0;  // pupils, -1..1
  bool back = false;           // seen from behind
  bool wings = true;
  bool smile = true;
};
// The mascot centred at (cx, cy); `r` is the body's radius.
void drawMascot(Canvas& c, float cx, float cy, float r, const MascotPose& pose = {});

enum class Icon {
  Check,
  Cross,
  Question,
  House,
  Gear,
  Lock,
  ArrowLeft,
  ArrowRight,
  ArrowDown,
  Share,
  Clock,
  Play,
  Book,
  ReadSelf,
  ReadAloud,
  Bulb,
  Bubble,
  Star,
  Plus,
  BackCurve,
  Menu,
  Heart
};
// A glyph centred at (cx, cy), `s` across.
void drawIcon(Canvas& c, Icon icon, float cx, float cy, float s, RGBA colour);
// A round button: shaded disc with a white rim and an icon.
void drawBadge(Canvas& c, float cx, float cy, float r, RGBA base, Icon icon, RGBA iconColour = palette::white);
// Rounded digits and "+" (a stroke font for prices and counters).
void drawNumber(Canvas& c, const std::string& digits, float x, float y, float height, RGBA colour);
// Rounded capital letters for titles (A stroke font of the letters the app's
// name needs: C E I N O P R S T U Z and the space; others are left out),
// centred at (cx, cy), `height` tall, with a dark edge under the colour.
// Returns the width drawn.
float drawTitle(Canvas& c, const std::string& text, float cx, float cy, float height, RGBA colour, RGBA edge);
// The width drawTitle would take for `text` at `height`.
float titleWidth(const std::string& text, float height);
// A soft night/day backdrop with hills; `seed` varies it.
void drawLandscape(Canvas& c, unsigned seed, bool night);
// A crescent moon and a round sun in a soft glow, centred at (x, y), radius r.
void drawGlowingMoon(Canvas& c, float x, float y, float r);
void drawGlowingSun(Canvas& c, float x, float y, float r, RGBA colour);
// A little star, as scattered over skies and sparkles.
void drawSparkle(Canvas& c, float cx, float cy, float r, RGBA colour);

// Costume `n` (1..24) on a canvas of any size: an opaque figure with a
// transparent face opening. With `maskOnly` it paints the costume's outline,
// opening included, white on black instead.
void drawCostume(Canvas& c, int n, bool maskOnly);

// Scenery parts. A rolling hill: ground below a wave line.
void hill(Canvas& c, float base, float amp, float freq, float phase, RGBA colour);
void cloud(Canvas& c, float cx, float cy, float s, float alpha);
// A round-topped tree standing on `ground` at x; `s` is its height.
void tree(Canvas& c, float x, float ground, float s, RGBA leaves);
void flower(Canvas& c, float x, float y, float s, RGBA petals);
void house(Canvas& c, float x, float ground, float s, RGBA walls, RGBA roof);
// A story page picture in the house style, drawn from its scene: the place
// in the light of its time of day and every figure standing, flying or
// swimming in it. The same story, page and scene always give the same
// picture. With `transparentSky` the sky is left clear, for pages laid over
// the scrolling background.
Canvas drawStoryPage(const std::string& storyId, int page, const PageScene& scene, int width, int height,
                     bool transparentSky = false);
// The same with defaultPageScene, for a story without texts.
Canvas drawStoryPage(const std::string& storyId, int page, int width, int height);
// The cover of a story (its first page with a title band), for the card thumbnails.
Canvas drawStoryCover(const std::string& storyId, const PageScene& firstPage, int width, int height);
// Box-filtered reduction, for the low-resolution copies of pictures.
Canvas downscale(const Canvas& src, int width, int height);

}  // namespace assetgen
