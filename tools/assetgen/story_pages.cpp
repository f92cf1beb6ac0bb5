// Story page pictures: a place in the light of its time of day, with the
// figures a page's scene names standing, flying or swimming in it, all in the
// house style (shaded shapes, outlines, big friendly eyes).
#include <algorithm>
#include <array>
#include <functional>
#include <numbers>

#include "tools/assetgen/art.hpp"

namespace assetgen {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
using namespace palette;

// Hashes the id byte by byte in the FNV-1a manner (xor, then multiply) and mixes in the page, so a
// page's picture depends on nothing but its inputs. The unsigned char keeps bytes above 127 from
// being sign-extended, and the uint32_t arithmetic wraps by rule, so overflow is harmless.
// Neighbouring pages get seeds 131 apart. Page 0 doubles as the seed of the story as a whole:
// drawStoryPage uses it for characters' looks and drawStoryCover for its band colour.
uint32_t seedOf(const std::string& storyId, int page) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : storyId) h = (h ^ ch) * 16777619u;
  return h * 977u + uint32_t(page) * 131u;
}

// Takes one draw from `rng` and returns a reference into `options`. Many callers pass a temporary
// array, so the result has to be copied within the same statement; binding it to a reference would
// leave it dangling. An empty array would divide by zero, and the arrays used here hold at least
// two entries.
template <class T, size_t N>
const T& pick(Rng& rng, const std::array<T, N>& options) {
  return options[rng.next() % N];
}

Box whole(const Canvas& c) { return {0, 0, float(c.width()), float(c.height())}; }
// The distance is a constant -10, which counts as inside everywhere, so the paint covers the whole
// canvas with no edge.
template <class Paint>
void paintAll(Canvas& c, Paint&& paint) {
  fill(
      c, whole(c), [](float, float) { return -10.f; }, paint);
}

// Mixes `colour` into every painted pixel by `amount`, leaving transparent
// ones transparent: the light of dusk and night over the scenery.
void tint(Canvas& c, RGBA colour, float amount) {
  // The weight follows the pixel's own alpha, so a half-transparent edge takes half the tint.
  // Fully transparent pixels are skipped: the window holes cut by room() and the cave stay clear,
  // and the sky behind them keeps its own colours.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const float a = c.at(x, y).a;
      if (a > 0) c.blend(x, y, colour, amount * a);
    }
}

// ---------------------------------------------------------------- the pen

// Draws one figure in its own units: u across (mirrored when the figure
// faces left), v up from its anchor (negative is up), `k` pixels per unit.
struct Pen {
  // Held by reference, so the canvas must outlive the pen.
  Canvas& c;
  // Anchor in pixels, pixels per unit, and facing. `dir` has to be 1 or -1: it multiplies
  // positions but not radii, so another value would spread a figure's parts without resizing them.
  float x, y, k, dir;
  // Outline width in pixels: 1.2% of the size, but at least 1.2. A figure of 200 pixels gets 2.4,
  // and below 100 pixels the minimum takes over.
  float ol;

  Pen(Canvas& canvas, float ax, float ay, float size, float facing)
      : c(canvas), x(ax), y(ay), k(size), dir(facing), ol(std::max(1.2f, size * 0.012f)) {}

  // Units to pixels. With x = 300, k = 200 and dir = -1, u = 0.25 lands at 300 - 50 = 250: parts
  // drawn at positive u are on the side the figure faces.
  float X(float u) const { return x + dir * u * k; }
  float Y(float v) const { return y + v * k; }
  Pt P(float u, float v) const { return {X(u), Y(v)}; }
  // The pixel box a shape is painted in, two pixels larger on each side than the radii ask for.
  // Radii are taken without sign.
  Box around(float u, float v, float ru, float rv) const {
    return Box::around(X(u), Y(v), std::fabs(ru) * k + 2, std::fabs(rv) * k + 2);
  }

  // The common end of the shape methods below. `sdf` is asked in pixels, so callers convert
  // centres with X and Y and scale radii by `k` first. With `shade` the shape gets shading and the
  // outline `ol`; without it, a flat colour and no outline, which suits details laid on top of a
  // larger shape.
  template <class Sdf>
  void paint(Box box, Sdf&& sdf, RGBA colour, bool shade) {
    if (shade)
      shaded(c, box, sdf, colour, ol, false);
    else
      fill(c, box, sdf, Solid{colour});
  }
  // The angle is multiplied by `dir`, so a tilted part leans the other way on a mirrored figure.
  // The box uses the longer radius in both directions because a turned ellipse can reach that far
  // along either axis.
  void ellipse(float u, float v, float ru, float rv, RGBA colour, bool shade = true, float angle = 0) {
    float cx = X(u), cy = Y(v), a = angle * dir;
    paint(
        around(u, v, std::max(ru, rv), std::max(ru, rv)),
        [&](float px, float py) { return sd::turnedEllipse(px, py, cx, cy, ru * k, rv * k, a); }, colour, shade);
  }
  void circle(float u, float v, float r, RGBA colour, bool shade = true) {
    float cx = X(u), cy = Y(v);
    paint(
        around(u, v, r, r), [&](float px, float py) { return sd::circle(px, py, cx, cy, r * k); }, colour, shade);
  }
  // A rounded box centred at (u, v).
  void box(float u, float v, float w, float h, float r, RGBA colour, bool shade = true) {
    // Mirroring swaps the left and right edges, and roundRect wants the left one. With x = 100, k
    // = 100, dir = -1, u = 0.2 and w = 0.1 the edges come out as 85 and 75, so the smaller, 75, is
    // the start.
    float x0 = std::min(X(u - w / 2), X(u + w / 2)), y0 = Y(v - h / 2);
    paint(
        around(u, v, w / 2, h / 2),
        [&](float px, float py) { return sd::roundRect(px, py, x0, y0, w * k, h * k, r * k); }, colour, shade);
  }
  // A thick line with round ends. `a` and `b` are in figure units although Pt also carries pixels
  // elsewhere; the ends reach `r` beyond both points, which the box allows for.
  void limb(Pt a, Pt b, float r, RGBA colour, bool shade = true) {
    Pt pa = P(a.x, a.y), pb = P(b.x, b.y);
    Box bx{std::min(pa.x, pb.x) - r * k - 2, std::min(pa.y, pb.y) - r * k - 2, std::max(pa.x, pb.x) + r * k + 2,
           std::max(pa.y, pb.y) + r * k + 2};
    paint(
        bx, [&](float px, float py) { return sd::capsule(px, py, pa, pb, r * k); }, colour, shade);
  }
  // `units` are corner points in figure units. Subtracting `round` from the distance pushes the
  // edge outwards by that much and rounds the corners, so the painted shape is larger than its
  // points; the box grows by the same amount.
  void poly(const std::vector<Pt>& units, RGBA colour, bool shade = true, float round = 0) {
    std::vector<Pt> pts;
    for (auto& q : units) pts.push_back(P(q.x, q.y));
    paint(
        bounds(pts).grown(round * k + 2), [&](float px, float py) { return sd::polygon(px, py, pts) - round * k; },
        colour, shade);
  }
  // Draws part of a ring; angles start at the right and grow downwards, as y does. `width` is the
  // full thickness, halved for sd::arc. A mirrored angle a becomes pi - a, and the two ends trade
  // places so that the first stays the smaller: 0.5 pi to 1.4 pi turns into -0.4 pi to 0.5 pi. A
  // symmetric mouth from 0.2 pi to 0.8 pi maps onto itself.
  void arcLine(float u, float v, float r, float width, float a0, float a1, RGBA colour) {
    float cx = X(u), cy = Y(v);
    // Mirroring turns angles about the vertical axis.
    float b0 = dir > 0 ? a0 : pi - a1, b1 = dir > 0 ? a1 : pi - a0;
    fill(
        c, around(u, v, r + width, r + width),
        [&](float px, float py) { return sd::arc(px, py, cx, cy, r * k, width * k / 2, b0, b1); }, Solid{colour});
  }
  // A big friendly eye looking the way the figure faces.
  void eye(float u, float v, float r, bool sleepy = false) {
    // A closed eye is just the lower part of a ring, like a lowered lid, with no white or pupil.
    if (sleepy) {
      arcLine(u, v - r * 0.2f, r * 0.8f, r * 0.35f, 0.15f * pi, 0.85f * pi, ink);
      return;
    }
    // Painted from back to front: white, pupil, glint, then the outline over their edges. The
    // pupil is shifted by a quarter of r towards the facing side; its far edge reaches 0.25 + 0.55
    // = 0.8 r, still inside the white, which is 0.86 r wide to each side.
    ellipse(u, v, r * 0.86f, r, white, false);
    circle(u + r * 0.25f, v + r * 0.1f, r * 0.55f, ink, false);
    circle(u + r * 0.08f, v - r * 0.2f, r * 0.2f, white, false);
    float cx = X(u), cy = Y(v);
    stroke(
        c, around(u, v, r, r), [&](float px, float py) { return sd::ellipse(px, py, cx, cy, r * 0.86f * k, r * k); },
        ol * 0.8f, Solid{ink});
  }
  // `gap` is the distance between the centres of the eyes, not between their edges. Both pupils
  // shift the same way, so the pair looks in the facing direction.
  void eyes(float u, float v, float gap, float r, bool sleepy = false) {
    eye(u - gap / 2, v, r, sleepy);
    eye(u + gap / 2, v, r, sleepy);
  }
  // The ring's centre is put `r` above `v`, so the lowest point of the mouth lies exactly at `v`.
  // The line is at least 0.012 units thick, which keeps small mouths visible.
  void smile(float u, float v, float r) {
    arcLine(u, v - r, r, std::max(0.012f, r * 0.28f), 0.2f * pi, 0.8f * pi, ink);
  }
  void cheeks(float u, float v, float gap, float r) {
    ellipse(u - gap / 2, v, r, r * 0.6f, withAlpha(pink, 0.6f), false);
    ellipse(u + gap / 2, v, r, r * 0.6f, withAlpha(pink, 0.6f), false);
  }
  // A soft shadow on the ground under the figure.
  void groundShadow(float ru) {
    float cx = X(0), cy = Y(0);
    fill(
        c, around(0, 0, ru * 1.3f, 0.08f),
        [&](float px, float py) { return sd::ellipse(px, py, cx, cy, ru * k, 0.04f * k); },
        Solid{RGBA{0.1f, 0.08f, 0.25f, 0.22f}}, k * 0.02f);
  }
};

// ---------------------------------------------------------------- people

enum class Hair { shortCut, longHair, pigtails, bun, greySides, tuft };

// What sets one person apart from another. personFor fills in the colours and features, drawFigure
// adds `waving` from the page's own random numbers, and drawPerson reads the result.
struct Person {
  RGBA skin, hair, top, bottom;
  Hair style = Hair::shortCut;
  bool adult = false, skirt = false, glasses = false, beard = false, waving = false, wings = false, wand = false;
};

// An entry is chosen by a random number modulo the array's length, so adding or removing a colour
// here changes the colours of characters in existing stories, not just in new ones.
const std::array<RGBA, 4> kSkins{hex(0xFFD9B8), hex(0xF1C29B), hex(0xC98E62), hex(0x8D5A3B)};
const std::array<RGBA, 4> kHairs{hex(0x5A3A22), hex(0x2E2A33), hex(0xE7B45A), hex(0xB5562E)};
const std::array<RGBA, 6> kClothes{red, blue, green, purple, orange, pink};

// Hair comes in two layers: drawPerson calls this with `back` true before the body and with `back`
// false after the face. Styles with something behind the head (long hair, pigtails, bun) paint in
// both calls, the others just in the front one. Measures are multiples of the head radius `r`, so
// the same styles fit a child, an adult and a baby.
void drawHair(Pen& p, const Person& who, float hu, float hv, float r, bool back) {
  const RGBA col = who.hair;
  switch (who.style) {
    case Hair::longHair:
      if (back)
        p.box(hu, hv + r * 0.55f, r * 2.3f, r * 2.2f, r * 0.9f, col);
      else
        p.ellipse(hu, hv - r * 0.62f, r * 1.05f, r * 0.5f, col);
      break;
    case Hair::pigtails:
      if (back) {
        p.circle(hu - r * 1.05f, hv + r * 0.1f, r * 0.45f, col);
        p.circle(hu + r * 1.05f, hv + r * 0.1f, r * 0.45f, col);
      } else {
        p.ellipse(hu, hv - r * 0.62f, r * 1.03f, r * 0.48f, col);
      }
      break;
    case Hair::bun:
      if (back)
        p.circle(hu - r * 0.2f, hv - r * 1.05f, r * 0.45f, col);
      else
        p.ellipse(hu, hv - r * 0.62f, r * 1.02f, r * 0.46f, col);
      break;
    case Hair::greySides:
      if (!back) {
        p.ellipse(hu - r * 0.85f, hv - r * 0.2f, r * 0.3f, r * 0.45f, col);
        p.ellipse(hu + r * 0.85f, hv - r * 0.2f, r * 0.3f, r * 0.45f, col);
      }
      break;
    case Hair::tuft:
      if (!back) p.arcLine(hu + r * 0.1f, hv - r * 1.15f, r * 0.25f, r * 0.12f, pi, 1.8f * pi, col);
      break;
    case Hair::shortCut:
      if (!back) p.ellipse(hu, hv - r * 0.65f, r * 1.02f, r * 0.42f, col);
      break;
  }
}

// Features are shifted by 0.12 r towards the facing side, which makes the head look slightly
// turned. Measures follow the head radius `r`, so drawBaby can use this with its larger head.
void drawFace(Pen& p, const Person& who, float hu, float hv, float r) {
  p.eyes(hu + r * 0.12f, hv + r * 0.1f, r * 0.75f, r * 0.22f);
  p.cheeks(hu + r * 0.12f, hv + r * 0.42f, r * 1.2f, r * 0.17f);
  p.smile(hu + r * 0.12f, hv + r * 0.62f, r * 0.28f);
  if (who.glasses) {
    // The rims are centred on the eyes: drawn with a gap of 0.75 r, these lie 0.375 r to either
    // side of the shifted middle.
    for (float side : {-1.f, 1.f}) {
      float cx = p.X(hu + r * 0.12f + side * r * 0.375f), cy = p.Y(hv + r * 0.1f);
      stroke(
          p.c, p.around(hu + r * 0.12f + side * r * 0.375f, hv, r * 0.4f, r * 0.4f),
          [&](float px, float py) { return sd::circle(px, py, cx, cy, r * 0.32f * p.k); }, p.ol, Solid{ink});
    }
  }
  if (who.beard) p.ellipse(hu + r * 0.12f, hv + r * 0.52f, r * 0.38f, r * 0.13f, who.hair);
}

// A person standing on the anchor, 1 unit tall.
void drawPerson(Pen& p, const Person& who) {
  // An adult's head is smaller and higher than a child's, giving different proportions within the
  // same unit of height. The skull ends at 0.86 + 0.12 = 0.98 for an adult and at 0.8 + 0.16 =
  // 0.96 for a child; the real difference in size comes from specOf.
  const float headR = who.adult ? 0.12f : 0.16f;
  const float headV = who.adult ? -0.86f : -0.8f;
  const float hip = who.adult ? -0.38f : -0.31f, shoulder = who.adult ? -0.72f : -0.6f;
  const float bodyW = who.adult ? 0.3f : 0.3f;
  // Wings mean the person is in the air, so there is no shadow at the feet. The wings are painted
  // before the body and appear behind it.
  if (!who.wings) p.groundShadow(0.2f);
  if (who.wings) {
    for (float side : {-1.f, 1.f})
      p.ellipse(side * 0.22f, shoulder + 0.05f, 0.2f, 0.11f, withAlpha(hex(0xDFF4FF), 0.75f), true, side * -0.6f);
  }
  // The back layer has to come before the body and head, which then cover most of it.
  drawHair(p, who, 0, headV, headR, true);
  // Legs and shoes.
  for (float side : {-1.f, 1.f}) {
    // Under a skirt the legs are bare; otherwise they take the trouser colour. The skirt or belt
    // is painted afterwards and hides where the legs begin.
    p.limb({side * 0.07f, hip}, {side * 0.075f, -0.05f}, 0.045f, who.skirt ? who.skin : who.bottom);
    p.ellipse(side * 0.075f + 0.03f, -0.03f, 0.07f, 0.035f, ink);
  }
  // Body, then the skirt or the belt line.
  p.box(0, (shoulder + hip) / 2, bodyW, hip - shoulder + 0.06f, 0.09f, who.top);
  if (who.skirt)
    p.poly({{-0.14f, hip - 0.06f}, {0.14f, hip - 0.06f}, {0.21f, hip + 0.12f}, {-0.21f, hip + 0.12f}}, who.top, true,
           0.02f);
  else
    p.box(0, hip, bodyW * 0.98f, 0.06f, 0.03f, who.bottom);
  // Arms: one waves now and then.
  for (float side : {-1.f, 1.f}) {
    // The hand goes either up beside the head or down to the hip. Just the arm at positive u, on
    // the facing side, can wave, and the same hand holds the wand, which starts at `to` and so
    // follows the arm in both poses.
    Pt from{side * (bodyW / 2 - 0.02f), shoulder + 0.05f};
    Pt to = who.waving && side > 0 ? Pt{side * 0.3f, shoulder - 0.2f} : Pt{side * 0.22f, hip + 0.02f};
    p.limb(from, to, 0.04f, who.top);
    p.circle(to.x, to.y, 0.045f, who.skin);
    if (who.wand && side > 0) {
      p.limb(to, {to.x + 0.12f, to.y - 0.16f}, 0.012f, wood, false);
      // starPoints and the polygon work in pixels, so the wand's tip is converted with X and Y and
      // the radii with `k`, unlike the pen's own methods, which take units.
      auto pts = starPoints(p.X(to.x + 0.12f), p.Y(to.y - 0.18f), 0.06f * p.k, 0.025f * p.k, 5);
      fill(
          p.c, bounds(pts).grown(2), [&](float x, float y) { return sd::polygon(x, y, pts); }, Solid{gold});
    }
  }
  // Neck, head, face and the front hair.
  p.box(0, shoulder - 0.02f, 0.07f, 0.06f, 0.02f, who.skin, false);
  p.circle(0, headV, headR, who.skin);
  drawFace(p, who, 0, headV, headR);
  drawHair(p, who, 0, headV, headR, false);
}

// Turns a kind of figure into a person. The common colours are drawn first and in a fixed order,
// then the switch overrides some of them, for instance grey hair for grandparents. The result
// depends on the state of `rng` alone, so the same seed gives the same person; inserting a draw
// would change the draws that follow it.
Person personFor(Figure f, Rng& rng) {
  Person who;
  who.skin = pick(rng, kSkins);
  who.hair = pick(rng, kHairs);
  who.top = pick(rng, kClothes);
  who.bottom = rng.uniform() < 0.5f ? hex(0x4C6FB3) : hex(0x6B5B8C);
  switch (f) {
    case Figure::girl:
    case Figure::fairy:
      who.style = rng.uniform() < 0.5f ? Hair::pigtails : Hair::longHair;
      who.skirt = true;
      who.wings = who.wand = f == Figure::fairy;
      // Replaces the top already drawn, at the cost of one more draw for fairies alone.
      if (f == Figure::fairy) who.top = pick(rng, std::array<RGBA, 3>{pink, lavender, mint});
      break;
    case Figure::boy: who.style = Hair::shortCut; break;
    case Figure::child:
      who.style = rng.uniform() < 0.5f ? Hair::shortCut : Hair::pigtails;
      who.skirt = false;
      break;
    case Figure::mother:
      who.adult = true;
      who.style = rng.uniform() < 0.5f ? Hair::longHair : Hair::bun;
      who.skirt = true;
      break;
    case Figure::father:
      who.adult = true;
      who.beard = rng.uniform() < 0.4f;
      break;
    case Figure::grandma:
      who.adult = true;
      who.hair = hex(0xE4E4EC);
      who.style = Hair::bun;
      who.skirt = who.glasses = true;
      who.top = pick(rng, std::array<RGBA, 3>{lavender, hex(0x8FB8DE), peach});
      break;
    case Figure::grandpa:
      who.adult = true;
      who.hair = hex(0xE4E4EC);
      who.style = Hair::greySides;
      who.glasses = who.beard = true;
      who.top = pick(rng, std::array<RGBA, 3>{hex(0x7E9C6B), hex(0xB98A5E), blue});
      break;
    // The remaining figures keep the drawn colours and the defaults of Person: a child's build
    // with short hair.
    default: break;
  }
  return who;
}

// A baby sitting, 1 unit tall.
void drawBaby(Pen& p, Rng& rng) {
  // Borrows a child's skin and hair colours; the style is then replaced. A tuft has no back layer,
  // which is why drawHair is called just once below, after the face.
  Person who = personFor(Figure::child, rng);
  who.style = Hair::tuft;
  RGBA suit = pick(rng, std::array<RGBA, 3>{hex(0xBFE3F7), hex(0xFFD3E2), hex(0xFFF0A8)});
  p.groundShadow(0.35f);
  // The body's centre and its half height are both 0.28, so it rests exactly on the anchor line;
  // the head, at 0.7 with radius 0.3, reaches 1.
  p.ellipse(0, -0.28f, 0.33f, 0.28f, suit);
  for (float side : {-1.f, 1.f}) {
    p.ellipse(side * 0.22f, -0.07f, 0.13f, 0.08f, suit);
    p.limb({side * 0.22f, -0.4f}, {side * 0.36f, -0.26f}, 0.07f, suit);
    p.circle(side * 0.37f, -0.24f, 0.07f, who.skin);
  }
  p.circle(0, -0.7f, 0.3f, who.skin);
  drawFace(p, who, 0, -0.7f, 0.3f);
  drawHair(p, who, 0, -0.7f, 0.3f, false);
}

// ---------------------------------------------------------------- animals

enum class Ears { round, longUp, pointed, floppy, big, none };

// The features that tell drawCritter's animals apart. The body, face and pose are shared, so
// another sitting animal needs a case in critterFor rather than a drawing function.
struct Critter {
  RGBA body, belly;
  Ears ears = Ears::round;
  bool snout = true, whiskers = false, bushyTail = false, longTail = false, mane = false, patch = false;
};

// A friendly four-legged animal sitting, 1 unit tall.
void drawCritter(Pen& p, const Critter& a) {
  // Painting runs from back to front: shadow, tail, body, mane, ears, head, face. Tails and ears
  // start inside the body or head, and their inner ends are hidden by what is painted after them.
  p.groundShadow(0.38f);
  if (a.bushyTail) {
    p.ellipse(-0.38f, -0.3f, 0.13f, 0.28f, a.body, true, -0.5f);
    p.ellipse(-0.48f, -0.52f, 0.07f, 0.09f, white, false);
  }
  if (a.longTail) p.arcLine(-0.38f, -0.3f, 0.2f, 0.05f, 0.5f * pi, 1.4f * pi, darker(a.body, 0.1f));
  p.ellipse(0, -0.28f, 0.33f, 0.28f, a.body);
  p.ellipse(0.05f, -0.24f, 0.18f, 0.18f, a.belly, false);
  for (float side : {-1.f, 1.f}) p.ellipse(side * 0.18f + 0.04f, -0.04f, 0.1f, 0.06f, darker(a.body, 0.08f));
  // Centre and radius of the head; ears and face are measured from these. The head is set 0.06
  // towards the facing side. Tall ears pass the nominal unit of height: a rabbit's reach about
  // 0.66 + 2.2 * 0.24 = 1.19.
  const float hu = 0.06f, hv = -0.66f, r = 0.24f;
  // Twelve circles, one every 30 degrees, centred just outside the head's edge. The head is
  // painted later and covers their inner halves, leaving a ruffled rim.
  if (a.mane)
    for (int i = 0; i < 12; ++i) {
      float ang = i * 2 * pi / 12;
      p.circle(hu + std::cos(ang) * r * 1.05f, hv + std::sin(ang) * r * 1.05f, r * 0.42f, hex(0xC9772E));
    }
  switch (a.ears) {
    case Ears::round:
      for (float side : {-1.f, 1.f}) {
        p.circle(hu + side * r * 0.75f, hv - r * 0.78f, r * 0.32f, a.body);
        p.circle(hu + side * r * 0.75f, hv - r * 0.78f, r * 0.16f, a.belly, false);
      }
      break;
    case Ears::big:
      for (float side : {-1.f, 1.f}) {
        p.circle(hu + side * r * 0.85f, hv - r * 0.75f, r * 0.55f, a.body);
        p.circle(hu + side * r * 0.85f, hv - r * 0.75f, r * 0.33f, pink, false);
      }
      break;
    case Ears::longUp:
      for (float side : {-1.f, 1.f}) {
        // The tilt is multiplied by `side`, so the two ears lean in opposite directions as mirror
        // images; the pink inner ear uses the same tilt to stay aligned.
        p.ellipse(hu + side * r * 0.45f, hv - r * 1.45f, r * 0.24f, r * 0.75f, a.body, true, side * 0.15f);
        p.ellipse(hu + side * r * 0.45f, hv - r * 1.4f, r * 0.11f, r * 0.5f, pink, false, side * 0.15f);
      }
      break;
    case Ears::pointed:
      for (float side : {-1.f, 1.f})
        p.poly({{hu + side * r * 0.95f, hv - r * 0.2f},
                {hu + side * r * 0.75f, hv - r * 1.35f},
                {hu + side * r * 0.15f, hv - r * 0.8f}},
               a.body, true, 0.01f);
      break;
    case Ears::floppy:
      for (float side : {-1.f, 1.f})
        p.ellipse(hu + side * r * 0.95f, hv + r * 0.05f, r * 0.28f, r * 0.55f, darker(a.body, 0.25f), true,
                  side * -0.3f);
      break;
    case Ears::none: break;
  }
  p.circle(hu, hv, r, a.body);
  // Painted on the bare head but before the eyes, so an eye overlapping the patch stays whole.
  if (a.patch) p.circle(hu - r * 0.45f, hv - r * 0.3f, r * 0.3f, darker(a.body, 0.25f), false);
  p.eyes(hu + r * 0.1f, hv - r * 0.1f, r * 0.8f, r * 0.25f);
  if (a.snout) {
    p.ellipse(hu + r * 0.12f, hv + r * 0.42f, r * 0.42f, r * 0.3f, a.belly, false);
    p.ellipse(hu + r * 0.12f, hv + r * 0.3f, r * 0.13f, r * 0.09f, ink, false);
    p.smile(hu + r * 0.12f, hv + r * 0.55f, r * 0.15f);
  } else {
    p.smile(hu + r * 0.1f, hv + r * 0.4f, r * 0.2f);
  }
  // Two whiskers on each side start from one point and fan out: their outer ends differ by 0.08 up
  // and down, twice `dv`.
  if (a.whiskers)
    for (float side : {-1.f, 1.f})
      for (float dv : {-0.04f, 0.04f})
        p.limb({hu + r * 0.12f + side * r * 0.35f, hv + r * 0.4f},
               {hu + r * 0.12f + side * r * 0.95f, hv + r * 0.4f + dv * 2}, 0.005f, ink, false);
  p.cheeks(hu + r * 0.1f, hv + r * 0.3f, r * 1.2f, r * 0.13f);
}

void drawSheep(Pen& p) {
  p.groundShadow(0.4f);
  for (float side : {-1.f, 1.f}) p.limb({side * 0.2f, -0.2f}, {side * 0.2f, -0.03f}, 0.04f, hex(0x4A4656));
  // Nine outlined puffs in an oval form the fleece. The flat ellipse painted after them hides the
  // outlines in the middle, so just the scalloped edge remains.
  for (int i = 0; i < 9; ++i) {
    float ang = i * 2 * pi / 9;
    p.circle(std::cos(ang) * 0.28f, -0.42f + std::sin(ang) * 0.17f, 0.13f, hex(0xF7F5F0));
  }
  p.ellipse(0, -0.42f, 0.3f, 0.2f, hex(0xF7F5F0), false);
  p.ellipse(0.33f, -0.52f, 0.13f, 0.16f, hex(0x4A4656));
  for (float side : {-1.f, 1.f})
    p.ellipse(0.33f + side * 0.14f, -0.6f, 0.07f, 0.035f, hex(0x4A4656), true, side * 0.4f);
  p.circle(0.3f, -0.69f, 0.08f, hex(0xF7F5F0));
  p.eyes(0.35f, -0.55f, 0.1f, 0.04f);
  p.smile(0.35f, -0.45f, 0.03f);
}

void drawElephant(Pen& p) {
  const RGBA skin = hex(0xA9B3C8);
  p.groundShadow(0.42f);
  // Legs, body, ear, head and trunk overlap in this order. The pink of the ear is added after the
  // head, since the head covers part of the ear. One eye is enough, as the animal is seen from the
  // side.
  for (float side : {-1.f, 1.f}) p.box(side * 0.2f, -0.12f, 0.14f, 0.25f, 0.05f, darker(skin, 0.06f));
  p.ellipse(-0.05f, -0.38f, 0.4f, 0.28f, skin);
  p.ellipse(0.18f, -0.62f, 0.26f, 0.3f, darker(skin, 0.05f), true, 0.2f);  // ear
  p.circle(0.32f, -0.62f, 0.2f, skin);
  // Two pieces that share the point (0.52, -0.35), so the trunk bends there without a gap.
  p.limb({0.45f, -0.58f}, {0.52f, -0.35f}, 0.06f, skin);
  p.limb({0.52f, -0.35f}, {0.6f, -0.3f}, 0.05f, skin);
  p.ellipse(0.18f, -0.62f, 0.15f, 0.18f, withAlpha(pink, 0.6f), false, 0.2f);
  p.eye(0.38f, -0.7f, 0.05f);
  p.smile(0.4f, -0.5f, 0.04f);
}

void drawOwl(Pen& p) {
  const RGBA body = hex(0xA9795A);
  p.groundShadow(0.25f);
  for (float side : {-1.f, 1.f})
    p.poly({{side * 0.12f, -0.85f}, {side * 0.24f, -1.0f}, {side * 0.26f, -0.75f}}, body, true, 0.01f);
  p.ellipse(0, -0.45f, 0.3f, 0.42f, body);
  p.ellipse(0, -0.35f, 0.19f, 0.27f, hex(0xEBD3B5), false);
  for (float side : {-1.f, 1.f}) {
    p.ellipse(side * 0.28f, -0.42f, 0.08f, 0.25f, darker(body, 0.15f), true, side * 0.2f);
    p.circle(side * 0.13f, -0.65f, 0.12f, hex(0xF5E6CC), false);
    p.ellipse(side * 0.08f, -0.03f, 0.06f, 0.03f, orange);
  }
  // The eyes are placed one by one to sit at the centres of the pale discs, 0.13 to either side.
  // Their pupils still shift towards the facing side.
  p.eye(-0.13f, -0.65f, 0.08f);
  p.eye(0.13f, -0.65f, 0.08f);
  p.poly({{-0.04f, -0.56f}, {0.04f, -0.56f}, {0, -0.48f}}, orange, false, 0.01f);
}

void drawFrog(Pen& p) {
  const RGBA skin = hex(0x7CCB5E);
  p.groundShadow(0.4f);
  for (float side : {-1.f, 1.f}) p.ellipse(side * 0.3f, -0.08f, 0.16f, 0.08f, darker(skin, 0.1f));
  p.ellipse(0, -0.35f, 0.42f, 0.3f, skin);
  p.ellipse(0, -0.25f, 0.28f, 0.17f, hex(0xD8F0A8), false);
  // Each eye sits on a bump of its own that rises above the body; the bumps are painted after the
  // body so their outlines show.
  for (float side : {-1.f, 1.f}) {
    p.circle(side * 0.2f, -0.65f, 0.15f, skin);
    p.eye(side * 0.2f, -0.67f, 0.1f);
  }
  p.arcLine(0, -0.5f, 0.2f, 0.025f, 0.15f * pi, 0.85f * pi, ink);
  p.cheeks(0, -0.4f, 0.5f, 0.05f);
}

void drawTurtle(Pen& p) {
  p.groundShadow(0.45f);
  const RGBA skin = hex(0x9AD07A), shell = hex(0x6BAF6A);
  for (float side : {-1.f, 1.f}) p.ellipse(side * 0.25f, -0.07f, 0.1f, 0.07f, skin);
  p.circle(0.48f, -0.3f, 0.15f, skin);
  p.eye(0.52f, -0.34f, 0.05f);
  p.smile(0.54f, -0.23f, 0.04f);
  // The shell comes after the legs and head and covers the places where they join the body.
  p.poly({{-0.42f, -0.1f}, {0.38f, -0.1f}, {0.3f, -0.42f}, {0.08f, -0.6f}, {-0.2f, -0.58f}, {-0.38f, -0.38f}}, shell,
         true, 0.05f);
  // The middle spot sits 0.1 higher, under the peak of the shell. Comparing floats for equality
  // works here because `u` takes its value from the very same literal.
  for (float u : {-0.2f, 0.05f, 0.25f})
    p.circle(u, -0.3f - (u == 0.05f ? 0.1f : 0.f), 0.09f, lighter(shell, 0.3f), false);
}

void drawDuck(Pen& p, bool swimming) {
  const RGBA body = hex(0xFFE070);
  // A swimming duck has neither shadow nor feet; drawFigure lays a ripple over its lower edge
  // instead.
  if (!swimming) {
    p.groundShadow(0.3f);
    for (float side : {-1.f, 1.f}) p.ellipse(side * 0.1f + 0.05f, -0.03f, 0.09f, 0.035f, orange);
  }
  p.ellipse(-0.05f, -0.3f, 0.33f, 0.22f, body);
  p.ellipse(-0.1f, -0.3f, 0.17f, 0.1f, darker(body, 0.12f), true, -0.2f);
  p.circle(0.2f, -0.62f, 0.18f, body);
  p.ellipse(0.4f, -0.57f, 0.1f, 0.05f, orange);
  p.eye(0.26f, -0.67f, 0.05f);
  p.cheeks(0.22f, -0.55f, 0.16f, 0.03f);
}

void drawDragon(Pen& p) {
  const RGBA skin = hex(0x7ACB8E), bellyCol = hex(0xF6E29A);
  p.groundShadow(0.45f);
  // Tail, wings and back spikes are painted before the body, which hides their roots.
  p.arcLine(-0.3f, -0.2f, 0.22f, 0.09f, 0.5f * pi, 1.3f * pi, skin);
  for (float side : {-1.f, 1.f}) {
    float u = side * 0.25f - 0.05f;
    p.poly({{u, -0.55f}, {u - 0.3f * side, -0.95f}, {u - 0.15f * side, -0.7f}, {u - 0.35f * side, -0.68f}},
           withAlpha(hex(0x5FAFA0), 0.95f), true, 0.01f);
  }
  for (int i = 0; i < 4; ++i)
    p.poly({{-0.25f + i * 0.1f, -0.58f + i * 0.01f}, {-0.2f + i * 0.1f, -0.7f}, {-0.15f + i * 0.1f, -0.56f}}, orange,
           false, 0.01f);
  p.ellipse(0, -0.3f, 0.3f, 0.3f, skin);
  p.ellipse(0.05f, -0.26f, 0.17f, 0.22f, bellyCol, false);
  for (float side : {-1.f, 1.f}) p.ellipse(side * 0.16f + 0.04f, -0.04f, 0.1f, 0.06f, darker(skin, 0.1f));
  p.circle(0.1f, -0.72f, 0.2f, skin);
  p.ellipse(0.26f, -0.66f, 0.12f, 0.09f, skin);
  for (float side : {-1.f, 1.f})
    p.poly({{0.04f + side * 0.08f, -0.86f}, {0.02f + side * 0.12f, -1.0f}, {0.1f + side * 0.06f, -0.88f}}, bellyCol,
           true, 0.01f);
  p.eyes(0.14f, -0.76f, 0.15f, 0.05f);
  p.smile(0.3f, -0.62f, 0.05f);
}

void drawMonster(Pen& p, Rng& rng) {
  // The draws for colour and for one or two eyes come from the generator passed in. drawFigure
  // passes the per-story one, so a monster keeps its number of eyes from page to page.
  const RGBA skin = pick(rng, std::array<RGBA, 3>{purple, hex(0x6FC7D9), hex(0x9BD66F)});
  p.groundShadow(0.35f);
  for (float side : {-1.f, 1.f}) {
    p.poly({{side * 0.12f, -0.85f}, {side * 0.2f, -1.0f}, {side * 0.24f, -0.8f}}, cream, true, 0.01f);
    p.ellipse(side * 0.14f, -0.04f, 0.1f, 0.05f, darker(skin, 0.15f));
    p.limb({side * 0.27f, -0.5f}, {side * 0.38f, -0.35f}, 0.05f, skin);
  }
  p.ellipse(0, -0.45f, 0.3f, 0.43f, skin);
  for (auto [u, v] : {std::pair{-0.15f, -0.25f}, std::pair{0.14f, -0.2f}, std::pair{0.05f, -0.72f}})
    p.circle(u, v, 0.04f, lighter(skin, 0.35f), false);
  if (rng.uniform() < 0.5f)
    p.eye(0, -0.58f, 0.13f);
  else
    p.eyes(0, -0.58f, 0.2f, 0.08f);
  p.arcLine(0, -0.48f, 0.11f, 0.02f, 0.15f * pi, 0.85f * pi, ink);
  // The teeth come after the mouth line, so they hang in front of it.
  for (float side : {-1.f, 1.f})
    p.poly({{side * 0.04f, -0.38f}, {side * 0.08f, -0.38f}, {side * 0.06f, -0.34f}}, white, false);
}

void drawRobot(Pen& p, Rng& rng) {
  const RGBA metal = pick(rng, std::array<RGBA, 3>{hex(0xBFC8D8), hex(0x9FD8E8), hex(0xF2C6A0)});
  p.groundShadow(0.3f);
  for (float side : {-1.f, 1.f}) {
    p.box(side * 0.1f, -0.12f, 0.08f, 0.2f, 0.02f, darker(metal, 0.2f));
    p.box(side * 0.1f, -0.03f, 0.14f, 0.06f, 0.03f, ink);
    p.limb({side * 0.2f, -0.5f}, {side * 0.3f, -0.32f}, 0.035f, darker(metal, 0.15f));
    p.circle(side * 0.3f, -0.3f, 0.05f, red);
  }
  p.box(0, -0.4f, 0.38f, 0.32f, 0.05f, metal);
  p.box(0, -0.4f, 0.16f, 0.12f, 0.03f, mint, false);
  // The aerial is painted before the head, whose top edge is at 0.7 + 0.13 = 0.83, just where the
  // rod starts. The face is made of flat shapes on a dark panel instead of the usual eyes.
  p.limb({0, -0.83f}, {0, -0.95f}, 0.012f, ink, false);
  p.circle(0, -0.97f, 0.04f, red);
  p.box(0, -0.7f, 0.34f, 0.26f, 0.07f, metal);
  p.box(0, -0.7f, 0.26f, 0.17f, 0.05f, hex(0x35496B), false);
  p.circle(-0.06f, -0.72f, 0.03f, mint, false);
  p.circle(0.06f, -0.72f, 0.03f, mint, false);
  p.arcLine(0, -0.7f, 0.05f, 0.015f, 0.2f * pi, 0.8f * pi, mint);
}

// Drawn around its anchor, not standing on it: the body's centre is at (0, 0). The same goes for
// the fish, butterfly, bee, star, moon, sun and cloud, so the height arrange() gives them is that
// of their middle.
void drawBird(Pen& p, Rng& rng) {
  const RGBA body = pick(rng, std::array<RGBA, 3>{hex(0x6FB8F0), coral, hex(0xF5C94E)});
  p.poly({{-0.3f, -0.05f}, {-0.5f, -0.15f}, {-0.48f, 0.08f}}, darker(body, 0.1f), true, 0.01f);
  p.ellipse(0, 0, 0.32f, 0.22f, body);
  p.ellipse(-0.05f, -0.12f, 0.2f, 0.1f, darker(body, 0.12f), true, -0.6f);
  p.poly({{0.28f, -0.06f}, {0.45f, 0.0f}, {0.28f, 0.06f}}, orange, false, 0.01f);
  p.eye(0.15f, -0.06f, 0.07f);
}

void drawFish(Pen& p, Rng& rng) {
  const RGBA body = pick(rng, std::array<RGBA, 3>{orange, hex(0x8FD4E8), pink});
  // The tail fin goes first, so the body covers the point where they meet.
  p.poly({{-0.3f, 0}, {-0.55f, -0.2f}, {-0.55f, 0.2f}}, darker(body, 0.1f), true, 0.02f);
  p.ellipse(0, 0, 0.35f, 0.22f, body);
  for (float u : {-0.1f, 0.05f}) p.ellipse(u, 0, 0.03f, 0.17f, lighter(body, 0.35f), false);
  p.eye(0.18f, -0.05f, 0.07f);
  p.smile(0.25f, 0.06f, 0.04f);
}

void drawButterfly(Pen& p, Rng& rng) {
  const RGBA wing = pick(rng, std::array<RGBA, 3>{pink, purple, orange});
  for (float side : {-1.f, 1.f}) {
    p.ellipse(side * 0.22f, -0.12f, 0.22f, 0.2f, wing, true, side * 0.4f);
    p.ellipse(side * 0.16f, 0.14f, 0.14f, 0.13f, lighter(wing, 0.2f), true, side * -0.3f);
    p.circle(side * 0.24f, -0.14f, 0.06f, cream, false);
    p.limb({side * 0.02f, -0.2f}, {side * 0.1f, -0.38f}, 0.01f, ink, false);
  }
  // The body is painted last and covers the inner edges of the wings and the feet of the feelers.
  p.limb({0, -0.18f}, {0, 0.2f}, 0.045f, ink);
}

void drawBee(Pen& p) {
  for (float side : {-1.f, 1.f})
    p.ellipse(side * -0.05f, -0.28f, 0.14f, 0.2f, withAlpha(hex(0xE6F6FF), 0.8f), true, side * 0.5f);
  p.ellipse(0, 0, 0.35f, 0.25f, hex(0xFFD54A));
  // The stripes are 0.46 high. At u = -0.12 the body is 2 * 0.25 * sqrt(1 - (0.12 / 0.35)^2),
  // about 0.47, so a stripe spans it almost completely; a smaller body would need shorter stripes.
  for (float u : {-0.12f, 0.05f}) p.box(u, 0, 0.07f, 0.46f, 0.03f, ink, false);
  p.poly({{-0.34f, -0.03f}, {-0.45f, 0}, {-0.34f, 0.03f}}, ink, false);
  p.eye(0.2f, -0.05f, 0.07f);
  p.smile(0.24f, 0.06f, 0.04f);
}

// ---------------------------------------------------------------- sky, plants and things

void drawStarFigure(Pen& p) {
  // The star's points are in pixels, as it is drawn straight to the canvas. Taking 0.03 units off
  // the distance makes the tips round.
  auto pts = starPoints(p.X(0), p.Y(0), 0.5f * p.k, 0.23f * p.k, 5);
  shaded(
      p.c, bounds(pts).grown(4), [&](float x, float y) { return sd::polygon(x, y, pts) - 0.03f * p.k; }, sun, p.ol);
  p.eyes(0, -0.02f, 0.16f, 0.05f, true);
  p.smile(0, 0.08f, 0.06f);
  p.cheeks(0, 0.06f, 0.28f, 0.035f);
}

void drawMoonFigure(Pen& p) {
  // The halo is painted first, then the crescent: a disc with a smaller disc taken away on the
  // facing side. This works in pixels, so `dir` is applied by hand to the bite. In units the bite
  // spans from 0.25 - 0.4 = -0.15 on the facing side, leaving the crescent between about -0.5 and
  // -0.15, and the face at u = -0.3 falls inside it.
  float cx = p.X(0), cy = p.Y(0), r = 0.5f * p.k;
  fill(
      p.c, Box::around(cx, cy, r * 2, r * 2), [&](float x, float y) { return sd::circle(x, y, cx, cy, r); },
      Solid{RGBA{1, 1, 0.85f, 0.2f}}, r * 0.8f);
  shaded(
      p.c, Box::around(cx, cy, r + 4, r + 4),
      [&](float x, float y) {
        return sd::subtract(sd::circle(x, y, cx, cy, r),
                            sd::circle(x, y, cx + p.dir * r * 0.5f, cy - r * 0.2f, r * 0.8f));
      },
      hex(0xFFF2B8), p.ol, false);
  p.eye(-0.3f, -0.05f, 0.05f, true);
  p.smile(-0.3f, 0.12f, 0.05f);
}

void drawSunFigure(Pen& p) {
  // Twelve rays, 30 degrees apart. With their round ends they begin at 0.36 - 0.035 = 0.325 from
  // the centre, just outside the disc of 0.32.
  for (int i = 0; i < 12; ++i) {
    float a = i * 2 * pi / 12;
    p.limb({std::cos(a) * 0.36f, std::sin(a) * 0.36f}, {std::cos(a) * 0.5f, std::sin(a) * 0.5f}, 0.035f, orange, false);
  }
  p.circle(0, 0, 0.32f, sun);
  p.eyes(0, -0.04f, 0.2f, 0.05f);
  p.smile(0, 0.1f, 0.08f);
  p.cheeks(0, 0.06f, 0.34f, 0.04f);
}

void drawCloudFigure(Pen& p) {
  // cloud() takes pixels, so the anchor and radius are converted here; the face is then laid on
  // top in units.
  cloud(p.c, p.X(0), p.Y(0), 0.5f * p.k, 0.97f);
  p.eyes(0, -0.02f, 0.18f, 0.045f, true);
  p.smile(0, 0.08f, 0.05f);
}

void drawBalloon(Pen& p, Rng& rng) {
  const RGBA col = pick(rng, std::array<RGBA, 4>{red, blue, pink, green});
  // The string hangs from the knot down to the anchor, which is its end.
  for (int i = 0; i < 6; ++i) {
    // Six pieces follow a sine curve. Each starts where the one before ended (v1 = v0 + 0.1), so
    // the string from -0.62 to -0.02 has no gaps.
    float v0 = -0.62f + i * 0.1f, v1 = v0 + 0.1f;
    p.limb({0.03f * std::sin(v0 * 12), v0}, {0.03f * std::sin(v1 * 12), v1}, 0.006f, ink, false);
  }
  p.ellipse(0, -0.82f, 0.17f, 0.2f, col);
  p.poly({{-0.03f, -0.6f}, {0.03f, -0.6f}, {0, -0.64f}}, darker(col, 0.2f), false);
}

void drawBoat(Pen& p, Rng& rng) {
  const RGBA hull = pick(rng, std::array<RGBA, 3>{red, blue, hex(0xC48B5C)});
  // The mast goes first and its foot disappears behind the hull. The anchor is at the bottom of
  // the hull, which lets arrange() set the boat at the water's surface.
  p.limb({0, -0.25f}, {0, -0.95f}, 0.015f, wood);
  p.poly({{0.03f, -0.92f}, {0.4f, -0.32f}, {0.03f, -0.32f}}, white, true, 0.01f);
  p.poly({{-0.03f, -0.8f}, {-0.3f, -0.34f}, {-0.03f, -0.34f}}, sun, true, 0.01f);
  p.poly({{-0.5f, -0.28f}, {0.5f, -0.28f}, {0.36f, -0.02f}, {-0.36f, -0.02f}}, hull, true, 0.03f);
  p.box(0, -0.2f, 0.8f, 0.04f, 0.02f, lighter(hull, 0.4f), false);
}

void drawBall(Pen& p) {
  p.groundShadow(0.5f);
  // The centre is half a unit above the anchor and the radius is half a unit, so the ball rests on
  // its anchor line.
  float cx = p.X(0), cy = p.Y(-0.5f), r = 0.5f * p.k;
  const RGBA stripes[] = {red, white, blue, white, sun, white};
  // Six wedges of 60 degrees, starting straight up; `stripes` needs an entry for each. The wedge
  // is cut to shape by intersecting it with the circle. Its outer points lie at 1.2 r, and the
  // straight edges between them, 10 degrees apart, come no closer than 1.2 * cos(5 degrees), about
  // 1.195 r, so the rim comes from the circle alone and stays smooth.
  for (int i = 0; i < 6; ++i) {
    float a0 = i * pi / 3 - pi / 2, a1 = a0 + pi / 3;
    std::vector<Pt> wedge{{cx, cy}};
    for (int k = 0; k <= 6; ++k) {
      float a = a0 + (a1 - a0) * k / 6;
      wedge.push_back({cx + std::cos(a) * r * 1.2f, cy + std::sin(a) * r * 1.2f});
    }
    fill(
        p.c, Box::around(cx, cy, r + 2, r + 2),
        [&](float x, float y) { return sd::intersect(sd::polygon(x, y, wedge), sd::circle(x, y, cx, cy, r)); },
        Solid{stripes[i]});
  }
  stroke(
      p.c, Box::around(cx, cy, r + 4, r + 4), [&](float x, float y) { return sd::circle(x, y, cx, cy, r); }, p.ol * 2,
      Solid{ink});
  p.circle(-0.15f, -0.68f, 0.08f, withAlpha(white, 0.6f), false);
}

void drawBed(Pen& p, Rng& rng) {
  const RGBA blanket = pick(rng, std::array<RGBA, 3>{hex(0x8FB8F0), pink, mint});
  p.groundShadow(0.8f);
  // A unit is the bed's nominal height, and the mattress is 1.44 units long, so a bed takes about
  // one and a half times its size in width. The blanket is painted over the mattress and the
  // pillow's edge, the side board last.
  p.box(-0.72f, -0.35f, 0.08f, 0.7f, 0.03f, wood);
  p.box(0.72f, -0.25f, 0.08f, 0.5f, 0.03f, wood);
  p.box(0, -0.25f, 1.44f, 0.16f, 0.04f, cream);
  p.ellipse(-0.5f, -0.4f, 0.18f, 0.09f, white);
  p.box(0.15f, -0.3f, 1.1f, 0.2f, 0.06f, blanket);
  for (float u : {-0.15f, 0.15f, 0.45f}) p.circle(u, -0.3f, 0.03f, lighter(blanket, 0.5f), false);
  p.box(0, -0.12f, 1.44f, 0.08f, 0.03f, darker(wood, 0.1f));
}

void drawBook(Pen& p, Rng& rng) {
  const RGBA cover = pick(rng, std::array<RGBA, 3>{red, blue, purple});
  p.groundShadow(0.5f);
  // The cover goes first and is slightly wider than the pages, so a rim of it shows around them.
  // Both pages share the fold from (0, -0.05) to (0, -0.5).
  p.poly({{-0.52f, -0.05f}, {0.52f, -0.05f}, {0.5f, -0.6f}, {0, -0.5f}, {-0.5f, -0.6f}}, cover, true, 0.02f);
  p.poly({{-0.46f, -0.1f}, {0, -0.05f}, {0, -0.5f}, {-0.45f, -0.62f}}, cream, true, 0.01f);
  p.poly({{0.46f, -0.1f}, {0, -0.05f}, {0, -0.5f}, {0.45f, -0.62f}}, white, true, 0.01f);
  // Pictures, never words: a little sun and hill on the pages.
  p.circle(-0.25f, -0.42f, 0.06f, sun, false);
  p.ellipse(0.22f, -0.2f, 0.15f, 0.06f, grass, false);
}

void drawFlowerFigure(Pen& p, Rng& rng) {
  const RGBA petals = pick(rng, std::array<RGBA, 4>{pink, red, purple, sun});
  // The stem runs from the anchor up to 0.7. Six petals, 60 degrees apart, circle the head at 0.8,
  // and the centre disc is painted last to cover their inner edges and carry the face.
  p.limb({0, 0}, {0.02f, -0.7f}, 0.025f, hex(0x5FAF5F));
  p.ellipse(0.12f, -0.3f, 0.12f, 0.05f, hex(0x6DBE6A), true, -0.5f);
  p.ellipse(-0.1f, -0.45f, 0.1f, 0.045f, hex(0x6DBE6A), true, 0.5f);
  for (int i = 0; i < 6; ++i) {
    float a = i * 2 * pi / 6;
    p.circle(0.02f + std::cos(a) * 0.13f, -0.8f + std::sin(a) * 0.13f, 0.1f, petals);
  }
  p.circle(0.02f, -0.8f, 0.09f, sun);
  p.eyes(0.02f, -0.81f, 0.07f, 0.025f, true);
}

// ---------------------------------------------------------------- figures in their places

enum class Zone { ground, sky, flying, water };

struct FigureSpec {
  // Selects the rule by which arrange() sets the height on the page.
  Zone zone;
  float height;  // of the picture's height
};

// Says where a figure belongs and how tall it is. `water` and `air` describe the place and matter
// just to the turtle, duck, boat and fish; for the fish water wins over air. A fish is 0.1 high at
// sea or in the sky, but 0.18 on a meadow, since there the size is that of its whole bowl.
FigureSpec specOf(Figure f, bool water, bool air) {
  switch (f) {
    case Figure::child: return {Zone::ground, 0.36f};
    case Figure::girl:
    case Figure::boy: return {Zone::ground, 0.37f};
    case Figure::baby: return {Zone::ground, 0.2f};
    case Figure::mother:
    case Figure::father: return {Zone::ground, 0.52f};
    case Figure::grandma:
    case Figure::grandpa: return {Zone::ground, 0.48f};
    case Figure::mascot: return {Zone::flying, 0.24f};
    case Figure::star:
    case Figure::moon:
    case Figure::sun:
    case Figure::cloud: return {Zone::sky, 0.2f};
    case Figure::bear: return {Zone::ground, 0.32f};
    case Figure::teddy: return {Zone::ground, 0.2f};
    case Figure::rabbit:
    case Figure::fox:
    case Figure::cat:
    case Figure::dog: return {Zone::ground, 0.22f};
    case Figure::owl: return {Zone::ground, 0.22f};
    case Figure::mouse: return {Zone::ground, 0.13f};
    case Figure::lion: return {Zone::ground, 0.32f};
    case Figure::sheep: return {Zone::ground, 0.24f};
    case Figure::elephant: return {Zone::ground, 0.42f};
    case Figure::dragon: return {Zone::ground, 0.36f};
    case Figure::monster: return {Zone::ground, 0.34f};
    case Figure::robot: return {Zone::ground, 0.34f};
    case Figure::frog: return {Zone::ground, 0.13f};
    case Figure::turtle: return {water ? Zone::water : Zone::ground, 0.14f};
    case Figure::duck: return {water ? Zone::water : Zone::ground, 0.15f};
    // Out of water a fish swims in the open air of the sky, else in a bowl.
    case Figure::fish: return {water ? Zone::water : air ? Zone::flying : Zone::ground, water || air ? 0.1f : 0.18f};
    case Figure::boat: return {water ? Zone::water : Zone::ground, 0.34f};
    case Figure::bird:
    case Figure::butterfly:
    case Figure::bee: return {Zone::flying, 0.1f};
    case Figure::balloon: return {Zone::flying, 0.5f};
    case Figure::fairy: return {Zone::flying, 0.32f};
    case Figure::tree: return {Zone::ground, 0.5f};
    case Figure::flower: return {Zone::ground, 0.24f};
    case Figure::ball: return {Zone::ground, 0.1f};
    case Figure::bed: return {Zone::ground, 0.26f};
    case Figure::book: return {Zone::ground, 0.12f};
  }
  // Reached just for a value outside the listed ones. The switch has no default, so a compiler
  // with that warning enabled can point out a newly added figure that has no case.
  return {Zone::ground, 0.3f};
}

// Assigning a braced list replaces the whole Critter: colours and ears come from the list and the
// other fields go back to their defaults. Flags such as `patch` or `longTail` must therefore be
// set after the assignment, or it would wipe them.
Critter critterFor(Figure f, Rng& rng) {
  Critter a;
  switch (f) {
    case Figure::bear: a = {hex(0xB7835A), hex(0xE8C9A0), Ears::round}; break;
    case Figure::teddy:
      a = {pick(rng, std::array<RGBA, 3>{hex(0xE0A96D), hex(0xD9A0C8), hex(0xC9B48A)}), cream, Ears::round};
      a.patch = true;
      break;
    case Figure::rabbit:
      a = {pick(rng, std::array<RGBA, 2>{hex(0xF4F1EC), hex(0xCFC8C2)}), white, Ears::longUp};
      a.snout = false;
      break;
    case Figure::fox:
      a = {hex(0xF08A3C), white, Ears::pointed};
      a.bushyTail = true;
      break;
    case Figure::cat:
      a = {pick(rng, std::array<RGBA, 3>{hex(0xF5A65B), hex(0xA7A3B5), hex(0x4A4A62)}), cream, Ears::pointed};
      a.snout = false;
      a.whiskers = a.longTail = true;
      break;
    case Figure::dog:
      a = {pick(rng, std::array<RGBA, 2>{hex(0xD9A66C), hex(0xF2ECE2)}), cream, Ears::floppy};
      a.patch = true;
      a.longTail = true;
      break;
    case Figure::mouse:
      a = {hex(0xB9B7C9), hex(0xE8E6F0), Ears::big};
      a.longTail = a.whiskers = true;
      a.snout = false;
      break;
    case Figure::lion:
      a = {hex(0xF2C063), hex(0xF8E2A8), Ears::round};
      a.mane = a.longTail = true;
      break;
    default: break;
  }
  return a;
}

// A fish out of water swims in a bowl.
void drawFishBowl(Pen& p, Rng& rng) {
  p.groundShadow(0.4f);
  // The water is the disc cut by a level line: the second distance is negative where y lies below
  // cy - 0.45 r, so the bowl is filled to somewhat above its middle.
  float cx = p.X(0), cy = p.Y(-0.45f), r = 0.42f * p.k;
  fill(
      p.c, Box::around(cx, cy, r + 2, r + 2),
      [&](float x, float y) { return sd::intersect(sd::circle(x, y, cx, cy, r), cy - r * 0.45f - y); },
      Solid{withAlpha(hex(0x8FD4F0), 0.7f)});
  // A second pen with its own anchor and 0.45 of the scale lets drawFish be used unchanged inside
  // the bowl. The glass rim is stroked afterwards, over fish and water.
  Pen inner(p.c, p.X(0.02f), p.Y(-0.4f), p.k * 0.45f, p.dir);
  drawFish(inner, rng);
  stroke(
      p.c, Box::around(cx, cy, r + 4, r + 4), [&](float x, float y) { return sd::circle(x, y, cx, cy, r); },
      p.ol * 1.5f, Solid{withAlpha(white, 0.9f)});
}

// `look` picks colours and features, the same on every page of a story, so a
// character is recognised from page to page; `rng` picks the page's pose.
void drawFigure(Canvas& c, Figure f, float x, float y, float size, float facing, bool inWater, bool inAir, Rng& rng,
                Rng look) {
  // The size in pixels becomes the pen's unit, so a figure drawn 1 unit tall fills the height
  // chosen by arrange().
  Pen p(c, x, y, size, facing);
  // Floaters sit in the water: a ripple laps over their lower edge.
  const bool floats = inWater && (f == Figure::boat || f == Figure::duck || f == Figure::turtle);
  switch (f) {
    case Figure::child:
    case Figure::girl:
    case Figure::boy:
    case Figure::mother:
    case Figure::father:
    case Figure::grandma:
    case Figure::grandpa:
    case Figure::fairy: {
      Person who = personFor(f, look);
      // Waving is a matter of pose, so it comes from the page's generator; the person above came
      // from `look`. `look` is passed by value, so draws from it don't disturb the page's
      // sequence.
      who.waving = rng.uniform() < 0.5f;
      drawPerson(p, who);
      break;
    }
    case Figure::baby: drawBaby(p, look); break;
    case Figure::mascot: {
      // The mascot is drawn by a shared routine that takes pixels, so the pen is not involved. Its
      // gaze is multiplied by `facing` to look the same way a pen figure would, and it is placed
      // half its size above the anchor.
      MascotPose pose;
      pose.wing = rng.range(-1, 1);
      pose.lookX = facing * rng.range(0.2f, 1);
      pose.lookY = rng.range(-0.4f, 0.4f);
      drawMascot(c, x, y - size * 0.5f, size * 0.4f, pose);
      break;
    }
    case Figure::star: drawStarFigure(p); break;
    case Figure::moon: drawMoonFigure(p); break;
    case Figure::sun: drawSunFigure(p); break;
    case Figure::cloud: drawCloudFigure(p); break;
    case Figure::bear:
    case Figure::teddy:
    case Figure::rabbit:
    case Figure::fox:
    case Figure::cat:
    case Figure::dog:
    case Figure::mouse:
    case Figure::lion: drawCritter(p, critterFor(f, look)); break;
    case Figure::sheep: drawSheep(p); break;
    case Figure::elephant: drawElephant(p); break;
    case Figure::owl: drawOwl(p); break;
    case Figure::frog: drawFrog(p); break;
    case Figure::turtle: drawTurtle(p); break;
    case Figure::duck: drawDuck(p, inWater); break;
    case Figure::dragon: drawDragon(p); break;
    case Figure::monster: drawMonster(p, look); break;
    case Figure::robot: drawRobot(p, look); break;
    case Figure::bird: drawBird(p, look); break;
    case Figure::fish:
      if (inWater || inAir)
        drawFish(p, rng);
      else
        drawFishBowl(p, rng);
      break;
    case Figure::butterfly: drawButterfly(p, look); break;
    case Figure::bee: drawBee(p); break;
    case Figure::tree:
      tree(c, x, y, size, pick(rng, std::array<RGBA, 3>{hex(0x6DBE6A), hex(0x8FD39A), hex(0x5FAF8F)}));
      break;
    case Figure::flower: drawFlowerFigure(p, look); break;
    case Figure::boat: drawBoat(p, look); break;
    case Figure::balloon: drawBalloon(p, look); break;
    case Figure::ball: drawBall(p); break;
    case Figure::bed: drawBed(p, look); break;
    case Figure::book: drawBook(p, look); break;
  }
  // Runs after the figure, so the ripple lies over its lower part. Being in the figure's units, it
  // shrinks together with a distant boat. The water ellipse covers v from -0.08 to 0.04.
  if (floats) {
    p.ellipse(0, -0.02f, 0.62f, 0.06f, withAlpha(hex(0x5FB7E0), 0.85f), false);
    p.arcLine(0, -0.1f, 0.3f, 0.012f, 0.3f * pi, 0.7f * pi, withAlpha(white, 0.8f));
  }
}

// ---------------------------------------------------------------- places

// Where figures go in a drawn place.
struct Stage {
  // Heights and boxes are in pixels of the page. A place sets `ground` and leaves the rest at its
  // defaults unless it has water, a window or open air; arrange() reads them.
  float ground;            // where standing figures' feet are
  // A negative value stands for no water: arrange() tests for more than 0.
  float waterTop = -1;     // the water's surface, when the place has water
  float waterScale = 1;    // size of swimmers far away (the sea behind a beach)
  // An empty box means outdoors: arrange() takes the place for indoors when x1 is greater than x0.
  Box window{0, 0, 0, 0};  // indoors: where the sky shows
  bool island = false;     // standers crowd onto the island in the middle
  bool air = false;        // the sky or space, where a fish may swim in the air
};

RGBA skyTop(TimeOfDay t) {
  return t == TimeOfDay::night ? night : t == TimeOfDay::dusk ? hex(0x8E7CC3) : hex(0x8ECFF2);
}
RGBA skyLow(TimeOfDay t) {
  return t == TimeOfDay::night ? hex(0x9C86D6) : t == TimeOfDay::dusk ? hex(0xFFB38A) : cream;
}

void drawSky(Canvas& c, TimeOfDay t, Rng& rng, bool skipLights) {
  const float w = float(c.width()), h = float(c.height()), s = std::min(w, h);
  // The gradient ends at three quarters of the height; the scenery is laid over the lower part
  // later.
  paintAll(c, vertical(0, skyTop(t), h * 0.75f, skyLow(t)));
  if (t == TimeOfDay::night)
    for (int i = 0; i < 40; ++i)
      drawSparkle(c, rng.range(0, w), rng.range(0, h * 0.55f), rng.range(s * 0.006f, s * 0.016f),
                  RGBA{1, 1, 0.9f, 0.9f});
  // Used when the scene has a sun or moon figure of its own, which would otherwise hang beside a
  // second one. The clouds are left out as well. Returning here also leaves out their random
  // draws, so scenery drawn next from the same generator falls differently.
  if (skipLights) return;
  if (t == TimeOfDay::night) {
    drawGlowingMoon(c, rng.range(w * 0.62f, w * 0.88f), h * 0.16f, s * 0.07f);
  } else {
    // At dusk the sun is larger and stands at half the page's height, down from 0.15 of it by day.
    const bool low = t == TimeOfDay::dusk;
    const float sx = rng.range(w * 0.08f, w * 0.3f);
    drawGlowingSun(c, sx, low ? h * 0.5f : h * 0.15f, s * (low ? 0.1f : 0.07f), low ? hex(0xFF9A62) : sun);
  }
  if (t != TimeOfDay::night)
    for (int i = 0; i < 3; ++i)
      cloud(c, rng.range(0, w), rng.range(h * 0.08f, h * 0.32f), rng.range(s * 0.07f, s * 0.12f),
            t == TimeOfDay::dusk ? 0.6f : 0.85f);
}

// Three hills from far to near: each later one starts lower, covers part of the one before and is
// darker, which gives depth. Places call this before adding their own objects.
void grassHills(Canvas& c, Rng& rng, RGBA g) {
  const float h = float(c.height());
  hill(c, h * 0.6f, h * 0.05f, rng.range(1, 2.5f), rng.range(0, 6), lighter(g, 0.25f));
  hill(c, h * 0.7f, h * 0.04f, rng.range(1.5f, 3), rng.range(0, 6), g);
  hill(c, h * 0.82f, h * 0.025f, rng.range(2, 4), rng.range(0, 6), darker(g, 0.06f));
}

// The wall of a room with its window cut out, so the sky shows through.
Stage room(Canvas& c, Rng& rng, RGBA wall, RGBA floor) {
  const float w = float(c.width()), h = float(c.height());
  Stage st{h * 0.9f};
  // The box of the panes without the frame, which is 10 pixels wider all round. It goes into the
  // Stage so that arrange() can put the sun, moon, stars and clouds inside it.
  const float wx = rng.range(w * 0.55f, w * 0.68f), wy = h * 0.12f, ww = w * 0.28f, wh = h * 0.36f;
  st.window = {wx, wy, wx + ww, wy + wh};
  paintAll(c, vertical(0, lighter(wall, 0.1f), h * 0.7f, wall));
  // Wallpaper dots and a skirting board.
  for (float y = h * 0.06f; y < h * 0.66f; y += h * 0.09f)
    for (float x = std::fmod(y * 0.7f, w * 0.08f); x < w; x += w * 0.08f)
      fill(
          c, Box::around(x, y, h * 0.01f, h * 0.01f),
          [&](float px, float py) { return sd::circle(px, py, x, y, h * 0.006f); }, Solid{withAlpha(white, 0.35f)});
  // The floor is the half plane below 0.7 h, where h * 0.7 - y is negative. The skirting board
  // then covers the seam as a band of 0.012 h to either side of it.
  fill(
      c, whole(c), [&](float, float y) { return h * 0.7f - y; }, vertical(h * 0.7f, floor, h, darker(floor, 0.2f)));
  fill(
      c, whole(c), [&](float, float y) { return std::fabs(y - h * 0.7f) - h * 0.012f; }, Solid{darker(wall, 0.3f)});
  // The window: frame, then the panes cut out.
  shaded(
      c, Box{wx - 12, wy - 12, wx + ww + 12, wy + wh + 12},
      [&](float px, float py) { return sd::roundRect(px, py, wx - 10, wy - 10, ww + 20, wh + 20, 12); }, cream, 2.5f);
  // Width of the bars between the panes. Four panes are cut, column from i % 2 and row from i / 2.
  // For a page 1000 wide, ww is 280 and the bar 6: panes are 137 wide and start at 0 and 143, so
  // the second ends exactly at 280. Cutting comes last, since it has to go through wall and frame
  // alike.
  const float bar = std::max(3.f, w * 0.006f);
  for (int i = 0; i < 4; ++i) {
    float px0 = wx + (i % 2) * (ww / 2 + bar / 2), py0 = wy + (i / 2) * (wh / 2 + bar / 2);
    cut(c, Box{px0, py0, px0 + ww / 2, py0 + wh / 2},
        [&](float px, float py) { return sd::roundRect(px, py, px0, py0, ww / 2 - bar / 2, wh / 2 - bar / 2, 4); });
  }
  return st;
}

void bedroomProps(Canvas& c, Rng& rng, const Stage& st) {
  const float w = float(c.width()), h = float(c.height());
  // The scale is the page height, so numbers given to this pen are fractions of it.
  Pen rug(c, w * 0.45f, h * 0.86f, h, 1);
  rug.ellipse(0, 0, 0.4f, 0.06f, withAlpha(pick(rng, std::array<RGBA, 3>{lavender, peach, mint}), 0.9f));
  // A shelf with toys and a lamp.
  shaded(
      c, Box{w * 0.05f, h * 0.3f, w * 0.3f, h * 0.34f},
      [&](float x, float y) { return sd::roundRect(x, y, w * 0.06f, h * 0.31f, w * 0.22f, h * 0.025f, 4); }, wood, 2);
  // The toy and the lamp are anchored at 0.31 h, the shelf's upper edge, so they stand on the
  // board.
  Pen toy(c, w * 0.12f, h * 0.31f, h * 0.1f, 1);
  drawBall(toy);
  Pen lamp(c, w * 0.23f, h * 0.31f, h, 1);
  lamp.box(0, -0.04f, 0.015f, 0.08f, 0.005f, wood);
  lamp.poly({{-0.05f, -0.08f}, {0.05f, -0.08f}, {0.03f, -0.14f}, {-0.03f, -0.14f}}, sun, true, 0.005f);
  (void)st;
}

// Paints the scenery of one place onto its own empty layer and reports where figures can go.
// Outdoor places leave the upper part transparent for the sky beneath; indoor ones cover the layer
// and cut an opening. Work goes from far to near. `rng` continues the page's sequence, so adding a
// draw in a place moves what is drawn after it, figures included.
Stage drawPlace(Canvas& c, Place place, TimeOfDay t, Rng& rng) {
  const float w = float(c.width()), h = float(c.height()), s = std::min(w, h);
  // True at night: picks the night colour of the grass and lights up lamps and windows.
  const bool lit = t == TimeOfDay::night;
  switch (place) {
    case Place::bedroom: {
      Stage st =
          room(c, rng, pick(rng, std::array<RGBA, 3>{hex(0xBFD7F2), hex(0xF2D0DC), hex(0xD8CFF0)}), hex(0xC99C6E));
      bedroomProps(c, rng, st);
      return st;
    }
    case Place::kitchen: {
      Stage st = room(c, rng, hex(0xF3E3B5), hex(0xD9B98C));
      // Tiles, a counter with cupboards and a pot.
      for (float x = 0; x < w * 0.5f; x += w * 0.05f)
        for (float y = h * 0.4f; y < h * 0.55f; y += w * 0.05f)
          stroke(
              c, Box{x, y, x + w * 0.05f, y + w * 0.05f},
              [&](float px, float py) { return sd::roundRect(px, py, x, y, w * 0.05f, w * 0.05f, 2); }, 1.5f,
              Solid{withAlpha(white, 0.6f)});
      // Starts 20 pixels left of the page so that the rounded left corners stay out of sight. It
      // also hides the uneven end of the tiles: on a page of 1000 by 600 these are 50 high and end
      // at 340, while the counter begins at 330.
      shaded(
          c, Box{0, h * 0.52f, w * 0.5f, h * 0.75f},
          [&](float x, float y) { return sd::roundRect(x, y, -20, h * 0.55f, w * 0.5f + 20, h * 0.2f, 8); },
          hex(0x8FC7B8), 2.5f);
      for (float x : {w * 0.1f, w * 0.25f, w * 0.4f})
        fill(
            c, Box::around(x, h * 0.65f, 8, 8),
            [&](float px, float py) { return sd::circle(px, py, x, h * 0.65f, s * 0.008f); }, Solid{ink});
      Pen pot(c, w * 0.2f, h * 0.55f, h, 1);
      pot.box(0, -0.05f, 0.14f, 0.09f, 0.03f, red);
      pot.box(0, -0.1f, 0.16f, 0.02f, 0.01f, darker(red, 0.2f));
      return st;
    }
    case Place::school: {
      Stage st = room(c, rng, hex(0xF2E6C9), hex(0xB98E66));
      // A green board with chalk doodles (no letters) and two desks.
      shaded(
          c, Box{w * 0.06f, h * 0.1f, w * 0.48f, h * 0.46f},
          [&](float x, float y) { return sd::roundRect(x, y, w * 0.07f, h * 0.11f, w * 0.4f, h * 0.33f, 10); },
          hex(0x3F6E5A), 3);
      for (int i = 0; i < 3; ++i) {
        float cx = w * (0.15f + 0.11f * i), cy = h * 0.26f;
        stroke(
            c, Box::around(cx, cy, s * 0.06f, s * 0.06f),
            [&](float x, float y) { return sd::circle(x, y, cx, cy, s * 0.04f + i * 4); }, 3,
            Solid{withAlpha(white, 0.8f)});
      }
      auto star = starPoints(w * 0.4f, h * 0.34f, s * 0.04f, s * 0.018f, 5);
      fill(
          c, bounds(star).grown(2), [&](float x, float y) { return sd::polygon(x, y, star); },
          Solid{withAlpha(sun, 0.9f)});
      // The desks' feet are at 0.82 h and the figures' at about 0.9 h, so the figures appear to
      // stand in front of them.
      for (float x : {w * 0.18f, w * 0.42f}) {
        Pen desk(c, x, h * 0.82f, h, 1);
        desk.box(0, -0.12f, 0.22f, 0.03f, 0.01f, wood);
        desk.box(-0.09f, -0.06f, 0.02f, 0.12f, 0.005f, darker(wood, 0.2f));
        desk.box(0.09f, -0.06f, 0.02f, 0.12f, 0.005f, darker(wood, 0.2f));
      }
      return st;
    }
    case Place::cave: {
      Stage st{h * 0.88f};
      // Rock all round an opening that shows the sky.
      const float ox = w * rng.range(0.55f, 0.7f), oy = h * 0.38f, orx = w * 0.18f, ory = h * 0.26f;
      st.window = {ox - orx, oy - ory, ox + orx, oy + ory};
      paintAll(c, vertical(0, hex(0x6E6288), h, hex(0x4A405F)));
      for (int i = 0; i < 8; ++i) {
        // The drips start 5 pixels above the page, which keeps their blunt upper ends out of the
        // picture.
        float x = rng.range(0, w), len = rng.range(h * 0.08f, h * 0.2f), bw = rng.range(w * 0.02f, w * 0.04f);
        std::vector<Pt> drip{{x - bw, -5}, {x + bw, -5}, {x, len}};
        fill(
            c, bounds(drip).grown(2), [&](float px, float py) { return sd::polygon(px, py, drip) - 3; },
            Solid{hex(0x7D7098)});
      }
      fill(
          c, whole(c), [&](float, float y) { return h * 0.78f - y; },
          vertical(h * 0.78f, hex(0x8A7B6A), h, hex(0x5E5247)));
      for (int i = 0; i < 5; ++i) {
        float x = rng.range(w * 0.05f, w * 0.45f), y = rng.range(h * 0.72f, h * 0.85f),
              r = s * rng.range(0.02f, 0.035f);
        auto gem = std::vector<Pt>{{x, y - r * 2}, {x + r, y}, {x, y + r * 0.4f}, {x - r, y}};
        shaded(
            c, bounds(gem).grown(4), [&](float px, float py) { return sd::polygon(px, py, gem); },
            pick(rng, std::array<RGBA, 3>{mint, lavender, pink}), 1.5f, false);
      }
      // Cut after the rock, the drips and the floor, so that none of them is left hanging across
      // the opening.
      cut(c, Box::around(ox, oy, orx + 2, ory + 2),
          [&](float px, float py) { return sd::ellipse(px, py, ox, oy, orx, ory); });
      return st;
    }
    case Place::forest: {
      grassHills(c, rng, lit ? hex(0x5E8C7A) : hex(0x7CC47A));
      // The back row stands higher on the page, smaller (0.8) and in another green; the front row
      // is lower and larger (1.1). The random shift stays below one step, so trees keep their
      // order from left to right and are unevenly spaced.
      for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 9; ++i) {
          float x = w * (i + rng.range(0, 0.8f)) / 8.5f;
          tree(c, x, h * (0.62f + row * 0.1f), s * rng.range(0.3f, 0.45f) * (row ? 1.1f : 0.8f),
               row ? hex(0x5FAF6A) : hex(0x8FD39A));
        }
      return {h * 0.9f};
    }
    case Place::meadow: {
      grassHills(c, rng, lit ? hex(0x5E8C7A) : grass);
      // The number after % has to match the length of this array, here and in the other places
      // that pick from a plain array.
      const RGBA petals[] = {pink, red, purple, sun, white};
      for (int i = 0; i < 40; ++i)
        flower(c, rng.range(0, w), h * rng.range(0.7f, 0.98f), s * rng.range(0.01f, 0.02f), petals[rng.next() % 5]);
      return {h * 0.9f};
    }
    case Place::garden: {
      grassHills(c, rng, lit ? hex(0x5E8C7A) : grass);
      // Pickets are 0.03 w wide and repeat every 0.045 w, which leaves gaps of half a picket. The
      // flowers come afterwards and lower down, in front of the fence.
      for (float x = -w * 0.02f; x < w; x += w * 0.045f) {
        std::vector<Pt> picket{{x, h * 0.76f},
                               {x + w * 0.03f, h * 0.76f},
                               {x + w * 0.03f, h * 0.62f},
                               {x + w * 0.015f, h * 0.6f},
                               {x, h * 0.62f}};
        shaded(
            c, bounds(picket).grown(3), [&](float px, float py) { return sd::polygon(px, py, picket) - 1; }, white,
            1.5f, false);
      }
      const RGBA petals[] = {pink, red, purple, sun};
      for (int i = 0; i < 24; ++i)
        flower(c, rng.range(0, w), h * rng.range(0.78f, 0.84f), s * rng.range(0.015f, 0.025f), petals[rng.next() % 4]);
      return {h * 0.92f};
    }
    case Place::park: {
      grassHills(c, rng, lit ? hex(0x5E8C7A) : grass);
      // A band around a sloping line. On a page of 1000 by 600 its middle runs from y = 476 at the
      // left edge to 556 at the right, and it reaches 0.035 h, 21 pixels, above and below.
      fill(
          c, whole(c), [&](float x, float y) { return std::fabs(y - (h * 0.86f + (x - w / 2) * 0.08f)) - h * 0.035f; },
          Solid{hex(0xE9D6A8)});
      for (float x : {w * 0.12f, w * 0.88f}) tree(c, x, h * 0.72f, s * 0.42f, hex(0x6DBE6A));
      Pen bench(c, w * rng.range(0.25f, 0.4f), h * 0.76f, h, 1);
      bench.box(0, -0.08f, 0.22f, 0.025f, 0.01f, wood);
      bench.box(0, -0.13f, 0.22f, 0.02f, 0.01f, wood);
      for (float u : {-0.09f, 0.09f}) bench.box(u, -0.04f, 0.015f, 0.08f, 0.005f, ink);
      Pen post(c, w * 0.7f, h * 0.74f, h, 1);
      post.box(0, -0.15f, 0.012f, 0.3f, 0.005f, ink);
      post.circle(0, -0.31f, 0.025f, lit ? hex(0xFFF2A8) : cream);
      return {h * 0.92f};
    }
    case Place::village: {
      grassHills(c, rng, lit ? hex(0x5E8C7A) : grass);
      const RGBA roofs[] = {red, purple, blue, orange, pink};
      // Houses are 0.17 w apart and move by at most 0.02 w, so the spacing looks irregular while
      // the row still spans the page.
      for (int i = 0; i < 6; ++i)
        house(c, w * (0.08f + i * 0.17f + rng.range(-0.02f, 0.02f)), h * rng.range(0.64f, 0.7f),
              s * rng.range(0.2f, 0.28f), cream, roofs[rng.next() % 5]);
      return {h * 0.9f};
    }
    case Place::farm: {
      grassHills(c, rng, lit ? hex(0x5E8C7A) : grass);
      const float bx = w * rng.range(0.6f, 0.75f), by = h * 0.68f, bs = s * 0.38f;
      house(c, bx, by, bs, hex(0xD9574F), hex(0x8C4A3F));
      // Fence posts reach from 0.7 h to 0.78 h; the rail is a thin band across the whole page at
      // 0.72 h. Both are painted after the barn and so stand in front of it.
      for (float x = 0; x < w; x += w * 0.06f)
        fill(
            c, Box{x, h * 0.7f, x + 8, h * 0.78f},
            [&](float px, float py) { return sd::roundRect(px, py, x, h * 0.7f, 6, h * 0.08f, 2); }, Solid{wood});
      fill(
          c, whole(c), [&](float, float y) { return std::fabs(y - h * 0.72f) - 3; }, Solid{wood});
      Pen hay(c, w * 0.2f, h * 0.72f, h, 1);
      hay.ellipse(0, -0.06f, 0.1f, 0.07f, hex(0xF2CF6B));
      return {h * 0.92f};
    }
    case Place::castle: {
      grassHills(c, rng, lit ? hex(0x5E8C7A) : grass);
      const float cx = w * rng.range(0.55f, 0.7f), base = h * 0.62f, cw = s * 0.5f, ch = s * 0.32f;
      const RGBA stone = hex(0xC9C3DA);
      // Draws one tower from its middle `x`, width and height, standing on `base`. The roof's foot
      // is 1.3 times the tower's width, so it overhangs by 0.15 on each side, and its tip is 1.2
      // widths above the wall. The window glows at night.
      auto tower = [&](float x, float tw, float th, RGBA roof) {
        shaded(
            c, Box{x - tw, base - th - 4, x + tw, base + 4},
            [&](float px, float py) { return sd::roundRect(px, py, x - tw / 2, base - th, tw, th, 4); }, stone, 2.5f,
            false);
        std::vector<Pt> cone{{x - tw * 0.65f, base - th}, {x, base - th - tw * 1.2f}, {x + tw * 0.65f, base - th}};
        shaded(
            c, bounds(cone).grown(4), [&](float px, float py) { return sd::polygon(px, py, cone) - 2; }, roof, 2.5f,
            false);
        fill(
            c, Box::around(x, base - th * 0.6f, tw, tw),
            [&](float px, float py) {
              return sd::roundRect(px, py, x - tw * 0.12f, base - th * 0.7f, tw * 0.24f, th * 0.18f, tw * 0.1f);
            },
            Solid{lit ? hex(0xFFE9A8) : ink});
      };
      shaded(
          c, Box{cx - cw / 2 - 4, base - ch - 4, cx + cw / 2 + 4, base + 4},
          [&](float px, float py) { return sd::roundRect(px, py, cx - cw / 2, base - ch, cw, ch, 4); }, stone, 2.5f,
          false);
      fill(
          c, Box::around(cx, base - ch * 0.2f, cw * 0.1f, ch * 0.25f),
          [&](float px, float py) {
            return sd::roundRect(px, py, cx - cw * 0.08f, base - ch * 0.4f, cw * 0.16f, ch * 0.4f, cw * 0.08f);
          },
          Solid{wood});
      // The towers come after the wall and cover its side edges; the middle one is last and
      // tallest.
      tower(cx - cw / 2, s * 0.1f, ch * 1.4f, purple);
      tower(cx + cw / 2, s * 0.1f, ch * 1.4f, blue);
      tower(cx, s * 0.12f, ch * 1.8f, red);
      hill(c, h * 0.78f, h * 0.02f, 2, rng.range(0, 6), lit ? hex(0x5E8C7A) : grass);
      return {h * 0.92f};
    }
    case Place::mountain: {
      for (int i = 0; i < 3; ++i) {
        float px = w * (0.15f + i * 0.35f + rng.range(-0.05f, 0.05f)), top = h * rng.range(0.12f, 0.25f),
              half = w * 0.3f;
        std::vector<Pt> peak{{px - half, h * 0.75f}, {px, top}, {px + half, h * 0.75f}};
        shaded(
            c, bounds(peak).grown(4), [&](float x, float y) { return sd::polygon(x, y, peak) - 4; },
            i == 1 ? hex(0x9C8FC2) : hex(0xB1A5D0), 2.5f, false);
        // The cap follows the slopes of the peak: a quarter of the way down, the mountain is a
        // quarter of its full width. With half = 300, top = 100 and the foot at 450, the cap ends
        // at y = 187.5 and reaches 75 to each side.
        std::vector<Pt> cap{{px - half * 0.25f, top + (h * 0.75f - top) * 0.25f},
                            {px, top},
                            {px + half * 0.25f, top + (h * 0.75f - top) * 0.25f}};
        fill(
            c, bounds(cap).grown(3), [&](float x, float y) { return sd::polygon(x, y, cap) - 3; }, Solid{white});
      }
      // The hills come after the peaks and cover their feet.
      grassHills(c, rng, lit ? hex(0x5E8C7A) : hex(0x9ED08A));
      return {h * 0.9f};
    }
    case Place::snow: {
      const RGBA snowCol = lit ? hex(0xC9D2EE) : hex(0xF4F8FF);
      hill(c, h * 0.62f, h * 0.05f, rng.range(1, 2.5f), rng.range(0, 6), snowCol);
      for (int i = 0; i < 6; ++i) {
        float x = rng.range(0, w), g = h * rng.range(0.66f, 0.72f), th = s * rng.range(0.18f, 0.3f);
        std::vector<Pt> pine{{x - th * 0.3f, g}, {x, g - th}, {x + th * 0.3f, g}};
        shaded(
            c, bounds(pine).grown(3), [&](float px, float py) { return sd::polygon(px, py, pine) - 2; }, hex(0x5FA08A),
            2, false);
        // Snow on the tip, along the tree's own slopes: at 0.6 of the height the half width has
        // shrunk from 0.3 to 0.3 * 0.4 = 0.12.
        std::vector<Pt> top{{x - th * 0.12f, g - th * 0.6f}, {x, g - th}, {x + th * 0.12f, g - th * 0.6f}};
        fill(
            c, bounds(top).grown(2), [&](float px, float py) { return sd::polygon(px, py, top) - 2; }, Solid{white});
      }
      hill(c, h * 0.75f, h * 0.03f, rng.range(1.5f, 3), rng.range(0, 6), snowCol);
      // The flakes are the last part of the scenery, so they fall in front of hills and trees; the
      // figures are drawn later on another layer and stand in front of them.
      for (int i = 0; i < 50; ++i) {
        float x = rng.range(0, w), y = rng.range(0, h), r = s * rng.range(0.003f, 0.007f);
        fill(
            c, Box::around(x, y, r + 2, r + 2), [&](float px, float py) { return sd::circle(px, py, x, y, r); },
            Solid{withAlpha(white, 0.9f)});
      }
      return {h * 0.92f};
    }
    case Place::beach: {
      const float sea = h * 0.55f;
      fill(
          c, whole(c), [&](float, float y) { return sea - y; }, vertical(sea, hex(0x5FB7E0), h * 0.7f, hex(0x8ED8EA)));
      hill(c, h * 0.68f, h * 0.02f, 3, rng.range(0, 6), hex(0xF6DDA6));
      for (int i = 0; i < 6; ++i) {
        float x = rng.range(0, w), y = rng.range(h * 0.8f, h * 0.97f);
        auto shell = starPoints(x, y, s * 0.015f, s * 0.007f, 5, rng.range(0, 1));
        fill(
            c, bounds(shell).grown(2), [&](float px, float py) { return sd::polygon(px, py, shell); }, Solid{coral});
      }
      Stage st{h * 0.9f};
      // The swimmers' line lies between the horizon at 0.55 h and the sand at about 0.68 h.
      // Halving their size makes them look far out. A fish ends up at 0.6 h + 0.04 h = 0.64 h,
      // still above the sand.
      st.waterTop = h * 0.6f;
      st.waterScale = 0.5f;
      return st;
    }
    case Place::sea:
    case Place::island: {
      const float sea = h * 0.5f;
      fill(
          c, whole(c), [&](float, float y) { return sea - y; }, vertical(sea, hex(0x5FB7E0), h, hex(0x3C8FC4)));
      // Wave crests: the angles from 1.15 to 1.85 pi are the upper part of a ring. The island is
      // painted over them.
      for (int i = 0; i < 14; ++i) {
        float x = rng.range(0, w), y = rng.range(h * 0.55f, h * 0.98f), r = s * rng.range(0.02f, 0.04f);
        fill(
            c, Box::around(x, y, r + 4, r + 4),
            [&](float px, float py) { return sd::arc(px, py, x, y, r, 2.5f, 1.15f * pi, 1.85f * pi); },
            Solid{withAlpha(white, 0.7f)});
      }
      Stage st{h * 0.86f};
      st.waterTop = h * 0.8f;
      if (place == Place::island) {
        const float ix = w * 0.5f, iy = h * 0.82f;
        shaded(
            c, Box::around(ix, iy, w * 0.34f, h * 0.12f),
            [&](float px, float py) { return sd::ellipse(px, py, ix, iy, w * 0.3f, h * 0.09f); }, hex(0xF6DDA6), 2.5f,
            false);
        Pen palm(c, ix + w * 0.18f, iy - h * 0.03f, h, 1);
        palm.limb({0, 0}, {-0.04f, -0.4f}, 0.02f, wood);
        for (int i = 0; i < 5; ++i)
          palm.ellipse(-0.04f + std::cos(i * 1.3f) * 0.1f, -0.42f + std::sin(i * 1.3f) * 0.03f, 0.11f, 0.03f,
                       hex(0x6DBE6A), true, i * 1.3f);
        // Standers' feet go to the middle of the island. It is 0.6 w wide, from 0.2 w to 0.8 w,
        // and arrange() keeps them between about 0.32 w and 0.68 w. Swimmers move up to 0.7 h,
        // behind the standers.
        st.ground = iy;
        st.island = true;
        st.waterTop = h * 0.7f;
      }
      return st;
    }
    case Place::river: {
      grassHills(c, rng, lit ? hex(0x5E8C7A) : grass);
      const float ry = h * 0.7f;
      fill(
          c, whole(c),
          [&](float x, float y) { return std::fabs(y - (ry + std::sin(x / w * 5) * h * 0.03f)) - h * 0.06f; },
          vertical(ry - h * 0.06f, hex(0x7CCBE8), ry + h * 0.06f, hex(0x4FA7D6)));
      for (int i = 0; i < 8; ++i) {
        // Repeats the curve of the river's middle, so the glints follow its bends. They stray by
        // at most 0.03 h, half of the river's reach to either side; if the curve above changes,
        // this one has to change with it.
        float x = rng.range(0, w), y = ry + std::sin(x / w * 5) * h * 0.03f + rng.range(-h * 0.03f, h * 0.03f);
        fill(
            c, Box::around(x, y, s * 0.03f, 4),
            [&](float px, float py) {
              return sd::capsule(px, py, {x - s * 0.02f, y}, {x + s * 0.02f, y}, 1.5f);
            },
            Solid{withAlpha(white, 0.7f)});
      }
      Stage st{h * 0.93f};
      st.waterTop = ry + h * 0.02f;
      st.waterScale = 0.8f;
      return st;
    }
    case Place::desert: {
      hill(c, h * 0.62f, h * 0.05f, rng.range(1, 2), rng.range(0, 6), hex(0xF4C98A));
      hill(c, h * 0.74f, h * 0.04f, rng.range(1.5f, 2.5f), rng.range(0, 6), hex(0xEDB875));
      for (int i = 0; i < 3; ++i) {
        Pen cactus(c, rng.range(w * 0.05f, w * 0.95f), h * rng.range(0.72f, 0.8f), s * rng.range(0.18f, 0.26f), 1);
        // The trunk and the two parts of the arm share the points where they meet, and their round
        // ends make smooth elbows.
        cactus.limb({0, 0}, {0, -0.9f}, 0.1f, hex(0x6DBE6A));
        cactus.limb({0, -0.45f}, {0.25f, -0.5f}, 0.06f, hex(0x6DBE6A));
        cactus.limb({0.25f, -0.5f}, {0.25f, -0.75f}, 0.06f, hex(0x6DBE6A));
      }
      hill(c, h * 0.86f, h * 0.02f, 2, rng.range(0, 6), hex(0xF6D39A));
      return {h * 0.93f};
    }
    case Place::city: {
      const RGBA walls[] = {hex(0xB9B0D8), hex(0x9FB8DE), hex(0xE0B8C8), hex(0xC8D8B0)};
      float x = -w * 0.02f;
      // Buildings are added until the page is filled. Each step is at least 0.09 w plus a gap, so
      // the loop ends.
      while (x < w) {
        float bw = w * rng.range(0.09f, 0.15f), bh = h * rng.range(0.3f, 0.55f), top = h * 0.75f - bh;
        RGBA col = walls[rng.next() % 4];
        // The wall runs 10 pixels below street level. The street is painted afterwards and hides
        // the rounded lower corners, leaving a straight foot.
        shaded(
            c, Box{x - 4, top - 4, x + bw + 4, h * 0.75f + 4},
            [&](float px, float py) { return sd::roundRect(px, py, x, top, bw, bh + 10, 6); }, col, 2, false);
        for (float wy = top + bh * 0.08f; wy < h * 0.7f; wy += h * 0.06f)
          for (float wx = x + bw * 0.15f; wx < x + bw * 0.8f; wx += bw * 0.3f) {
            // By day the random draw is skipped, because `lit` is tested first. The same city
            // therefore takes other widths and colours by day than by night after its first
            // building.
            bool on = lit && rng.uniform() < 0.6f;
            fill(
                c, Box{wx, wy, wx + bw * 0.18f, wy + h * 0.035f},
                [&](float px, float py) { return sd::roundRect(px, py, wx, wy, bw * 0.16f, h * 0.03f, 3); },
                Solid{on ? hex(0xFFE9A8) : withAlpha(white, 0.55f)});
          }
        x += bw + w * 0.01f;
      }
      fill(
          c, whole(c), [&](float, float y) { return h * 0.75f - y; },
          vertical(h * 0.75f, hex(0xA8A6B8), h, hex(0x7E7C92)));
      for (float sx = w * 0.05f; sx < w; sx += w * 0.12f)
        fill(
            c, Box{sx, h * 0.84f, sx + w * 0.06f, h * 0.86f},
            [&](float px, float py) { return sd::roundRect(px, py, sx, h * 0.845f, w * 0.06f, h * 0.012f, 3); },
            Solid{withAlpha(white, 0.8f)});
      return {h * 0.93f};
    }
    case Place::sky: {
      for (int i = 0; i < 6; ++i)
        cloud(c, rng.range(0, w), rng.range(h * 0.3f, h * 0.7f), rng.range(s * 0.08f, s * 0.14f), 0.8f);
      // A floor of clouds to stand on.
      for (int i = 0; i < 9; ++i) cloud(c, w * (i / 8.f), h * rng.range(0.9f, 0.96f), s * rng.range(0.22f, 0.3f), 1);
      Stage st{h * 0.88f};
      // Lets a fish swim through the air here instead of sitting in a bowl.
      st.air = true;
      return st;
    }
    case Place::space: {
      // No background is painted: the sky layer beneath shows behind the stars and above the hill
      // at the bottom.
      for (int i = 0; i < 70; ++i)
        drawSparkle(c, rng.range(0, w), rng.range(0, h * 0.8f), rng.range(s * 0.004f, s * 0.012f),
                    RGBA{1, 1, 0.95f, 0.9f});
      float px = w * rng.range(0.15f, 0.35f), py = h * 0.25f, pr = s * 0.1f;
      shaded(
          c, Box::around(px, py, pr + 6, pr + 6), [&](float x, float y) { return sd::circle(x, y, px, py, pr); },
          hex(0xF2A07B), 2.5f, false);
      stroke(
          c, Box::around(px, py, pr * 1.8f, pr * 0.6f),
          [&](float x, float y) { return sd::ellipse(x, y, px, py, pr * 1.6f, pr * 0.35f); }, 4, Solid{hex(0xF6D39A)});
      hill(c, h * 0.82f, h * 0.03f, 1.5f, rng.range(0, 6), hex(0xC9C6D8));
      for (int i = 0; i < 5; ++i) {
        float x = rng.range(0, w), y = rng.range(h * 0.86f, h * 0.97f), r = s * rng.range(0.02f, 0.04f);
        fill(
            c, Box::around(x, y, r + 2, r * 0.5f + 2),
            [&](float a, float b) { return sd::ellipse(a, b, x, y, r, r * 0.4f); }, Solid{hex(0xA9A5BD)});
      }
      Stage st{h * 0.92f};
      st.air = true;
      return st;
    }
  }
  return {h * 0.9f};
}

// ---------------------------------------------------------------- the page

struct Placed {
  Figure figure;
  // The anchor and the height in pixels, and 1 or -1 for facing right or left. What the anchor
  // means depends on the figure: the feet, the middle or the end of a string.
  float x, y, size, facing;
  bool inWater, inAir;
};

// Gives each figure a position, size and direction from its zone and the Stage, then sorts them
// for painting. Horizontal slots follow the order in the scene: two figures get 1/3 and 2/3, which
// is 0.37 w and 0.63 w, plus or minus 0.03 w. An empty scene gives an empty list.
std::vector<Placed> arrange(const PageScene& scene, const Stage& st, float w, float h, Rng& rng) {
  std::vector<Placed> out;
  const size_t n = scene.figures.size();
  const bool indoorSky = st.window.x1 > st.window.x0;
  int skyIndex = 0, skyCount = 0;
  // Counted before the loop because the window has to be divided among the sky figures before the
  // first one is placed.
  for (Figure f : scene.figures) skyCount += specOf(f, st.waterTop > 0, st.air).zone == Zone::sky;
  for (size_t i = 0; i < n; ++i) {
    const Figure f = scene.figures[i];
    const FigureSpec spec = specOf(f, st.waterTop > 0, st.air);
    // Spread across the page; on an island, the standers crowd its middle.
    float slot = (float(i) + 1) / float(n + 1);
    float x = w * (st.island && spec.zone == Zone::ground ? 0.32f + slot * 0.36f : 0.1f + slot * 0.8f) +
              w * rng.range(-0.03f, 0.03f);
    // Figures face the middle of the page, and so each other.
    float facing = x < w / 2 ? 1.f : -1.f;
    // A figure alone on the page is drawn 15% larger.
    float size = h * spec.height * (n == 1 ? 1.15f : 1.f);
    float y = st.ground + h * rng.range(-0.02f, 0.01f);
    bool inWater = false;
    switch (spec.zone) {
      case Zone::ground: break;
      case Zone::sky:
        if (indoorSky) {
          // In the window, side by side.
          const Box& wb = st.window;
          // Each sky figure gets an equal share of the window and 0.7 of the smaller side of it.
          // In a window of 280 by 216 two figures get 140 each, a size of 98, and middles 70 and
          // 210 from the left edge. Setting y to the middle works because sky figures are drawn
          // around their anchor.
          float span = (wb.x1 - wb.x0) / float(skyCount);
          x = wb.x0 + span * (float(skyIndex) + 0.5f);
          y = (wb.y0 + wb.y1) / 2;
          size = std::min(span, wb.y1 - wb.y0) * 0.7f;
        } else {
          y = h * rng.range(0.16f, 0.26f);
        }
        ++skyIndex;
        break;
      case Zone::flying:
        // A balloon and a fairy are anchored at their lower end, so they start lower: a balloon at
        // 0.7 h with a height of 0.5 h reaches up to about 0.2 h. The other fliers hover between
        // 0.38 h and 0.5 h.
        y = h * (f == Figure::balloon ? 0.7f : f == Figure::fairy ? 0.72f : rng.range(0.38f, 0.5f));
        break;
      case Zone::water:
        inWater = true;
        // Must come before the floaters' line below, which uses the scaled size. On a beach 600
        // high a boat shrinks from 204 to 102 and its anchor sits 0.06 of that, about 6 pixels,
        // under the surface at 360. A fish goes deeper, by 0.08 h times the scale.
        size *= st.waterScale;
        y = f == Figure::fish ? st.waterTop + h * 0.08f * st.waterScale : st.waterTop;
        if (f == Figure::boat || f == Figure::duck || f == Figure::turtle) y = st.waterTop + size * 0.06f;
        break;
    }
    out.push_back({f, x, y, size, facing, inWater, spec.zone == Zone::flying});
  }
  // Farther (higher on the page) first, so nearer figures stand in front.
  std::stable_sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) { return a.y < b.y; });
  return out;
}

}  // namespace

Canvas drawStoryPage(const std::string& storyId, int page, const PageScene& scene, int width, int height,
                     bool transparentSky) {
  // One generator runs through sky, scenery, layout and poses in that order, so the same arguments
  // give the same picture, and a draw added early on changes what comes after. Three layers are
  // stacked: the sky, the scenery from drawPlace and the figures set out by arrange(). The last
  // two are tinted separately.
  Rng rng(seedOf(storyId, page));
  const float w = float(width), h = float(height);
  Canvas c(width, height, RGBA{0, 0, 0, 0});
  const bool sunOrMoonFigure = std::any_of(scene.figures.begin(), scene.figures.end(),
                                           [](Figure f) { return f == Figure::sun || f == Figure::moon; });
  // A transparent sky leaves out its random draws too, so the scenery and figures of the page are
  // not laid out as they are with the sky painted.
  if (!transparentSky) drawSky(c, scene.time, rng, sunOrMoonFigure);
  // The scenery on its own layer, so the light of the hour falls on it alone.
  Canvas place(width, height, RGBA{0, 0, 0, 0});
  // Has to run before arrange(), which needs the Stage: ground, water and window differ from place
  // to place.
  Stage stage = drawPlace(place, scene.place, scene.time, rng);
  // Rooms are darkened less than the open air. The sky is already on `c` in its night colours and
  // is not tinted again.
  if (scene.time == TimeOfDay::night) tint(place, hex(0x1E2460), isIndoors(scene.place) ? 0.22f : 0.32f);
  if (scene.time == TimeOfDay::dusk) tint(place, hex(0xFF8A5C), 0.14f);
  c.draw(place, 0, 0);
  Canvas figures(width, height, RGBA{0, 0, 0, 0});
  // arrange() finishes its draws before the first figure is drawn. The last argument seeds a
  // figure's look from the story and the kind of figure, without the page: that is what keeps a
  // character the same throughout a story. Two figures of one kind on a page share the same look
  // as well.
  for (const Placed& p : arrange(scene, stage, w, h, rng))
    drawFigure(figures, p.figure, p.x, p.y, p.size, p.facing, p.inWater, p.inAir, rng,
               Rng(seedOf(storyId, 0) + uint32_t(p.figure) * 7919u));
  // Figures get a much weaker tint than the scenery, so they stand out against the dark.
  if (scene.time == TimeOfDay::night) tint(figures, hex(0x1E2460), 0.12f);
  c.draw(figures, 0, 0);
  return c;
}

// For pages without a scene of their own: takes the default scene for this story and page and
// hands it to the function above.
Canvas drawStoryPage(const std::string& storyId, int page, int width, int height) {
  return drawStoryPage(storyId, page, defaultPageScene(storyId, page), width, height);
}

Canvas drawStoryCover(const std::string& storyId, const PageScene& firstPage, int width, int height) {
  // Uses page 1's seed, so given that page's scene and size the cover shows the same picture as
  // the first page, with a band over its lower part.
  Canvas c = drawStoryPage(storyId, 1, firstPage, width, height);
  const float w = float(width), h = float(height);
  // The story's seed, not the page's, picks the band colour. The remainder must match the number
  // of entries in `bands`.
  uint32_t hsh = seedOf(storyId, 0);
  const RGBA bands[] = {pink, lavender, mint, peach};
  shaded(
      c, Box{w * 0.08f, h * 0.74f, w * 0.92f, h * 0.94f},
      [&](float x, float y) { return sd::roundRect(x, y, w * 0.08f, h * 0.76f, w * 0.84f, h * 0.16f, h * 0.06f); },
      bands[hsh % 4], std::max(1.f, h * 0.008f));
  // Three sparkles at 0.3, 0.5 and 0.7 of the width, on the band's middle line: 0.76 h plus half
  // of 0.16 h is 0.84 h.
  for (int i = 0; i < 3; ++i) drawSparkle(c, w * (0.3f + 0.2f * i), h * 0.84f, h * 0.03f, white);
  return c;
}

}  // namespace assetgen
