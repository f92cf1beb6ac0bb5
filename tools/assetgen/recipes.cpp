/*
 * Turns one manifest entry into a finished asset file, either a picture painted from
 * signed-distance shapes or a synthesised sound. generate is the way in: the file extension picks
 * sound or picture, the recipe name picks a drawing function from pictureRecipes, and that
 * function paints into a fresh canvas through a Ctx that also carries the entry's arguments. The
 * painted canvas then passes through cutEdges before an encoder writes it, so a see-through
 * picture that loses part of its drawing gives an error text instead of a file. knownRecipe
 * answers beforehand whether an entry names something that can be made. Recipes keep no state
 * between calls, and the random ones use fixed seeds, so the same entry gives the same layout
 * again.
 */
#include "tools/assetgen/recipes.hpp"

#include <cstdio>
#include <functional>
#include <map>
#include <numbers>

#include "tools/assetgen/art.hpp"
#include "tools/assetgen/encode.hpp"
#include "tools/assetgen/synth.hpp"

namespace assetgen {

namespace {
constexpr float pi = std::numbers::pi_v<float>;
// Samples per second for both the synthesis and the file writers in generate. All must get the
// same number, or a sound would play at the wrong speed and pitch.
constexpr int kSampleRate = 22050;

using namespace palette;

// Looks up a colour word from the manifest. A word outside the table gives blue and no error, so a
// misspelling shows only in the finished picture. Palette colours such as white, cream or wood are
// not in the table, so "cream" also comes out blue.
RGBA colourNamed(const std::string& n) {
  static const std::map<std::string, RGBA> names{
      {"green", green}, {"red", red},           {"blue", blue},   {"orange", orange}, {"purple", purple},
      {"pink", pink},   {"mint", mint},         {"gold", gold},   {"grey", grey},     {"coral", coral},
      {"sky", sky},     {"lavender", lavender}, {"peach", peach}, {"sun", sun},       {"teal", mascot}};
  auto it = names.find(n);
  return it == names.end() ? blue : it->second;
}

// Works like colourNamed, but falls back to the star. To make a new Icon value usable from the
// manifest, add its word here as well.
Icon iconNamed(const std::string& n) {
  static const std::map<std::string, Icon> names{
      {"check", Icon::Check},    {"cross", Icon::Cross},       {"question", Icon::Question},
      {"house", Icon::House},    {"gear", Icon::Gear},         {"lock", Icon::Lock},
      {"left", Icon::ArrowLeft}, {"right", Icon::ArrowRight},  {"down", Icon::ArrowDown},
      {"share", Icon::Share},    {"clock", Icon::Clock},       {"play", Icon::Play},
      {"book", Icon::Book},      {"readself", Icon::ReadSelf}, {"readaloud", Icon::ReadAloud},
      {"bulb", Icon::Bulb},      {"bubble", Icon::Bubble},     {"star", Icon::Star},
      {"plus", Icon::Plus},      {"back", Icon::BackCurve},    {"menu", Icon::Menu},
      {"heart", Icon::Heart}};
  auto it = names.find(n);
  return it == names.end() ? Icon::Star : it->second;
}

// What a recipe gets to work with. It holds references, so the canvas and the entry must outlive
// it; generate builds all of them on its stack for one picture. Recipes express sizes as fractions
// of w, h or s, which lets one recipe serve entries of different sizes.
struct Ctx {
  Canvas& c;
  const Entry& e;
  float w, h, s;  // canvas size and its shorter side
  float cx() const { return w / 2; }
  float cy() const { return h / 2; }
  Box all() const { return {0, 0, w, h}; }
};

// A distance function that is negative, and so inside, at every point. The value lies ten units
// from the zero line, well away from the band where edges are smoothed, so a fill with it covers
// its whole box evenly.
auto everywhere = [](float, float) { return -10.f; };

void background(Ctx& k, RGBA top, RGBA bottom) { fill(k.c, k.all(), everywhere, vertical(0, top, k.h, bottom)); }

// ---- buttons and icons ----

void badge(Ctx& k) {
  // The "off" mark wins over the named colour, so a disabled badge is grey whatever the manifest
  // says. With a radius of 0.48 of the short side, a 100-pixel badge has 2 pixels free on each
  // side.
  RGBA base = colourNamed(k.e.arg(1));
  if (k.e.hasArg("off")) base = grey;
  drawBadge(k.c, k.cx(), k.cy(), k.s * 0.48f, base, iconNamed(k.e.arg(0)));
}

// An icon on its own, shaded, with no disc behind it.
void plainIcon(Ctx& k) {
  // Draws the icon twice, each time on its own layer: first a darker, larger one moved down, then
  // the coloured face over it. At a size of 100 the dark icon measures 98 and the face about 90,
  // so a dark rim shows, thicker below.
  RGBA base = colourNamed(k.e.arg(1));
  Icon icon = iconNamed(k.e.arg(0));
  float sz = k.s * 0.98f;
  Canvas glyph = Canvas::layerFor(k.c);
  drawIcon(glyph, icon, k.cx(), k.cy() - k.s * 0.02f, sz, darker(base, 0.45f));
  // The offset is cut to whole pixels: 34 pixels and up give a shift of at least 1, while 33 gives
  // int(0.99) = 0 and the rim then comes only from the difference in size.
  k.c.draw(glyph, 0, int(k.s * 0.03f));
  Canvas face = Canvas::layerFor(k.c);
  drawIcon(face, icon, k.cx(), k.cy() - k.s * 0.02f, sz * 0.92f, base);
  k.c.draw(face, 0, 0);
}

void pillButton(Ctx& k) {
  RGBA base = colourNamed(k.e.arg(0, "green"));
  bool pressed = k.e.hasArg("pressed");
  if (pressed) base = darker(base, 0.18f);
  // Room below for the shadow (about 0.1 of the short side), pressed or not.
  float inset = k.s * (pressed ? 0.13f : 0.1f), r = (k.h - 2 * inset) / 2;
  // Pressing shrinks the pill and moves it down so that its lower edge stays put. With a 100-pixel
  // short side that is also the height, the normal pill spans 10 to 90; pressed, the inset of 13
  // and the shift of 3 give 16 to 90. Only the top sinks. Change the insets and this shift
  // together.
  float dy = pressed ? k.s * 0.03f : 0;
  shaded(
      k.c, k.all(),
      [&](float x, float y) { return sd::roundRect(x, y - dy, inset, inset, k.w - 2 * inset, k.h - 2 * inset, r); },
      base, k.s * 0.04f);
  drawIcon(k.c, Icon::Play, k.cx(), k.cy() + dy, k.h * 0.6f, white);
}

void switchPicture(Ctx& k) {
  bool on = k.e.arg(0) == "on";
  // The radius is half the track's height (0.84 h), which makes the ends full half circles. The
  // knob's centre sits half a height from either end, so the two states differ only when the
  // picture is wider than it is high. The icon goes to the end the knob has left free.
  float r = k.h * 0.42f;
  RGBA track = on ? green : grey;
  shaded(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::roundRect(x, y, k.h * 0.08f, k.h * 0.08f, k.w - k.h * 0.16f, k.h * 0.84f, r);
      },
      track, k.h * 0.05f, false);
  float kx = on ? k.w - k.h * 0.5f : k.h * 0.5f;
  shaded(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, kx, k.cy(), r * 0.82f); }, white, k.h * 0.04f);
  drawIcon(k.c, on ? Icon::Check : Icon::Cross, on ? k.h * 0.55f : k.w - k.h * 0.55f, k.cy(), k.h * 0.5f,
           RGBA{1, 1, 1, 0.85f});
}

// Round flag badges: a circle clipped around simple stripes and crosses.
void flag(Ctx& k) {
  // The design is painted on its own layer and laid over the shadow, followed by the gloss and
  // then the white rim. The rim comes last because it hides the smoothed edge of the disc where
  // the stripes end. A code not matched below gets the globe.
  std::string which = k.e.arg(0);
  float cx = k.cx(), cy = k.cy(), r = k.s * 0.44f;
  auto disc = [&](float x, float y) { return sd::circle(x, y, cx, cy, r); };
  Canvas art = Canvas::layerFor(k.c);
  Box b = k.all();
  // One horizontal stripe: the slab between y0 and y1 intersected with the disc. Callers can
  // therefore give plain heights and leave the round outline to this helper.
  auto band = [&](float y0, float y1, RGBA col) {
    fill(
        art, b, [&](float x, float y) { return sd::intersect(disc(x, y), std::max(y0 - y, y - y1)); }, Solid{col});
  };
  if (which == "es") {
    band(cy - r, cy - r / 2, red);
    band(cy - r / 2, cy + r / 2, sun);
    band(cy + r / 2, cy + r, red);
  } else if (which == "es-lat") {  // a sun over sky and green land
    band(cy - r, cy + r * 0.2f, hex(0x7FC8F0));
    band(cy + r * 0.2f, cy + r, green);
    drawSparkle(art, cx, cy - r * 0.15f, r * 0.5f, sun);
    fill(
        art, b, [&](float x, float y) { return sd::circle(x, y, cx, cy - r * 0.15f, r * 0.24f); }, Solid{sun});
  } else if (which == "us") {
    // Seven stripes, each 2r/7 high, with red for even i, so both the top one (0) and the bottom
    // one (6) are red.
    for (int i = 0; i < 7; ++i) band(cy - r + i * 2 * r / 7, cy - r + (i + 1) * 2 * r / 7, i % 2 ? white : red);
    fill(
        art, b,
        [&](float x, float y) {
          // Starts 2 pixels beyond the disc's upper left and is r + 2 wide and high, so it ends
          // exactly at the centre. The disc trims the excess, leaving the upper left quarter.
          return sd::intersect(disc(x, y), sd::roundRect(x, y, cx - r - 2, cy - r - 2, r + 2, r + 2, 0));
        },
        Solid{hex(0x4C5FB8)});
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        drawSparkle(art, cx - r * (0.78f - 0.28f * i), cy - r * (0.78f - 0.28f * j), r * 0.08f, white);
  } else if (which == "uk") {
    fill(art, b, disc, Solid{hex(0x3F58B0)});
    // Diagonals and cross take their half width as a parameter because each is painted twice, wide
    // in white and then narrow in red, which leaves white borders. The upright cross must follow
    // the diagonals to cover them in the middle.
    auto diag = [&](float x, float y, float hw) {
      return sd::unite(sd::capsule(x, y, {cx - r, cy - r}, {cx + r, cy + r}, hw),
                       sd::capsule(x, y, {cx + r, cy - r}, {cx - r, cy + r}, hw));
    };
    // The distance to the nearer of two endless lines, so the arms have no ends of their own;
    // intersecting with the disc is what stops them.
    auto cross = [&](float x, float y, float hw) { return std::min(std::fabs(x - cx), std::fabs(y - cy)) - hw; };
    fill(
        art, b, [&](float x, float y) { return sd::intersect(disc(x, y), diag(x, y, r * 0.16f)); }, Solid{white});
    fill(
        art, b, [&](float x, float y) { return sd::intersect(disc(x, y), diag(x, y, r * 0.06f)); }, Solid{red});
    fill(
        art, b, [&](float x, float y) { return sd::intersect(disc(x, y), cross(x, y, r * 0.24f)); }, Solid{white});
    fill(
        art, b, [&](float x, float y) { return sd::intersect(disc(x, y), cross(x, y, r * 0.13f)); }, Solid{red});
  } else {  // automatic: a little globe
    fill(art, b, disc, Solid{hex(0x7FC8F0)});
    auto land = [&](float x, float y) {
      return sd::smoothUnite(sd::ellipse(x, y, cx - r * 0.3f, cy - r * 0.2f, r * 0.35f, r * 0.25f),
                             sd::ellipse(x, y, cx + r * 0.3f, cy + r * 0.35f, r * 0.3f, r * 0.2f), r * 0.2f);
    };
    fill(
        art, b, [&](float x, float y) { return sd::intersect(disc(x, y), land(x, y)); }, Solid{green});
    auto grid = [&](float x, float y) {
      // Taking the absolute distance to an outline and subtracting a half width turns a filled
      // shape into a thin line. Here the ellipse becomes the curved meridians; the equator uses
      // the same step on a straight line.
      float meridian = std::fabs(sd::ellipse(x, y, cx, cy, r * 0.45f, r)) - r * 0.02f;
      float equator = std::fabs(y - cy) - r * 0.02f;
      return sd::intersect(disc(x, y), sd::unite(meridian, equator));
    };
    fill(art, b, grid, Solid{RGBA{1, 1, 1, 0.7f}});
  }
  fill(
      k.c, b, [&](float x, float y) { return disc(x, y - r * 0.05f); }, Solid{RGBA{0.1f, 0.1f, 0.3f, 0.25f}},
      r * 0.08f);
  k.c.draw(art, 0, 0);
  fill(
      k.c, b,
      [&](float x, float y) {
        // Adding to a distance shrinks its shape. The gloss is held 0.08 r inside the disc, which
        // keeps it off the edge where the rim is drawn next.
        return sd::intersect(disc(x, y) + r * 0.08f,
                             sd::ellipse(x, y, cx - r * 0.2f, cy - r * 0.5f, r * 0.6f, r * 0.3f));
      },
      Solid{RGBA{1, 1, 1, 0.3f}});
  stroke(k.c, b, disc, r * 0.09f, Solid{white});
}

// ---- the mascot ----

void mascotPicture(Ctx& k) {
  MascotPose p;
  p.wing = 0.3f;
  drawMascot(k.c, k.cx(), k.cy() + k.s * 0.05f, k.s * 0.3f, p);
}

// A strip of frames; each frame differs in wing beat and squash.
void mascotSheet(Ctx& k) {
  // The frame count must be a number of at least 1: it divides the width, and std::stoi throws on
  // text that holds no number. The other sheet recipes read their count in the same way.
  int frames = std::stoi(k.e.arg(0, "3"));
  bool back = k.e.hasArg("back");
  float fw = k.w / frames;
  for (int i = 0; i < frames; ++i) {
    MascotPose p;
    // Runs from 0 in the first frame to 1 in the last. Three frames give t = 0, 0.5 and 1, so the
    // wing goes -0.8, 0, 0.8 while the body rises by up to 4% of the height. A single frame is
    // taken apart to avoid dividing zero by zero.
    float t = frames > 1 ? float(i) / (frames - 1) : 0;
    p.wing = -0.8f + 1.6f * t;
    p.squash = 0.05f * (t - 0.5f);
    p.back = back;
    p.lookX = 0.3f;
    float r = std::min(fw, k.h) * 0.3f;
    drawMascot(k.c, fw * (i + 0.5f), k.h * 0.55f - t * k.h * 0.04f, r, p);
  }
}

// The large mascot of the big message: body with see-through eyes, eye whites, pupils.
void largeMascot(Ctx& k) {
  // The three layers are separate pictures meant to lie on top of each other, so all of them take
  // the eye positions from the same figures below. Moving an eye for one layer only would put the
  // holes, whites and pupils out of line.
  std::string layer = k.e.arg(0);
  float cx = k.cx(), cy = k.cy() + k.s * 0.06f, r = k.s * 0.36f;
  float ex = r * 0.36f, ey = cy - r * 0.16f, er = r * 0.3f;
  if (layer == "body") {
    MascotPose p;
    p.wings = true;
    drawMascot(k.c, cx, cy, r, p);
    // Opens the eye holes after the mascot is drawn, since cutting removes what is already there.
    // The holes are smaller than the eye whites: with r = 100, er is 30, a hole has half axes of
    // 24.8 and 29, and a white has 28.5 and 32.4. The white therefore reaches behind the edge of
    // the hole on every side.
    for (int side : {-1, 1})
      cut(k.c, k.all(),
          [&](float x, float y) { return sd::ellipse(x, y, cx + side * ex, ey, er * 0.86f - 1, er - 1); });
  } else if (layer == "eyewhites") {
    for (int side : {-1, 1})
      fill(
          k.c, k.all(), [&](float x, float y) { return sd::ellipse(x, y, cx + side * ex, ey, er * 0.95f, er * 1.08f); },
          Solid{white});
  } else {  // pupils, free to move behind the eye holes
    for (int side : {-1, 1}) {
      // The glint is placed relative to the pupil and painted into the same layer, so it travels
      // along when the layer is moved.
      float px = cx + side * ex, pr = er * 0.52f;
      fill(
          k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, px, ey, pr); }, Solid{ink});
      fill(
          k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, px - pr * 0.4f, ey - pr * 0.45f, pr * 0.3f); },
          Solid{white});
    }
  }
}

// ---- creatures of the mini-games ----

void butterflySheet(Ctx& k) {
  int frames = std::stoi(k.e.arg(0, "6"));
  float fw = k.w / frames;
  for (int i = 0; i < frames; ++i) {
    // The wing opening as a fraction. Six frames give 1, 0.91, 0.68, 0.35, 0.68, 0.91, and a
    // seventh would be 1 again, so the strip loops without a jump. The 0.35 keeps a folded wing
    // from vanishing.
    float cx = fw * (i + 0.5f), cy = k.cy(), beat = 0.35f + 0.65f * std::fabs(std::cos(i * pi / frames));
    for (int side : {-1, 1})
      for (int lobe : {0, 1}) {
        // The beat scales the wing's distance from the body here and its width below; scaling only
        // one would detach the wing or push it through the body. Lobe 0 is the large upper wing,
        // lobe 1 the smaller lower one.
        float wx = cx + side * fw * 0.2f * beat, wy = cy + (lobe ? fw * 0.12f : -fw * 0.08f);
        float rr = fw * (lobe ? 0.14f : 0.2f);
        shaded(
            k.c, Box::around(wx, wy, rr * 1.2f, rr * 1.2f),
            [&](float x, float y) { return sd::ellipse(x, y, wx, wy, rr * beat, rr); }, lobe ? pink : purple,
            fw * 0.02f, false);
      }
    fill(
        k.c, Box::around(cx, cy, fw * 0.05f, fw * 0.3f),
        [&](float x, float y) { return sd::ellipse(x, y, cx, cy, fw * 0.04f, fw * 0.25f); }, Solid{ink});
  }
}

void batSheet(Ctx& k) {
  int frames = std::stoi(k.e.arg(0, "4"));
  float fw = k.w / frames;
  for (int i = 0; i < frames; ++i) {
    // Raises only the wing tip in the outline below. With four frames the tip goes level, up by
    // 0.2 h, level, down by 0.2 h, and the next step would be the first frame again.
    float cx = fw * (i + 0.5f), cy = k.cy(), lift = std::sin(i * 2 * pi / frames) * k.h * 0.2f;
    for (int side : {-1, 1}) {
      // The corners run in order around the outline, from shoulder to tip and back along the lower
      // edge. Subtracting 2 from the polygon's distance swells it by 2 pixels and rounds the
      // corners, so the box is grown by 4 to leave room for that.
      std::vector<Pt> wing{{cx, cy - k.h * 0.05f},
                           {cx + side * fw * 0.45f, cy - lift - k.h * 0.15f},
                           {cx + side * fw * 0.35f, cy + k.h * 0.05f},
                           {cx + side * fw * 0.22f, cy},
                           {cx + side * fw * 0.12f, cy + k.h * 0.1f}};
      shaded(
          k.c, bounds(wing).grown(4), [&](float x, float y) { return sd::polygon(x, y, wing) - 2; }, hex(0x6B5B95),
          1.5f, false);
    }
    shaded(
        k.c, Box::around(cx, cy, k.h * 0.25f, k.h * 0.25f),
        [&](float x, float y) { return sd::circle(x, y, cx, cy, k.h * 0.2f); }, hex(0x7E6BAE), 1.5f, false);
    for (int side : {-1, 1}) {
      float ex = cx + side * k.h * 0.08f, ey = cy - k.h * 0.03f;
      // The box reaches a fixed 6 pixels from the centre while the eye grows with the height. An
      // eye of radius 0.05 h fills that box at a frame height of 120.
      fill(
          k.c, Box::around(ex, ey, 6, 6), [&](float x, float y) { return sd::circle(x, y, ex, ey, k.h * 0.05f); },
          Solid{white});
      fill(
          k.c, Box::around(ex, ey, 6, 6), [&](float x, float y) { return sd::circle(x, y, ex, ey + 1, k.h * 0.025f); },
          Solid{ink});
    }
  }
}

void ghostSheet(Ctx& k) {
  int frames = std::stoi(k.e.arg(0, "4"));
  float fw = k.w / frames;
  for (int i = 0; i < frames; ++i) {
    float cx = fw * (i + 0.5f), cy = k.cy() - std::sin(i * 2 * pi / frames) * k.h * 0.05f, r = k.h * 0.3f;
    float phase = i * 2 * pi / frames;
    // A round head joined to a skirt, then trimmed from below by a moving wave. The skirt reaches
    // 1.1 r below cy and the wave swings between 0.88 r and 1.12 r, so it is the wave that shapes
    // nearly the whole hem. The phase makes one full turn over the strip, which lets the ripple
    // loop.
    auto body = [&](float x, float y) {
      float top = sd::circle(x, y, cx, cy - r * 0.2f, r);
      float skirt = sd::roundRect(x, y, cx - r, cy - r * 0.2f, 2 * r, r * 1.3f, r * 0.1f);
      float wave = y - (cy + r * 1.0f + r * 0.12f * std::sin((x - cx) / r * 5 + phase));
      return sd::intersect(sd::unite(top, skirt), wave);
    };
    shaded(k.c, Box::around(cx, cy, r * 1.1f, r * 1.5f), body, RGBA{0.97f, 0.97f, 1, 0.95f}, 1.5f, false);
    for (int side : {-1, 1}) {
      float ex = cx + side * r * 0.35f, ey = cy - r * 0.3f;
      fill(
          k.c, Box::around(ex, ey, r * 0.2f, r * 0.25f),
          [&](float x, float y) { return sd::ellipse(x, y, ex, ey, r * 0.12f, r * 0.18f); }, Solid{ink});
    }
    fill(
        k.c, Box::around(cx, cy + r * 0.1f, r * 0.2f, r * 0.2f),
        [&](float x, float y) { return sd::circle(x, y, cx, cy + r * 0.1f, r * 0.1f); }, Solid{ink});
  }
}

// Draws either a flat, knocked-out monster with crossed eyes, which ends early, or a standing one.
// When standing, feet and horns come first so that the body covers the places where they join it;
// the face goes on last.
void monster(Canvas& c, float cx, float cy, float r, float step, bool lying) {
  RGBA fur = hex(0xF08BB0);
  if (lying) {
    shaded(
        c, Box::around(cx, cy, r * 1.6f, r * 0.8f),
        [&](float x, float y) { return sd::ellipse(x, y, cx, cy, r * 1.5f, r * 0.6f); }, fur, 1.5f, false);
    for (int side : {-1, 1}) {
      float ex = cx + r * 0.8f + side * r * 0.25f, ey = cy - r * 0.15f;
      fill(
          c, Box::around(ex, ey, r * 0.2f, r * 0.2f),
          [&](float x, float y) {
            return sd::unite(
                sd::capsule(x, y, {ex - r * 0.1f, ey - r * 0.1f}, {ex + r * 0.1f, ey + r * 0.1f}, r * 0.03f),
                sd::capsule(x, y, {ex + r * 0.1f, ey - r * 0.1f}, {ex - r * 0.1f, ey + r * 0.1f}, r * 0.03f));
          },
          Solid{ink});
    }
    return;
  }
  for (int side : {-1, 1}) {
    // step is multiplied by side, so both feet move apart and together instead of one after the
    // other. At step 1 they stand 0.65 r from the middle, at 0 they stand 0.4 r, and at -1 only
    // 0.15 r.
    float fx = cx + side * r * 0.4f + step * side * r * 0.25f, fy = cy + r * 0.95f;
    shaded(
        c, Box::around(fx, fy, r * 0.3f, r * 0.2f),
        [&](float x, float y) { return sd::ellipse(x, y, fx, fy, r * 0.25f, r * 0.14f); }, darker(fur, 0.2f), 1.2f,
        false);
  }
  for (int side : {-1, 1}) {
    std::vector<Pt> horn{{cx + side * r * 0.3f, cy - r * 0.8f},
                         {cx + side * r * 0.55f, cy - r * 1.25f},
                         {cx + side * r * 0.6f, cy - r * 0.6f}};
    shaded(
        c, bounds(horn).grown(2), [&](float x, float y) { return sd::polygon(x, y, horn) - 1; }, sun, 1.2f, false);
  }
  shaded(
      c, Box::around(cx, cy, r, r), [&](float x, float y) { return sd::circle(x, y, cx, cy, r * 0.9f); }, fur, 1.5f,
      false);
  fill(
      c, Box::around(cx, cy, r, r),
      [&](float x, float y) { return sd::ellipse(x, y, cx, cy - r * 0.15f, r * 0.32f, r * 0.3f); }, Solid{white});
  fill(
      c, Box::around(cx, cy, r, r),
      [&](float x, float y) { return sd::circle(x, y, cx + r * 0.08f, cy - r * 0.12f, r * 0.15f); }, Solid{ink});
  // With y growing downwards, angles from 0 to pi lie in the lower half of a circle, so this range
  // gives a smile. The same rule holds for the other arcs here.
  fill(
      c, Box::around(cx, cy, r, r),
      [&](float x, float y) { return sd::arc(x, y, cx, cy + r * 0.25f, r * 0.3f, r * 0.05f, 0.15f * pi, 0.85f * pi); },
      Solid{ink});
}

// The hop uses the absolute value of half a sine turn and the feet a whole turn, so both are back
// at their start after the last frame. At the top of the hop the horn tips reach about 0.46 h
// above the middle, which leaves a narrow strip free at the top of the frame.
void monsterSheet(Ctx& k) {
  int frames = std::stoi(k.e.arg(0, "7"));
  float fw = k.w / frames;
  for (int i = 0; i < frames; ++i)
    monster(k.c, fw * (i + 0.5f), k.cy() - std::fabs(std::sin(i * pi / frames)) * k.h * 0.05f, k.h * 0.33f,
            std::sin(i * 2 * pi / frames), false);
}

// The lying body is 1.5 r to each side with r = 0.45 h, so 0.675 h each way. The picture needs a
// width of at least 1.35 times its height to hold it.
void lyingMonster(Ctx& k) { monster(k.c, k.cx(), k.h * 0.65f, k.h * 0.45f, 0, true); }

void bee(Ctx& k) {
  float cx = k.cx(), cy = k.cy(), r = k.s * 0.32f;
  for (int side : {-1, 1}) {
    float wx = cx + side * r * 0.35f, wy = cy - r * 0.75f;
    fill(
        k.c, k.all(), [&](float x, float y) { return sd::ellipse(x, y, wx, wy, r * 0.4f, r * 0.5f); },
        Solid{RGBA{1, 1, 1, 0.75f}});
    stroke(
        k.c, k.all(), [&](float x, float y) { return sd::ellipse(x, y, wx, wy, r * 0.4f, r * 0.5f); }, 1.5f,
        Solid{sky});
  }
  // Kept as a named shape because the stripes are cut from it too. They use body + 1, one pixel
  // inside the outline, so that no dark stripe spills over the body's edge.
  auto body = [&](float x, float y) { return sd::ellipse(x, y, cx, cy, r * 1.3f, r); };
  shaded(k.c, k.all(), body, sun, 2);
  for (float sx : {-0.35f, 0.2f})
    fill(
        k.c, k.all(),
        [&](float x, float y) { return sd::intersect(body(x, y) + 1, std::fabs(x - (cx + sx * r)) - r * 0.14f); },
        Solid{ink});
  float ex = cx + r * 0.8f, ey = cy - r * 0.2f;
  fill(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, ex, ey, r * 0.16f); }, Solid{white});
  fill(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, ex + r * 0.04f, ey, r * 0.08f); }, Solid{ink});
}

void cage(Ctx& k) {
  float x0 = k.w * 0.12f, x1 = k.w * 0.88f, y0 = k.h * 0.2f, y1 = k.h * 0.9f;
  // Angles from pi to 2 pi give the upper half of the circle, which makes the hanging loop. Its
  // foot is covered by the top rail drawn later.
  stroke(
      k.c, k.all(), [&](float x, float y) { return sd::arc(x, y, k.cx(), k.h * 0.15f, k.s * 0.06f, 0, pi, 2 * pi); },
      k.s * 0.03f, Solid{gold});
  // Counts up to and including 6 so that a bar stands at both x0 and x1. The rails are painted
  // afterwards to hide the bar ends: at a height of 100 the bars run from 25 to 90, while the
  // rails cover 20 to 28 and 86 to 94.
  for (int i = 0; i <= 6; ++i) {
    float x = x0 + (x1 - x0) * i / 6;
    fill(
        k.c, k.all(),
        [&](float px, float py) {
          return sd::capsule(px, py, {x, y0 + k.h * 0.05f}, {x, y1}, k.s * 0.018f);
        },
        Solid{gold});
  }
  shaded(
      k.c, k.all(),
      [&](float x, float y) { return sd::roundRect(x, y, x0 - 6, y0, x1 - x0 + 12, k.h * 0.08f, k.h * 0.04f); }, gold,
      2);
  shaded(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::roundRect(x, y, x0 - 6, y1 - k.h * 0.04f, x1 - x0 + 12, k.h * 0.08f, k.h * 0.04f);
      },
      wood, 2);
}

void pumpkin(Ctx& k) {
  float cx = k.cx(), cy = k.cy() + k.s * 0.05f, r = k.s * 0.36f;
  // The offset 0 stands last so that the middle segment is painted over the two outer ones. It is
  // also the only one for which the final flag is true.
  for (float off : {-0.45f, 0.45f, 0.f})
    shaded(
        k.c, k.all(), [&](float x, float y) { return sd::ellipse(x, y, cx + off * r, cy, r * 0.6f, r * 0.85f); },
        orange, 2, off == 0);
  fill(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::capsule(x, y, {cx, cy - r * 0.8f}, {cx + r * 0.15f, cy - r * 1.1f}, r * 0.08f);
      },
      Solid{darker(grass, 0.3f)});
  for (int side : {-1, 1}) {
    std::vector<Pt> eye{{cx + side * r * 0.15f, cy - r * 0.05f},
                        {cx + side * r * 0.45f, cy - r * 0.05f},
                        {cx + side * r * 0.3f, cy - r * 0.32f}};
    fill(
        k.c, k.all(), [&](float x, float y) { return sd::polygon(x, y, eye); }, Solid{hex(0x5A3A2A)});
  }
  fill(
      k.c, k.all(),
      [&](float x, float y) { return sd::arc(x, y, cx, cy + r * 0.05f, r * 0.4f, r * 0.07f, 0.2f * pi, 0.8f * pi); },
      Solid{hex(0x5A3A2A)});
}

void castle(Ctx& k) {
  float base = k.h * 0.95f;
  // Draws a whole tower with wall, roof and window around the middle x. The roof's height follows
  // from the tower's width and not from the picture's height. The calls below go from back to
  // front: side towers, main tower, then the front wall that hides their feet, and the door.
  auto tower = [&](float x, float w, float top, RGBA roof) {
    shaded(
        k.c, k.all(),
        [&](float px, float py) { return sd::roundRect(px, py, x - w / 2, top, w, base - top, w * 0.08f); }, cream, 2,
        false);
    std::vector<Pt> cone{{x - w * 0.65f, top + 2}, {x, top - w * 1.1f}, {x + w * 0.65f, top + 2}};
    shaded(
        k.c, k.all(), [&](float px, float py) { return sd::polygon(px, py, cone) - 2; }, roof, 2, false);
    fill(
        k.c, k.all(),
        [&](float px, float py) {
          return sd::roundRect(px, py, x - w * 0.15f, top + w * 0.4f, w * 0.3f, w * 0.45f, w * 0.15f);
        },
        Solid{hex(0x7A6AA8)});
  };
  tower(k.w * 0.2f, k.w * 0.2f, k.h * 0.42f, purple);
  tower(k.w * 0.8f, k.w * 0.2f, k.h * 0.42f, purple);
  // In a 100 by 100 picture this top lies at 38 and the tower is 30 wide, so the tip comes to 38 -
  // 33 = 5, less 2 for the rounding. As the roof grows with the width, a picture wider than about
  // 1.15 times its height would push the tip out.
  tower(k.cx(), k.w * 0.3f, k.h * 0.38f, pink);  // its roof's tip stays inside
  shaded(
      k.c, k.all(),
      [&](float x, float y) { return sd::roundRect(x, y, k.w * 0.2f, k.h * 0.6f, k.w * 0.6f, base - k.h * 0.6f, 4); },
      cream, 2, false);
  fill(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::roundRect(x, y, k.cx() - k.w * 0.08f, k.h * 0.72f, k.w * 0.16f, base - k.h * 0.72f, k.w * 0.08f);
      },
      Solid{wood});
}

void bigFlower(Ctx& k) {
  float cx = k.cx(), cy = k.h * 0.38f, r = k.w * 0.32f;
  fill(
      k.c, k.all(),
      [&](float x, float y) {
        // The stem has a round end that reaches past its end point by its half width. Stopping
        // that much and 2 more pixels short of the bottom keeps the end whole inside the picture.
        return sd::capsule(x, y, {cx, cy}, {cx, k.h - k.w * 0.035f - 2}, k.w * 0.035f);
      },
      Solid{darker(grass, 0.2f)});
  for (int side : {-1, 1}) {
    float lx = cx + side * k.w * 0.15f, ly = k.h * 0.75f;
    shaded(
        k.c, k.all(),
        [&](float x, float y) { return sd::turnedEllipse(x, y, lx, ly, k.w * 0.16f, k.w * 0.06f, side * 0.5f); }, grass,
        1.5f, false);
  }
  for (int i = 0; i < 6; ++i) {
    // Six petals 60 degrees apart. Each reaches 0.6 r + 0.42 r = 1.02 r from the centre, about a
    // third of the picture's width. The yellow middle is painted after them to cover where they
    // meet.
    float a = i * pi / 3;
    float px = cx + std::cos(a) * r * 0.6f, py = cy + std::sin(a) * r * 0.6f;
    shaded(
        k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, px, py, r * 0.42f); }, pink, 1.5f, false);
  }
  shaded(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, cx, cy, r * 0.38f); }, sun, 1.5f, false);
}

void key(Ctx& k) {
  float cy = k.cy(), r = k.h * 0.32f;
  // The ring is a circle of radius r thickened by 0.28 r both ways, so its outside lies 1.28 r
  // from its centre. Adding 4 leaves that many pixels free on the left for the smoothed edge.
  float ringX = r * 1.28f + 4;  // the ring's outer edge clear of the left side
  auto d = [&](float x, float y) {
    float ring = std::fabs(sd::circle(x, y, ringX, cy, r)) - r * 0.28f;
    float shaft = sd::roundRect(x, y, 2 * r, cy - r * 0.18f, k.w - 2 * r - 6, r * 0.36f, r * 0.1f);
    float t1 = sd::roundRect(x, y, k.w * 0.72f, cy, r * 0.3f, r * 0.7f, r * 0.08f);
    float t2 = sd::roundRect(x, y, k.w * 0.86f, cy, r * 0.3f, r * 0.9f, r * 0.08f);
    // All parts are joined into one distance before shading. Shading them one by one would draw an
    // edge at each joint instead of a single piece of metal.
    return sd::unite(sd::unite(ring, shaft), sd::unite(t1, t2));
  };
  shaded(k.c, k.all(), d, gold, 2);
}

void sewingBox(Ctx& k) {
  // The open box sits lower and is less tall, which frees the upper half for the raised lid and
  // the sparkles. Lid and light are painted before the box in both states so that its front covers
  // their lower edge.
  bool open = k.e.hasArg("open");
  float x0 = k.w * 0.1f, w = k.w * 0.8f, y0 = k.h * (open ? 0.55f : 0.4f), hh = k.h * (open ? 0.38f : 0.5f);
  if (open) {
    drawSparkle(k.c, k.cx(), k.h * 0.3f, k.s * 0.2f, sun);
    for (int i = 0; i < 3; ++i)
      drawSparkle(k.c, k.w * (0.3f + 0.2f * i), k.h * (0.15f + 0.1f * (i % 2)), k.s * 0.06f, white);
    std::vector<Pt> lid{
        {x0, y0}, {x0 - k.w * 0.05f, y0 - k.h * 0.25f}, {x0 + w * 0.4f, y0 - k.h * 0.3f}, {x0 + w * 0.3f, y0}};
    shaded(
        k.c, k.all(), [&](float x, float y) { return sd::polygon(x, y, lid) - 3; }, pink, 2, false);
  } else {
    shaded(
        k.c, k.all(),
        [&](float x, float y) {
          return sd::roundRect(x, y, x0 - 4, y0 - k.h * 0.12f, w + 8, k.h * 0.16f, k.h * 0.06f);
        },
        pink, 2);
  }
  shaded(
      k.c, k.all(), [&](float x, float y) { return sd::roundRect(x, y, x0, y0, w, hh, k.h * 0.06f); }, purple, 2);
  // The comparison with 0.5f below is exact, because t is copied from that same literal and never
  // computed. Replacing the list with a counted loop would need another way to pick out the middle
  // button.
  for (float t : {0.3f, 0.5f, 0.7f}) {
    float bx = x0 + w * t, by = y0 + hh * 0.5f;
    shaded(
        k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, bx, by, k.s * 0.06f); }, t == 0.5f ? sun : mint,
        1.5f, false);
  }
}

void swirl(Ctx& k) {
  float cx = k.cx(), cy = k.cy();
  Span sp = clip(k.c, k.all());
  // Sets every pixel directly because the colour depends on angle and distance, not on a shape. r
  // is 1 at half the short side and larger in the corners of the picture.
  for (int y = sp.y0; y < sp.y1; ++y)
    for (int x = sp.x0; x < sp.x1; ++x) {
      float dx = x - cx, dy = y - cy, r = std::hypot(dx, dy) / (k.s / 2), a = std::atan2(dy, dx);
      // The angle is multiplied by a whole number, 3, which gives three arms. atan2 jumps by a
      // full turn on the left side; three full turns leave the sine unchanged, whereas a factor
      // such as 2.5 would show a seam there.
      float t = 0.5f + 0.5f * std::sin(a * 3 + r * 14);
      RGBA c = mix(mix(purple, sky, t), night, std::clamp(r - 0.2f, 0.f, 1.f) * 0.6f);
      k.c.blend(x, y, c, 1);
    }
}

void crack(Ctx& k) {
  // The two fixed seeds give two different cracks that come out the same each time. The order of
  // the draws from rng is part of the picture: adding or moving one changes everything drawn after
  // it.
  Rng rng(k.e.arg(0) == "2" ? 77 : 33);
  float cx = k.cx(), cy = k.cy();
  fill(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, cx, cy, k.s * 0.05f); }, Solid{RGBA{1, 1, 1, 0.5f}},
      k.s * 0.04f);
  // Adds a random number of extra rays to nine: a draw of 0.6 gives 9 + int(2.4) = 11.
  int rays = 9 + int(rng.uniform() * 4);
  for (int i = 0; i < rays; ++i) {
    float a = i * 2 * pi / rays + rng.range(-0.2f, 0.2f);
    Pt p{cx, cy};
    for (int seg = 0; seg < 4; ++seg) {
      // Each ray is a chain of four pieces, and its bends add up in a, so it wanders instead of
      // zigzagging around one line. The pieces may total 0.56 of the short side, more than the
      // half that lies between the centre and the edge.
      float len = k.s * rng.range(0.07f, 0.14f);
      a += rng.range(-0.35f, 0.35f);
      Pt q{p.x + std::cos(a) * len, p.y + std::sin(a) * len};
      // The ray thins outwards. At a size of 200 the half width falls from 1.2 + 0.8 = 2 at the
      // first piece to 0.3 + 0.8 = 1.1 at the last; the fixed 0.8 keeps the ends visible in small
      // pictures.
      float wdt = k.s * 0.006f * (4 - seg) / 4 + 0.8f;
      fill(
          k.c, Box{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)}.grown(4),
          [&](float x, float y) { return sd::capsule(x, y, p, q, wdt); }, Solid{RGBA{1, 1, 1, 0.9f}});
      fill(
          k.c, Box{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)}.grown(4),
          [&](float x, float y) { return sd::capsule(x + 1.5f, y + 1.5f, p, q, wdt * 0.6f); },
          Solid{RGBA{0.2f, 0.2f, 0.3f, 0.5f}});
      p = q;
    }
  }
  for (int ring = 1; ring <= 2; ++ring)
    stroke(
        k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, cx, cy, k.s * 0.12f * ring); }, 1.2f,
        Solid{RGBA{1, 1, 1, 0.5f}});
}

// ---- counters and points ----

void marbles(Canvas& c, float cx, float cy, float r, unsigned seed, float alpha) {
  // Scatters nine marbles around a centre. The seed alone fixes angles, distances, sizes and
  // colours, so callers that share a seed get the same arrangement at their own scale.
  Rng rng(seed);
  // The index below is taken modulo 6, the length of this list; change both together.
  const RGBA cols[] = {pink, sky, mint, sun, lavender, coral};
  for (int i = 0; i < 9; ++i) {
    // The square root spreads the marbles evenly over the disc's area; without it they would crowd
    // in the middle. The heights are then squeezed to 0.8 and moved down by 0.15 r, so the heap
    // lies low in its vessel.
    float a = rng.range(0, 2 * pi), d = r * std::sqrt(rng.uniform()) * 0.72f;
    float mx = cx + std::cos(a) * d, my = cy + std::sin(a) * d * 0.8f + r * 0.15f, mr = r * rng.range(0.17f, 0.24f);
    shaded(
        c, Box::around(mx, my, mr * 1.3f, mr * 1.3f), [&](float x, float y) { return sd::circle(x, y, mx, my, mr); },
        withAlpha(cols[rng.next() % 6], alpha), 1.2f, false);
  }
}

void scoreLayer(Ctx& k) {
  // As with the large mascot, these are layers of one object kept in separate files, and the
  // shared centre and radius are what make them fit. Whatever matches none of the names gives the
  // glass front.
  std::string layer = k.e.arg(0);
  float cx = k.cx(), cy = k.cy(), r = k.s * 0.44f;
  auto glass = [&](float x, float y) { return sd::circle(x, y, cx, cy, r); };
  if (layer == "background") {
    fill(k.c, k.all(), glass, Radial{{cx, cy - r * 0.3f}, r * 1.2f, hex(0x5C5A9C), hex(0x2E2C5E)});
  } else if (layer == "back-marbles") {
    Canvas m = Canvas::layerFor(k.c);
    marbles(m, cx, cy, r, 5, 0.7f);
    k.c.draw(m, 0, 0);
    // Negating a distance swaps inside and outside, so this removes all that lies beyond the
    // glass. It can work on the whole canvas because this layer holds nothing but marbles; recipes
    // that have already painted a ground cut a separate layer instead.
    cut(k.c, k.all(), [&](float x, float y) { return -glass(x, y); });
  } else if (layer == "front-marbles") {
    Canvas m = Canvas::layerFor(k.c);
    marbles(m, cx, cy + r * 0.1f, r * 0.9f, 9, 1);
    k.c.draw(m, 0, 0);
    cut(k.c, k.all(), [&](float x, float y) { return -glass(x, y); });
  } else {  // the glass: rim and gloss over a clear centre
    stroke(k.c, k.all(), glass, r * 0.09f, Solid{lighter(lavender, 0.3f)});
    fill(
        k.c, k.all(),
        [&](float x, float y) {
          return sd::intersect(glass(x, y) + r * 0.1f,
                               sd::ellipse(x, y, cx - r * 0.25f, cy - r * 0.5f, r * 0.45f, r * 0.22f));
        },
        Solid{RGBA{1, 1, 1, 0.45f}});
  }
}

void inkBottle(Ctx& k) {
  float cx = k.cx(), s = k.s;
  // Belly and neck in one distance, with a soft join where they meet. The ink below reuses it,
  // shrunk by 0.04 s so that a wall of glass stays visible and cut off above 0.52 h for the
  // liquid's surface. Changing the bottle therefore reshapes the ink as well.
  auto bottle = [&](float x, float y) {
    return sd::smoothUnite(sd::circle(x, y, cx, k.h * 0.6f, s * 0.3f),
                           sd::roundRect(x, y, cx - s * 0.12f, k.h * 0.12f, s * 0.24f, s * 0.4f, s * 0.05f), s * 0.05f);
  };
  shaded(k.c, k.all(), bottle, RGBA{0.8f, 0.85f, 1, 0.9f}, s * 0.025f);
  fill(
      k.c, k.all(), [&](float x, float y) { return sd::intersect(bottle(x, y) + s * 0.04f, k.h * 0.52f - y); },
      vertical(k.h * 0.5f, purple, k.h * 0.9f, hex(0x4B3C9E)));
  shaded(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::roundRect(x, y, cx - s * 0.15f, k.h * 0.06f, s * 0.3f, s * 0.12f, s * 0.04f);
      },
      wood, s * 0.02f, false);
  drawSparkle(k.c, cx + s * 0.1f, k.h * 0.62f, s * 0.08f, white);
}

void marbleJar(Ctx& k) {
  float cx = k.cx(), cy = k.cy() + k.s * 0.06f, r = k.s * 0.38f;
  fill(
      k.c, k.all(),
      [&](float x, float y) { return sd::roundRect(x, y, cx - r, cy - r, 2 * r, 2 * r * 0.95f, r * 0.4f); },
      Solid{RGBA{0.85f, 0.92f, 1, 0.6f}});
  // The marbles get their own layer because the cut that keeps them in the jar would otherwise
  // also erase around the tinted glass already on the canvas. The same rounded rectangle serves as
  // tint, cut and outline, so its numbers must stay equal in all three.
  Canvas m = Canvas::layerFor(k.c);
  marbles(m, cx, cy + r * 0.15f, r * 0.85f, 3, 1);
  cut(m, k.all(),
      [&](float x, float y) { return -sd::roundRect(x, y, cx - r, cy - r, 2 * r, 2 * r * 0.95f, r * 0.4f); });
  k.c.draw(m, 0, 0);
  stroke(
      k.c, k.all(),
      [&](float x, float y) { return sd::roundRect(x, y, cx - r, cy - r, 2 * r, 2 * r * 0.95f, r * 0.4f); },
      k.s * 0.03f, Solid{lighter(blue, 0.3f)});
  shaded(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::roundRect(x, y, cx - r * 0.7f, cy - r * 1.25f, r * 1.4f, r * 0.35f, r * 0.12f);
      },
      coral, k.s * 0.02f, false);
}

void feather(Ctx& k) {
  // A long feather lying from bottom-left to top-right.
  Pt a{k.w * 0.08f, k.h * 0.92f}, b{k.w * 0.92f, k.h * 0.1f};
  // With y growing downwards, a feather that rises to the right has a negative angle. In a 100 by
  // 100 picture it goes from (8, 92) to (92, 10), which makes it about 117 long at -0.77 radians.
  float len = std::hypot(b.x - a.x, b.y - a.y), ang = std::atan2(b.y - a.y, b.x - a.x);
  Pt mid{(a.x + b.x) / 2 + k.w * 0.03f, (a.y + b.y) / 2 - k.h * 0.03f};
  auto vane = [&](float x, float y) {
    return sd::turnedEllipse(x, y, mid.x, mid.y, len * 0.42f, std::min(k.w, k.h) * 0.2f, ang);
  };
  fill(k.c, k.all(), vane, Linear{a, b, purple, sky});
  for (int i = 1; i < 8; ++i) {
    float t = i / 8.f;
    Pt p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    // A step from the shaft at right angles to it, since (-sin, cos) is the shaft's direction
    // turned by 90 degrees. For this feather it points down and to the right. The fill below
    // intersects each line with the vane, so the step may be longer than the vane is wide.
    Pt q{p.x - std::sin(ang) * k.s * 0.18f, p.y + std::cos(ang) * k.s * 0.18f};
    fill(
        k.c, k.all(), [&](float x, float y) { return sd::intersect(sd::capsule(x, y, p, q, 0.8f), vane(x, y)); },
        Solid{RGBA{1, 1, 1, 0.5f}});
  }
  fill(
      k.c, k.all(), [&](float x, float y) { return sd::capsule(x, y, a, b, std::max(1.2f, k.s * 0.02f)); },
      Solid{white});
  drawSparkle(k.c, b.x - k.w * 0.05f, b.y + k.h * 0.08f, k.s * 0.1f, sun);
}

void priceBadge(Ctx& k) {
  float cx = k.cx(), cy = k.cy(), r = k.s * 0.43f;  // the star and its shadow fit
  auto pts = starPoints(cx, cy, r, r * 0.78f, 12);
  shaded(
      k.c, bounds(pts), [&](float x, float y) { return sd::polygon(x, y, pts) - r * 0.04f; }, gold, k.s * 0.025f);
  stroke(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, cx, cy, r * 0.66f); }, k.s * 0.02f,
      Solid{RGBA{1, 1, 1, 0.6f}});
  // Reckons the width of three digits, each half as wide as high, plus the gaps between them. At a
  // size of 100 th is about 23.7 and tw about 41.1. The figure is fixed, so a price with another
  // number of digits does not match this width.
  float th = r * 0.55f, tw = th * 0.5f * 3 + th * 0.24f;
  drawNumber(k.c, k.e.arg(0, "100"), cx - tw / 2, cy - th / 2, th, white);
}

// ---- frames, avatars, mirrors ----

void pictureFrame(Ctx& k) {
  // This flag hides the palette's gold within the function, which is why the colour is written
  // palette::gold on the next line.
  bool gold = k.e.arg(0) == "gold";
  RGBA base = gold ? palette::gold : wood;
  float bw = std::min(k.w, k.h) * 0.075f;
  // A stroke lies half outside its shape, so the shape is moved in by half the line and one more
  // pixel. A 400-pixel square has a bar of 30, a line of 3.6 and an edge of 2.8, which puts the
  // line's outer side 1 pixel inside.
  float line = std::max(1.f, bw * 0.12f), edge = line / 2 + 1;  // the outer line stays inside the picture
  // A rounded rectangle with a smaller one taken out. The middle is never painted and stays
  // see-through, leaving room for the picture behind the frame.
  auto ringD = [&](float x, float y) {
    return sd::subtract(sd::roundRect(x, y, edge, edge, k.w - 2 * edge, k.h - 2 * edge, bw),
                        sd::roundRect(x, y, bw, bw, k.w - 2 * bw, k.h - 2 * bw, bw * 0.4f));
  };
  fill(k.c, k.all(), ringD, Linear{{0, 0}, {k.w, k.h}, lighter(base, 0.3f), darker(base, 0.15f)});
  stroke(k.c, k.all(), ringD, line, Solid{darker(base, 0.35f)});
  // Corner sparkles, their glow inside the picture.
  const float in = bw * 0.75f;
  if (gold)
    for (auto [x, y] :
         {std::pair{in, in}, std::pair{k.w - in, in}, std::pair{in, k.h - in}, std::pair{k.w - in, k.h - in}})
      drawSparkle(k.c, x, y, bw * 0.5f, white);
}

void silhouette(Canvas& c, float cx, float cy, float r, RGBA col) {
  fill(
      c, Box::around(cx, cy, r * 1.2f, r * 1.2f),
      [&](float x, float y) {
        // The head is a circle over an ellipse for the shoulders, and the ellipse is cut level
        // 0.85 r below the centre. Both are one shape, so a half see-through colour does not show
        // twice where they overlap.
        float head = sd::circle(x, y, cx, cy - r * 0.3f, r * 0.38f);
        float shoulders =
            sd::intersect(sd::ellipse(x, y, cx, cy + r * 0.7f, r * 0.75f, r * 0.6f), y - (cy + r * 0.85f));
        return sd::unite(head, shoulders);
      },
      Solid{col});
}

void avatarPlaceholder(Ctx& k) {
  std::string kind = k.e.arg(0);
  float cx = k.cx(), cy = k.cy(), r = k.s * 0.44f;
  shaded(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, cx, cy, r); }, kind == "none" ? grey : lavender,
      k.s * 0.025f);
  // The figure is drawn on a layer of its own, trimmed to 0.92 r and only then laid on the disc.
  // Cutting the canvas directly would take the outer rim of the disc away too.
  Canvas head = Canvas::layerFor(k.c);
  silhouette(head, cx, cy + r * 0.05f, r * 0.8f, RGBA{1, 1, 1, 0.9f});
  cut(head, k.all(), [&](float x, float y) { return -sd::circle(x, y, cx, cy, r * 0.92f); });
  k.c.draw(head, 0, 0);
  if (kind == "none") {
    fill(
        k.c, k.all(),
        [&](float x, float y) {
          return sd::capsule(x, y, {cx - r * 0.62f, cy - r * 0.62f}, {cx + r * 0.62f, cy + r * 0.62f}, r * 0.09f);
        },
        Solid{red});
  } else {
    // The badge's centre is 0.62 r from the middle along each axis and its radius 0.38 r, so it
    // reaches exactly r to the right and downwards, no further than the disc itself does.
    float bx = cx + r * 0.62f, by = cy + r * 0.62f;
    drawBadge(k.c, bx, by, r * 0.38f, green, Icon::Plus);
  }
}

void avatarFrame(Ctx& k) {
  float cx = k.cx(), cy = k.cy(), r = k.s * 0.44f;
  // A band around 0.9 r with a half width of 0.08 r, so from 0.82 r to 0.98 r. Nothing is painted
  // within it, and the sparkles sit on its middle line every 45 degrees.
  auto ring = [&](float x, float y) { return std::fabs(sd::circle(x, y, cx, cy, r * 0.9f)) - r * 0.08f; };
  shaded(k.c, k.all(), ring, gold, k.s * 0.012f);
  for (int i = 0; i < 8; ++i) {
    float a = i * pi / 4;
    drawSparkle(k.c, cx + std::cos(a) * r * 0.9f, cy + std::sin(a) * r * 0.9f, r * 0.09f, white);
  }
}

void starMirror(Ctx& k) {
  bool isNew = k.e.hasArg("new");
  float cx = k.cx(), cy = k.cy() + k.s * 0.03f, r = k.s * 0.47f;
  // Frame and glass are two stars with the same centre and number of points and nearly the same
  // proportions, so the golden border has a similar width all round. The streak of light is
  // intersected with the inner star and cannot run onto the frame.
  auto outer = starPoints(cx, cy, r, r * 0.62f, 5);
  auto inner = starPoints(cx, cy, r * 0.78f, r * 0.48f, 5);
  shaded(
      k.c, bounds(outer), [&](float x, float y) { return sd::polygon(x, y, outer) - r * 0.03f; }, gold, k.s * 0.015f);
  fill(
      k.c, bounds(inner), [&](float x, float y) { return sd::polygon(x, y, inner) - r * 0.02f; },
      Linear{{cx - r, cy - r}, {cx + r, cy + r}, hex(0xEAF6FF), hex(0xA9C8F0)});
  fill(
      k.c, bounds(inner),
      [&](float x, float y) {
        return sd::intersect(sd::polygon(x, y, inner),
                             sd::capsule(x, y, {cx - r * 0.4f, cy}, {cx, cy - r * 0.4f}, r * 0.06f));
      },
      Solid{RGBA{1, 1, 1, 0.7f}});
  if (isNew) drawBadge(k.c, cx, cy + r * 0.05f, r * 0.3f, green, Icon::Plus);
  drawSparkle(k.c, cx + r * 0.55f, cy - r * 0.55f, r * 0.12f, white);
}

// ---- full-screen and message pictures ----

void splash(Ctx& k) {
  bool en = k.e.arg(0) == "en";
  drawLandscape(k.c, en ? 21 : 20, true);
  float s = k.s;
  // The middle stays clear for the loading icon; the mascot reads on the hill, lower left.
  float cx = k.w * 0.27f, by = k.h * 0.76f;
  MascotPose p;
  p.lookY = 0.7f;
  p.lookX = 0.3f;
  p.wing = 0.6f;
  drawMascot(k.c, cx, by - s * 0.2f, s * 0.15f, p);
  std::vector<Pt> left{
      {cx - s * 0.26f, by - s * 0.04f}, {cx, by}, {cx, by + s * 0.11f}, {cx - s * 0.26f, by + s * 0.07f}};
  std::vector<Pt> right{
      {cx + s * 0.26f, by - s * 0.04f}, {cx, by}, {cx, by + s * 0.11f}, {cx + s * 0.26f, by + s * 0.07f}};
  for (auto* pg : {&left, &right})
    shaded(
        k.c, bounds(*pg), [&](float x, float y) { return sd::polygon(x, y, *pg) - s * 0.01f; }, cream, s * 0.006f);
  // Sparkles rise from the open book towards the sky.
  for (int i = 0; i < 9; ++i)
    drawSparkle(k.c, cx + s * (0.2f + 0.08f * i), by - s * (0.08f + 0.07f * i + 0.03f * (i % 2)),
                s * (0.012f + 0.002f * i), sun);
  // The title ribbon with the app's name, a sparkle at each end.
  RGBA ribbon = en ? blue : coral;
  float rx = k.w / 2, ry = k.h * 0.08f + s * 0.07f;
  shaded(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::roundRect(x, y, rx - s * 0.45f, k.h * 0.08f, s * 0.9f, s * 0.14f, s * 0.07f);
      },
      ribbon, s * 0.006f);
  const std::string title = en ? "ZORPI STORIES" : "ZORPI CUENTOS";
  float th = s * 0.075f, room = s * 0.66f;
  // Shrinks the title only when it is too wide, on the basis that width grows in step with height.
  // With s = 1000, th is 75 and room 660; a title measuring 825 would get 75 * 660 / 825 = 60. The
  // limit keeps letters within 0.33 s of the middle, short of the sparkles at 0.385 s.
  th = std::min(th, th * room / titleWidth(title, th));
  drawTitle(k.c, title, rx, ry, th, white, darker(ribbon, 0.45f));
  for (int side : {-1, 1}) drawSparkle(k.c, rx + side * s * 0.385f, ry, s * 0.03f, white);
}

void spinner(Ctx& k) {
  float cx = k.cx(), cy = k.cy(), r = k.s * 0.36f;
  for (int i = 0; i < 10; ++i) {
    float a = i * 2 * pi / 10;
    // The dots grow and become more opaque around the circle, which shows the direction of turning
    // even in a still picture. The last has a radius of 0.104 s and so ends 0.464 s from the
    // centre, inside the half that is available.
    float x0 = cx + std::cos(a) * r, y0 = cy + std::sin(a) * r, dr = k.s * (0.05f + 0.006f * i);
    fill(
        k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, x0, y0, dr); },
        Solid{withAlpha(mix(mascot, purple, i / 10.f), 0.25f + 0.075f * i)});
  }
  drawSparkle(k.c, cx, cy, k.s * 0.14f, sun);
}

void loadingBack(Ctx& k) {
  background(k, hex(0x9AD3F0), hex(0xF6D9F0));
  // Horizontal bands of soft cloud that still look right when stretched sideways.
  for (int i = 0; i < 5; ++i) {
    float y = k.h * (0.15f + 0.18f * i);
    fill(
        k.c, k.all(), [&](float, float py) { return std::fabs(py - y) - k.h * 0.03f; }, Solid{RGBA{1, 1, 1, 0.18f}},
        k.h * 0.04f);
  }
}

void moon(Ctx& k) {
  float cx = k.cx(), cy = k.cy(), r = k.s * 0.3f;
  // The glow is the moon's own circle with a very soft edge. It must come before the solid disc,
  // which covers its middle and leaves only the halo. The craters below are given in units of r,
  // so they move and scale with the moon.
  fill(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, cx, cy, r); }, Solid{RGBA{1, 0.97f, 0.8f, 0.35f}},
      r * 0.5f);
  shaded(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, cx, cy, r); }, hex(0xFFF1B0), k.s * 0.01f, false);
  for (auto [dx, dy, rr] :
       {std::tuple{-0.3f, -0.2f, 0.18f}, std::tuple{0.25f, 0.3f, 0.12f}, std::tuple{0.2f, -0.35f, 0.08f}})
    fill(
        k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, cx + dx * r, cy + dy * r, rr * r); },
        Solid{RGBA{0.9f, 0.82f, 0.5f, 0.5f}});
  fill(
      k.c, k.all(),
      [&](float x, float y) { return sd::arc(x, y, cx, cy + r * 0.1f, r * 0.3f, r * 0.04f, 0.2f * pi, 0.8f * pi); },
      Solid{RGBA{0.6f, 0.5f, 0.3f, 0.8f}});
}

void flare(Ctx& k) {
  float cx = k.cx(), cy = k.cy();
  fill(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, cx, cy, k.s * 0.08f); },
      Solid{RGBA{1, 1, 0.9f, 0.6f}}, k.s * 0.12f);
  auto pts = starPoints(cx, cy, k.s * 0.48f, k.s * 0.06f, 4);
  fill(
      k.c, bounds(pts), [&](float x, float y) { return sd::polygon(x, y, pts); },
      Radial{{cx, cy}, k.s * 0.48f, white, RGBA{1, 0.9f, 0.6f, 0}});
  // A second, smaller star turned by 45 degrees fills the gaps between the four long rays. Both
  // stars fade to full transparency at the distance of their tips, so the points melt away and
  // have no hard ends.
  auto small = starPoints(cx, cy, k.s * 0.3f, k.s * 0.04f, 4, pi / 4);
  fill(
      k.c, bounds(small), [&](float x, float y) { return sd::polygon(x, y, small); },
      Radial{{cx, cy}, k.s * 0.3f, white, RGBA{1, 1, 1, 0}});
}

void ripple(Ctx& k) {
  RGBA col = colourNamed(k.e.arg(0));
  float cx = k.cx(), cy = k.cy();
  for (int i = 0; i < 3; ++i) {
    // The rings have radii of 0.2, 0.32 and 0.44 of the short side and become thinner and fainter
    // outwards, with opacities of 0.8, 0.58 and 0.36, like a wave dying away.
    float r = k.s * (0.2f + 0.12f * i);
    stroke(
        k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, cx, cy, r); }, k.s * (0.05f - 0.012f * i),
        Solid{withAlpha(col, 0.8f - 0.22f * i)});
  }
}

// Masks (greyscale): white shows, black hides.
void circleMask(Ctx& k) {
  // Swaps the two tones and leaves the shape alone. Both are fully opaque, because a mask works
  // through its brightness and needs a definite value in each pixel, also outside the circle.
  bool inverted = k.e.hasArg("inverted");
  RGBA in = inverted ? RGBA{0, 0, 0, 1} : RGBA{1, 1, 1, 1}, out = inverted ? RGBA{1, 1, 1, 1} : RGBA{0, 0, 0, 1};
  fill(k.c, k.all(), everywhere, Solid{out});
  fill(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, k.cx(), k.cy(), k.s * 0.36f); }, Solid{in},
      k.s * 0.06f);
}

void drawingMask(Ctx& k) {
  fill(k.c, k.all(), everywhere, Solid{RGBA{0, 0, 0, 1}});
  fill(
      k.c, k.all(),
      [&](float x, float y) {
        // Adding a small wave to a distance pushes the edge in and out. The product of sine and
        // cosine stays within -1 and 1, so the edge moves by at most 0.02 s, or 10 pixels at a
        // size of 500, and looks drawn by hand.
        float wob = k.s * 0.02f * std::sin(x / k.w * 18) * std::cos(y / k.h * 14);
        return sd::roundRect(x, y, k.w * 0.1f, k.h * 0.1f, k.w * 0.8f, k.h * 0.8f, k.s * 0.12f) + wob;
      },
      Solid{RGBA{1, 1, 1, 1}}, k.s * 0.01f);
}

void faceOverlay(Ctx& k) {
  // A dim sheet over the photo with a clear oval where the face goes.
  fill(k.c, k.all(), everywhere, Solid{RGBA{0.15f, 0.12f, 0.3f, 0.55f}});
  // The oval is measured by the height alone, so it keeps its shape when the width changes.
  // faceMask and the dashes below repeat the same three numbers; if one is changed, the face shown
  // in the hole and the face kept by the mask no longer agree.
  auto faceD = [&](float x, float y) { return sd::ellipse(x, y, k.cx(), k.h * 0.45f, k.h * 0.22f, k.h * 0.29f); };
  cut(k.c, k.all(), faceD);
  for (int i = 0; i < 48; ++i) {
    // Each of the 48 steps takes 1/48 of a turn, and the dash fills the first half of it, which
    // leaves a gap in the second. A dash is a straight piece between two points of the oval, short
    // enough to pass for a curve.
    float a0 = i * 2 * pi / 48, a1 = a0 + pi / 48;
    float rx = k.h * 0.22f, ry = k.h * 0.29f;
    Pt p{k.cx() + std::cos(a0) * rx, k.h * 0.45f + std::sin(a0) * ry},
        q{k.cx() + std::cos(a1) * rx, k.h * 0.45f + std::sin(a1) * ry};
    fill(
        k.c, Box{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)}.grown(6),
        [&](float x, float y) { return sd::capsule(x, y, p, q, 2.5f); }, Solid{white});
  }
}

void faceMask(Ctx& k) {
  fill(k.c, k.all(), everywhere, Solid{RGBA{0, 0, 0, 1}});
  // The oval must equal the hole in faceOverlay. Only the slightly soft edge differs, so that the
  // face blends at its border.
  fill(
      k.c, k.all(), [&](float x, float y) { return sd::ellipse(x, y, k.cx(), k.h * 0.45f, k.h * 0.22f, k.h * 0.29f); },
      Solid{RGBA{1, 1, 1, 1}}, k.s * 0.01f);
}

void familyPhoto(Ctx& k) {
  drawLandscape(k.c, 5, false);
  const RGBA shirts[] = {coral, blue, sun, purple};
  for (int i = 0; i < 4; ++i) {
    // The first two figures are full size and the last two 0.7 of it. All body parts are multiples
    // of r measured up from the common ground line, so a smaller r gives a shorter person who
    // still stands on the ground. The head reaches 0.3 r into the body and hides the join.
    float x = k.w * (0.25f + 0.17f * i), tall = i < 2 ? 1.f : 0.7f, ground = k.h * 0.9f;
    float r = k.h * 0.1f * tall;
    shaded(
        k.c, k.all(),
        [&](float px, float py) {
          return sd::roundRect(px, py, x - r * 1.1f, ground - r * 3.6f, r * 2.2f, r * 3.6f, r);
        },
        shirts[i], 2, true);
    shaded(
        k.c, k.all(), [&](float px, float py) { return sd::circle(px, py, x, ground - r * 4.3f, r); }, peach, 2, false);
    for (int side : {-1, 1})
      fill(
          k.c, k.all(),
          [&](float px, float py) { return sd::circle(px, py, x + side * r * 0.35f, ground - r * 4.4f, r * 0.12f); },
          Solid{ink});
    fill(
        k.c, k.all(),
        [&](float px, float py) {
          return sd::arc(px, py, x, ground - r * 4.25f, r * 0.4f, r * 0.06f, 0.2f * pi, 0.8f * pi);
        },
        Solid{ink});
  }
}

void openBook(Ctx& k) {
  float cx = k.cx(), w = k.w, h = k.h;
  // Makes the distance function of one page, with side mirroring it across the spine. The returned
  // function copies its values, which it must, because side is gone once this call ends.
  auto page = [&](int side) {
    return [=](float x, float y) {
      float dx = (x - cx) * side;
      // Curves the page's upper edge. From the spine to the outer edge it goes from 0.12 h through
      // about 0.17 h in the middle to about 0.135 h. The clamp stops the sine from running on
      // beyond the page, where it would bend the distance.
      float top = h * 0.12f + h * 0.05f * std::sin(std::clamp(dx / (w * 0.44f), 0.f, 1.f) * pi * 0.9f);
      float bottom = h * 0.86f + h * 0.03f * std::sin(std::clamp(dx / (w * 0.44f), 0.f, 1.f) * pi);
      return std::max({-dx, dx - w * 0.44f, top - y, y - bottom});
    };
  };
  shaded(
      k.c, k.all(),
      [&](float x, float y) { return sd::roundRect(x, y, w * 0.04f, h * 0.08f, w * 0.92f, h * 0.84f, h * 0.05f); },
      hex(0xB0503E), 3);
  for (int side : {-1, 1}) {
    auto pg = page(side);
    fill(k.c, k.all(), pg, Linear{{cx, 0}, {cx + side * w * 0.44f, 0}, hex(0xEFE1C2), cream});
    stroke(k.c, k.all(), pg, 2, Solid{hex(0xD8C49C)});
  }
  // The shade along the spine, over the book only.
  fill(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::intersect(std::fabs(x - cx) - w * 0.012f, std::fabs(y - h * 0.5f) - h * 0.42f);
      },
      Solid{RGBA{0.5f, 0.35f, 0.2f, 0.25f}}, w * 0.01f);
  for (int i = 0; i < 6; ++i) drawSparkle(k.c, w * (0.1f + 0.16f * i), h * 0.95f, h * 0.015f, sun);
}

void thumbOverlay(Ctx& k) {
  // Laid over an inactive card: a soft lavender wash, stronger at the edges.
  Span sp = clip(k.c, k.all());
  for (int y = sp.y0; y < sp.y1; ++y)
    for (int x = sp.x0; x < sp.x1; ++x) {
      // The depth below the rounded card's edge, 0 at the edge and 1 at half the short side.
      // Opacity falls from 0.75 at the edge to 0.3 at half that depth and stays there: on a card
      // of 200 that is 50 pixels in. coverage then gets the distance turned back into pixels, to
      // smooth the corners.
      float d = -sd::roundRect(x + 0.5f, y + 0.5f, 0, 0, k.w, k.h, k.s * 0.08f) / (k.s * 0.5f);
      k.c.blend(x, y, RGBA{0.85f, 0.82f, 0.98f, 0.75f - 0.45f * std::clamp(d * 2, 0.f, 1.f)},
                coverage(-d * k.s * 0.5f));
    }
}

void surpriseCard(Ctx& k) {
  std::string kind = k.e.arg(0);
  background(k, kind == "box" ? pink : kind == "fantasy" ? sky : lavender, cream);
  // The heights look scattered without a random source. (i * 37) % 10 runs through 0, 7, 4, 1, 8,
  // 5, 2, 9, 6, 3, so each of the ten levels is used once and no two sparkles share one.
  for (int i = 0; i < 10; ++i)
    drawSparkle(k.c, k.w * (0.05f + 0.1f * i), k.h * (0.15f + 0.7f * ((i * 37) % 10) / 10.f), k.s * 0.03f, white);
  float cx = k.cx(), cy = k.cy() + k.s * 0.05f, r = k.s * 0.3f;
  if (kind == "box") {
    shaded(
        k.c, k.all(),
        [&](float x, float y) { return sd::roundRect(x, y, cx - r, cy - r * 0.6f, 2 * r, r * 1.5f, r * 0.1f); }, purple,
        2);
    shaded(
        k.c, k.all(),
        [&](float x, float y) {
          return sd::roundRect(x, y, cx - r * 1.1f, cy - r * 0.9f, r * 2.2f, r * 0.45f, r * 0.1f);
        },
        lighter(purple, 0.2f), 2);
    fill(
        k.c, k.all(),
        [&](float x, float y) { return std::fabs(x - cx) - r * 0.14f + std::max(0.f, (cy - r * 0.9f) - y); },
        Solid{sun});
    for (int side : {-1, 1})
      shaded(
          k.c, k.all(),
          [&](float x, float y) {
            return sd::turnedEllipse(x, y, cx + side * r * 0.3f, cy - r * 1.05f, r * 0.32f, r * 0.16f, side * 0.5f);
          },
          sun, 2, false);
  } else if (kind == "fantasy") {
    Canvas m = Canvas::layerFor(k.c);
    marbles(m, cx, cy, r * 1.2f, 12, 1);
    k.c.draw(m, 0, 0);
  } else {
    // Other kinds show the ink bottle recipe at full size over this background. inkBottle reads no
    // arguments, so handing on this entry, whose first argument means something else, changes
    // nothing.
    Ctx inner{k.c, k.e, k.w, k.h, k.s};
    inkBottle(inner);
  }
}

void gesture(Ctx& k) {
  std::string dir = k.e.arg(0);
  background(k, lighter(sky, 0.3f), cream);
  float cx = k.cx(), cy = k.cy(), s = k.s;
  // A phone-like card with the page, and a finger with the motion arrow.
  shaded(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::roundRect(x, y, cx - s * 0.6f, cy - s * 0.38f, s * 1.2f, s * 0.76f, s * 0.08f);
      },
      white, 2);
  // Start and end of the movement. The comma in the lines below keeps both assignments under one
  // if. A direction that matches none leaves the points equal: the trail is then a dot, and
  // atan2(0, 0) gives 0, so the arrow head points right.
  Pt from{cx, cy}, to{cx, cy};
  if (dir == "swipe") from = {cx + s * 0.35f, cy}, to = {cx - s * 0.35f, cy};
  if (dir == "up") from = {cx, cy + s * 0.25f}, to = {cx, cy - s * 0.25f};
  if (dir == "down") from = {cx, cy - s * 0.25f}, to = {cx, cy + s * 0.25f};
  fill(
      k.c, k.all(), [&](float x, float y) { return sd::capsule(x, y, from, to, s * 0.035f); },
      Solid{withAlpha(purple, 0.7f)});
  float ang = std::atan2(to.y - from.y, to.x - from.x);
  // A triangle around the end of the trail: one corner straight ahead and two turned 2.2 radians,
  // about 126 degrees, to either side. Being built from the angle, it suits every direction.
  std::vector<Pt> head{{to.x + std::cos(ang) * s * 0.1f, to.y + std::sin(ang) * s * 0.1f},
                       {to.x + std::cos(ang + 2.2f) * s * 0.1f, to.y + std::sin(ang + 2.2f) * s * 0.1f},
                       {to.x + std::cos(ang - 2.2f) * s * 0.1f, to.y + std::sin(ang - 2.2f) * s * 0.1f}};
  fill(
      k.c, bounds(head).grown(2), [&](float x, float y) { return sd::polygon(x, y, head); }, Solid{purple});
  shaded(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::capsule(x, y, from, {from.x + s * 0.05f, from.y + s * 0.3f}, s * 0.07f);
      },
      peach, 2);
}

void storyPage(Ctx& k) {
  // The page is drawn on a canvas of its own in the same size and then laid over this one. The
  // second argument must be a number, or std::stoi throws.
  Canvas page = drawStoryPage(k.e.arg(0, "0000"), std::stoi(k.e.arg(1, "1")), k.c.width(), k.c.height());
  k.c.draw(page, 0, 0);
}

void backstage(Ctx& k) {
  background(k, hex(0x6D4C8F), hex(0x3C2F5C));
  // Floor, curtains, and the row of mirror lights.
  fill(
      k.c, k.all(), [&](float, float y) { return k.h * 0.78f - y; },
      vertical(k.h * 0.78f, wood, k.h, darker(wood, 0.3f)));
  for (int side : {-1, 1})
    for (int fold = 0; fold < 4; ++fold) {
      // The folds on the right mirror those on the left, at 0.02, 0.065, 0.11 and 0.155 of the
      // width from their side. They start 20 pixels above the picture so that their rounded tops
      // stay out of sight, and the valance drawn later hides where they hang.
      float x = side < 0 ? k.w * (0.02f + 0.045f * fold) : k.w * (0.98f - 0.045f * fold);
      shaded(
          k.c, k.all(),
          [&](float px, float py) {
            return sd::roundRect(px, py, x - k.w * 0.035f, -20, k.w * 0.07f, k.h * 0.9f + 20, k.w * 0.03f);
          },
          red, 2, false);
    }
  shaded(
      k.c, k.all(),
      [&](float x, float y) { return sd::roundRect(x, y, -20, -20, k.w + 40, k.h * 0.12f + 20, k.h * 0.03f); }, red, 2);
  for (int i = 0; i < 12; ++i) {
    // Dividing by 11 for twelve lamps puts the first at 0.2 and the last at 0.8 of the width. Each
    // gets its soft glow first and the bright bulb on top.
    float x = k.w * (0.2f + 0.6f * i / 11), y = k.h * 0.18f;
    fill(
        k.c, k.all(), [&](float px, float py) { return sd::circle(px, py, x, y, k.s * 0.02f); },
        Solid{withAlpha(sun, 0.4f)}, k.s * 0.03f);
    fill(
        k.c, k.all(), [&](float px, float py) { return sd::circle(px, py, x, y, k.s * 0.015f); }, Solid{hex(0xFFF3C4)});
  }
  for (int i = 0; i < 3; ++i) {
    float x = k.w * (0.3f + 0.2f * i);
    fill(
        k.c, k.all(),
        [&](float px, float py) {
          std::vector<Pt> beam{
              {x - k.w * 0.02f, 0}, {x + k.w * 0.02f, 0}, {x + k.w * 0.12f, k.h * 0.8f}, {x - k.w * 0.12f, k.h * 0.8f}};
          return sd::polygon(px, py, beam);
        },
        Solid{RGBA{1, 1, 0.9f, 0.07f}}, 8);
  }
}

void factory(Ctx& k) {
  background(k, hex(0xBFE3F5), hex(0xF5E6CC));
  for (int shelf = 0; shelf < 3; ++shelf) {
    float y = k.h * (0.25f + 0.22f * shelf);
    shaded(
        k.c, k.all(),
        [&](float x, float py) { return sd::roundRect(x, py, k.w * 0.05f, y, k.w * 0.25f, k.h * 0.025f, 3); }, wood, 2);
    shaded(
        k.c, k.all(),
        [&](float x, float py) { return sd::roundRect(x, py, k.w * 0.7f, y, k.w * 0.25f, k.h * 0.025f, 3); }, wood, 2);
    const RGBA spines[] = {coral, blue, mint, purple, sun};
    for (int b = 0; b < 5; ++b)
      for (float x0 : {k.w * 0.07f, k.w * 0.72f}) {
        // Books stand on the shelf because they are measured upwards from y. Shelf number plus
        // book number picks height and colour, so neighbouring shelves are shifted against each
        // other: book 2 on shelf 1 has the lowest height, 0.12 h, and a purple spine. The last
        // book ends at 0.285 w, before the shelf's end at 0.3 w.
        float bx = x0 + b * k.w * 0.045f, bh = k.h * (0.12f + 0.02f * ((b + shelf) % 3));
        shaded(
            k.c, k.all(), [&](float x, float py) { return sd::roundRect(x, py, bx, y - bh, k.w * 0.035f, bh, 3); },
            spines[(b + shelf) % 5], 1.5f, false);
      }
  }
  fill(
      k.c, k.all(), [&](float, float y) { return k.h * 0.88f - y; }, Solid{wood});
}

void bookShape(Ctx& k) {
  background(k, hex(0xF7EBD0), hex(0xE8D3A8));
  // Forty faint stains at places fixed by the seed. x must be drawn before y each time; swapping
  // them would move the stains.
  Rng rng(4);
  for (int i = 0; i < 40; ++i) {
    float x = rng.range(0, k.w), y = rng.range(0, k.h);
    fill(
        k.c, k.all(), [&](float px, float py) { return sd::circle(px, py, x, y, k.s * 0.03f); },
        Solid{RGBA{0.7f, 0.55f, 0.35f, 0.08f}}, k.s * 0.03f);
  }
  stroke(
      k.c, k.all(),
      [&](float x, float y) {
        return sd::roundRect(x, y, k.w * 0.05f, k.h * 0.06f, k.w * 0.9f, k.h * 0.88f, k.s * 0.05f);
      },
      k.s * 0.015f, Solid{hex(0xC9A66B)});
}

void fantasyScorePicture(Ctx& k) {
  background(k, hex(0x4B4890), hex(0x2E2C5E));
  float r = k.s * 0.4f;
  // Ball and marbles are assembled on a layer and trimmed there. The background is already on the
  // canvas, and cutting that would leave holes around the ball.
  Canvas layer = Canvas::layerFor(k.c);
  fill(
      layer, k.all(), [&](float x, float y) { return sd::circle(x, y, k.cx(), k.cy(), r); },
      Radial{{k.cx(), k.cy() - r * 0.3f}, r * 1.2f, hex(0x5C5A9C), hex(0x2E2C5E)});
  marbles(layer, k.cx(), k.cy(), r, 5, 1);
  cut(layer, k.all(), [&](float x, float y) { return -sd::circle(x, y, k.cx(), k.cy(), r); });
  k.c.draw(layer, 0, 0);
  stroke(
      k.c, k.all(), [&](float x, float y) { return sd::circle(x, y, k.cx(), k.cy(), r); }, r * 0.09f,
      Solid{lighter(lavender, 0.3f)});
  // The badge ends 1.45 r + 0.35 r = 1.8 r from the middle, which is 0.72 of the short side, so
  // the picture must be at least 1.44 times as wide as high.
  drawBadge(k.c, k.cx() + r * 1.45f, k.cy(), r * 0.35f, green, Icon::Plus);
}

void tabBar(Ctx& k) {
  bool selected = k.e.hasArg("selected");
  RGBA base = selected ? withAlpha(white, 0.9f) : withAlpha(lavender, 0.85f);
  shaded(
      k.c, k.all(), [&](float x, float y) { return sd::roundRect(x, y, 4, 4, k.w - 8, k.h - 8, (k.h - 8) * 0.35f); },
      base, 2, !selected);
}

// Paints nothing on purpose: generate hands over a canvas cleared to full transparency, and that
// is the picture wanted.
void transparent(Ctx&) {}

void clockSheet(Ctx& k) {
  int frames = std::stoi(k.e.arg(0, "10"));
  float fw = k.w / frames;
  for (int i = 0; i < frames; ++i) {
    float cx = fw * (i + 0.5f), cy = k.cy(), r = std::min(fw, k.h) * 0.42f;
    shaded(
        k.c, Box::around(cx, cy, r, r), [&](float x, float y) { return sd::circle(x, y, cx, cy, r); }, white, 1.2f,
        false);
    // Starts at twelve o'clock, as -pi / 2 points up when y grows downwards, and growing angles
    // turn clockwise. With ten frames the hand moves 36 degrees a frame, so frame 5 points
    // straight down and a frame 10 would repeat the first.
    float a = -pi / 2 + i * 2 * pi / frames;
    Pt tip{cx + std::cos(a) * r * 0.7f, cy + std::sin(a) * r * 0.7f};
    fill(
        k.c, Box::around(cx, cy, r, r),
        [&](float x, float y) {
          return sd::capsule(x, y, {cx, cy}, tip, r * 0.1f);
        },
        Solid{coral});
    fill(
        k.c, Box::around(cx, cy, r, r), [&](float x, float y) { return sd::circle(x, y, cx, cy, r * 0.14f); },
        Solid{ink});
  }
}

// An entry with index 0 gets costume 1. The mask recipe below applies the same rule and differs
// only in the last argument, so a costume and its mask pick the same number.
void costume(Ctx& k) { drawCostume(k.c, k.e.index ? k.e.index : 1, false); }
void costumeMask(Ctx& k) { drawCostume(k.c, k.e.index ? k.e.index : 1, true); }

using PictureRecipe = void (*)(Ctx&);
// Maps the recipe names used in the manifest to drawing functions. A new recipe can be reached
// only after it is entered here, and renaming a key breaks the entries that use it. The table is
// built on the first call and then shared.
const std::map<std::string, PictureRecipe>& pictureRecipes() {
  static const std::map<std::string, PictureRecipe> table{
      {"badge", badge},
      {"icon", plainIcon},
      {"pill", pillButton},
      {"switch", switchPicture},
      {"flag", flag},
      {"mascot", mascotPicture},
      {"mascot-sheet", mascotSheet},
      {"large-mascot", largeMascot},
      {"butterfly-sheet", butterflySheet},
      {"bat-sheet", batSheet},
      {"ghost-sheet", ghostSheet},
      {"monster-sheet", monsterSheet},
      {"lying-monster", lyingMonster},
      {"bee", bee},
      {"cage", cage},
      {"pumpkin", pumpkin},
      {"castle", castle},
      {"flower", bigFlower},
      {"key", key},
      {"sewing", sewingBox},
      {"swirl", swirl},
      {"crack", crack},
      {"score", scoreLayer},
      {"ink-bottle", inkBottle},
      {"marble-jar", marbleJar},
      {"feather", feather},
      {"price", priceBadge},
      {"frame", pictureFrame},
      {"avatar", avatarPlaceholder},
      {"avatar-frame", avatarFrame},
      {"star-mirror", starMirror},
      {"splash", splash},
      {"spinner", spinner},
      {"loading-back", loadingBack},
      {"moon", moon},
      {"flare", flare},
      {"ripple", ripple},
      {"circle-mask", circleMask},
      {"drawing-mask", drawingMask},
      {"face-overlay", faceOverlay},
      {"face-mask", faceMask},
      {"family", familyPhoto},
      {"open-book", openBook},
      {"thumb-overlay", thumbOverlay},
      {"surprise", surpriseCard},
      {"gesture", gesture},
      {"page", storyPage},
      {"backstage", backstage},
      {"factory", factory},
      {"book-shape", bookShape},
      {"fantasy-score", fantasyScorePicture},
      {"tab", tabBar},
      {"transparent", transparent},
      {"clock-sheet", clockSheet},
      {"costume", costume},
      {"costume-mask", costumeMask},
  };
  return table;
}

// Gives the text after the last dot, so "a.b.png" yields "png", and an empty text when there is no
// dot. Case is kept, and the comparisons in generate use lower case, so "PNG" would not be
// recognised.
std::string extension(const std::string& name) {
  auto dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

bool isSound(const std::string& ext) { return ext == "mp3" || ext == "wav"; }

// Pixels drawn around every picture to catch a drawing that runs past its
// edges (a wide shadow, a wing, a hat).
constexpr int kOverflowMargin = 16;
// Less opaque than this, a cut edge does not show.
constexpr float kVisibleOverflow = 0.02f;

// Why a picture with a see-through ground loses part of its drawing at an
// edge ("" when it keeps it whole). JPEGs and grey masks have no see-through
// ground: they fill their frame, so what runs past it is meant. The manifest
// marks a PNG that runs off an edge on purpose with "bleed" (every edge) or
// "bleed-top", "bleed-right", "bleed-bottom", "bleed-left".
std::string cutEdges(const Entry& e, const Canvas& c, bool seeThrough) {
  if (!seeThrough || e.hasArg("bleed")) return "";
  static const char* names[] = {"top", "right", "bottom", "left"};
  // The result is read by position, so its order must be that of names above: top, right, bottom,
  // left. Only the first offending edge is reported; after a correction another may turn up.
  auto over = c.overflow();
  for (int edge = 0; edge < 4; ++edge) {
    const auto& o = over[size_t(edge)];
    if (o.alpha <= kVisibleOverflow || e.hasArg(std::string("bleed-") + names[edge])) continue;
    char why[160];
    // snprintf never writes past the buffer and cuts a longer text short. Returning the array
    // makes a std::string copy, so nothing refers to it after the function ends.
    std::snprintf(
        why, sizeof why,
        "the drawing runs past the %s edge (at %d,%d, opacity %.2f): make the picture larger or the drawing smaller",
        names[edge], o.x, o.y, o.alpha);
    return why;
  }
  return "";
}

}  // namespace

// For sounds the recipe is actually run, and a non-empty result counts as known. Only that
// matters, so the low rate of 8000 saves work. A true answer does not promise that generate
// succeeds: the file type and cut edges are examined only there.
bool knownRecipe(const Entry& e) {
  if (e.external()) return true;
  if (isSound(extension(e.name))) return !makeSound(e.recipe, 8000).empty();
  return pictureRecipes().count(e.recipe) > 0 && e.width > 0;
}

// Makes and writes one asset, and gives back an error text when something is wrong. External
// entries are passed over without touching a file, since they are not made here.
std::string generate(const Entry& e, const std::string& outDir) {
  if (e.external()) return "";
  std::string path = outDir + "/" + e.name, ext = extension(e.name);
  if (isSound(ext)) {
    auto samples = makeSound(e.recipe, kSampleRate);
    if (samples.empty()) return "unknown sound recipe '" + e.recipe + "'";
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    // Music gets the higher bit rate; a WAV file ignores the value.
    int kbps = e.recipe.rfind("music-", 0) == 0 ? 64 : 48;
    return ext == "mp3" ? writeMp3(path, samples, kSampleRate, kbps) : writeWav(path, samples, kSampleRate);
  }
  auto it = pictureRecipes().find(e.recipe);
  if (it == pictureRecipes().end()) return "unknown picture recipe '" + e.recipe + "'";
  if (e.width <= 0) return "picture without a size";
  // The canvas starts fully transparent and has a margin around the picture. What a recipe paints
  // into that margin is what cutEdges later reads as overflow.
  Canvas c(e.width, e.height, {0, 0, 0, 0}, kOverflowMargin);
  Ctx k{c, e, float(e.width), float(e.height), float(std::min(e.width, e.height))};
  it->second(k);
  bool grey = e.hasArg("grey");
  // Looked at before anything is written, so a failed picture does not replace an existing file.
  // Only a coloured PNG counts as see-through; here grey is the entry's mark, not the palette
  // colour.
  if (std::string cut = cutEdges(e, c, ext == "png" && !grey); !cut.empty()) return cut;
  if (ext == "png") return writePng(path, c, grey ? PngMode::Grey : PngMode::Rgba);
  if (ext == "jpg" || ext == "jpeg") return writeJpeg(path, c, 85, grey);
  // Reached only after the drawing is done, because the extension is not compared with the picture
  // formats any earlier.
  return "unsupported file type '." + ext + "'";
}

}  // namespace assetgen
