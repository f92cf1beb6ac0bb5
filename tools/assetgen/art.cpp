/*
 * Paints pictures from signed distance functions: a shape is a lambda that gives a pixel's
 * distance to its edge, negative inside, and fill, stroke, shaded or cut applies it within a box.
 * Unions, subtractions and added constants turn simple distances into compound shapes. Later calls
 * paint over earlier ones, so the order of the calls is the order of the layers. Icons and
 * costumes are designed in units of their own, and their distances are scaled back to pixels
 * before painting. Landscapes place their parts with a generator started from a seed.
 */
#include "tools/assetgen/art.hpp"

#include <array>
#include <functional>
#include <map>
#include <numbers>

namespace assetgen {

namespace {
constexpr float pi = std::numbers::pi_v<float>;

}  // namespace

// ---------------------------------------------------------------- mascot

void drawMascot(Canvas& c, float cx, float cy, float r, const MascotPose& p) {
  using namespace palette;
  // squash widens the body by the share it flattens it: r = 100 with squash 0.1 gives radii of 110
  // and 90. It has to stay between -1 and 1, or one radius is no longer positive.
  float rx = r * (1 + p.squash), ry = r * (1 - p.squash);
  // The outline grows with the mascot but does not get thinner than 1.2 pixels: r = 100 gives 5.5,
  // while r = 10 would give 0.55 and gets 1.2.
  float ol = std::max(1.2f, r * 0.055f);
  Box body = Box::around(cx, cy, rx, ry);

  // A lambda, because the wings are painted at one of two moments: before the body in the front
  // view, after it in the back view.
  auto drawWings = [&] {
    for (int side : {-1, 1}) {
      // y grows downwards, so subtracting lifts the wing: with wing = 1 and r = 100 it rises by 30
      // pixels. side mirrors both the offset and the angle, which keeps the pair symmetric.
      float wx = cx + side * rx * 0.98f, wy = cy - ry * 0.15f - p.wing * r * 0.3f;
      float ang = side * (0.55f + p.wing * 0.45f);
      shaded(
          c, Box::around(wx, wy, r * 0.55f, r * 0.55f),
          [&](float x, float y) { return sd::turnedEllipse(x, y, wx, wy, r * 0.46f, r * 0.27f, ang); },
          lighter(lavender, 0.2f), ol * 0.8f, false);
    }
  };

  // Antennae and feet behind the body.
  for (int side : {-1, 1}) {
    // The root lies inside the body's ellipse (0.28² + 0.8² is about 0.72, below 1), so the body
    // painted later hides it. The tip at 1.32 ry stands clear above.
    Pt a{cx + side * rx * 0.28f, cy - ry * 0.8f}, b{cx + side * rx * 0.48f, cy - ry * 1.32f};
    fill(
        c, Box::around((a.x + b.x) / 2, (a.y + b.y) / 2, r * 0.4f, r * 0.4f),
        [&](float x, float y) { return sd::capsule(x, y, a, b, r * 0.055f); }, Solid{darker(mascot, 0.35f)});
    shaded(
        c, Box::around(b.x, b.y, r * 0.14f, r * 0.14f),
        [&](float x, float y) { return sd::circle(x, y, b.x, b.y, r * 0.12f); }, pink, ol * 0.7f, false);
    float fx = cx + side * rx * 0.38f, fy = cy + ry * 0.93f;
    shaded(
        c, Box::around(fx, fy, r * 0.25f, r * 0.14f),
        [&](float x, float y) { return sd::ellipse(x, y, fx, fy, r * 0.23f, r * 0.12f); }, darker(mascot, 0.15f),
        ol * 0.7f, false);
  }
  if (p.wings && !p.back) drawWings();

  shaded(
      c, body, [&](float x, float y) { return sd::ellipse(x, y, cx, cy, rx, ry); }, mascot, ol);
  if (!p.back) {
    fill(
        c, Box::around(cx, cy + ry * 0.38f, rx * 0.6f, ry * 0.45f),
        [&](float x, float y) { return sd::ellipse(x, y, cx, cy + ry * 0.4f, rx * 0.55f, ry * 0.42f); },
        Solid{withAlpha(lighter(mascot, 0.55f), 0.8f)});
    for (int side : {-1, 1}) {
      float ex = cx + side * rx * 0.36f, ey = cy - ry * 0.16f, er = r * 0.3f;
      // One distance serves the white, the limit of the pupil and the rim, so their edges
      // coincide.
      auto eye = [&](float x, float y) { return sd::ellipse(x, y, ex, ey, er * 0.86f, er); };
      fill(c, Box::around(ex, ey, er, er), eye, Solid{white});
      // lookX and lookY move the pupil by fractions of the eye's size. The intersection below
      // keeps the dark disc within the white, where a far glance would otherwise push it over the
      // edge.
      float px = ex + p.lookX * er * 0.32f, py = ey + p.lookY * er * 0.35f;
      fill(
          c, Box::around(px, py, er * 0.6f, er * 0.6f),
          [&](float x, float y) { return sd::intersect(sd::circle(x, y, px, py, er * 0.55f), eye(x, y)); }, Solid{ink});
      // Placed from the pupil and not from the eye, so the highlight moves with the glance.
      fill(
          c, Box::around(px, py, er, er),
          [&](float x, float y) { return sd::circle(x, y, px - er * 0.22f, py - er * 0.28f, er * 0.17f); },
          Solid{white});
      stroke(c, Box::around(ex, ey, er, er), eye, ol * 0.8f, Solid{ink});
      float chx = cx + side * rx * 0.64f, chy = cy + ry * 0.2f;
      fill(
          c, Box::around(chx, chy, r * 0.15f, r * 0.1f),
          [&](float x, float y) { return sd::ellipse(x, y, chx, chy, r * 0.13f, r * 0.08f); },
          Solid{withAlpha(pink, 0.65f)});
    }
    float my = cy + ry * 0.16f;
    fill(
        c, Box::around(cx, my + r * 0.2f, r * 0.3f, r * 0.3f),
        [&](float x, float y) {
          // With y pointing down, the angles from 0.2 pi to 0.8 pi lie below the centre, which
          // makes the arc a smile. Without smile the mouth is a small round dot.
          return p.smile ? sd::arc(x, y, cx, my, r * 0.2f, ol * 0.7f, 0.2f * pi, 0.8f * pi)
                         : sd::circle(x, y, cx, my + r * 0.15f, r * 0.08f);
        },
        Solid{ink});
  } else {
    // Seen from behind: a lighter patch on the back and the wings in front.
    fill(
        c, Box::around(cx, cy, rx, ry),
        [&](float x, float y) { return sd::ellipse(x, y, cx, cy + ry * 0.1f, rx * 0.5f, ry * 0.55f); },
        Solid{withAlpha(lighter(mascot, 0.35f), 0.6f)});
    // From behind, the wings are nearer than the body, so they come after it and after the patch.
    if (p.wings) drawWings();
  }
}

// ---------------------------------------------------------------- icons

namespace {

// Signed distance of an icon in unit coordinates (the icon spans -0.5..0.5).
float iconDistance(Icon icon, float u, float v) {
  // The result is in icon units, so the caller has to scale it. Taking a constant off a polygon's
  // distance grows the shape by that amount and rounds its corners, which is why many polygons
  // below end in a small subtraction.
  switch (icon) {
    case Icon::Check:
      return sd::unite(sd::capsule(u, v, {-0.3f, 0.0f}, {-0.08f, 0.22f}, 0.08f),
                       sd::capsule(u, v, {-0.08f, 0.22f}, {0.32f, -0.25f}, 0.08f));
    case Icon::Cross:
      return sd::unite(sd::capsule(u, v, {-0.24f, -0.24f}, {0.24f, 0.24f}, 0.08f),
                       sd::capsule(u, v, {0.24f, -0.24f}, {-0.24f, 0.24f}, 0.08f));
    case Icon::Question: {
      float a = sd::arc(u, v, 0, -0.13f, 0.17f, 0.07f, pi, 2 * pi + 0.6f);
      // The point on the hook's own circle at 0.6 radians, about (0.14, -0.034). The stem starts
      // there, exactly where the arc stops, so no gap opens between them.
      Pt end{0.17f * std::cos(0.6f), -0.13f + 0.17f * std::sin(0.6f)};
      float stem = sd::capsule(u, v, end, {0.0f, 0.1f}, 0.07f);
      return sd::unite(sd::unite(a, stem), sd::circle(u, v, 0, 0.3f, 0.08f));
    }
    case Icon::House: {
      float roof = sd::polygon(u, v, {{-0.4f, -0.02f}, {0, -0.38f}, {0.4f, -0.02f}}) - 0.03f;
      float walls = sd::roundRect(u, v, -0.27f, -0.08f, 0.54f, 0.42f, 0.05f);
      // The door is cut from roof and walls together, so the background shows through. It runs
      // down to 0.42, past the end of the walls at 0.34, which leaves the opening without a sill.
      return sd::subtract(sd::unite(roof, walls), sd::roundRect(u, v, -0.08f, 0.12f, 0.16f, 0.3f, 0.05f));
    }
    case Icon::Gear: {
      float d = sd::circle(u, v, 0, 0, 0.27f);
      for (int k = 0; k < 8; ++k) {
        // Turns the point back by the tooth's angle instead of turning the tooth, so one upright
        // shape serves all eight directions. The teeth begin at 0.2, inside the wheel's radius of
        // 0.27, and so join it without a gap.
        float a = k * pi / 4, cs = std::cos(-a), sn = std::sin(-a);
        float ru = u * cs - v * sn, rv = u * sn + v * cs;
        d = sd::unite(d, sd::roundRect(ru, rv, 0.2f, -0.075f, 0.2f, 0.15f, 0.04f));
      }
      return sd::subtract(d, sd::circle(u, v, 0, 0, 0.11f));
    }
    case Icon::Lock: {
      float bodyD = sd::roundRect(u, v, -0.28f, -0.06f, 0.56f, 0.42f, 0.08f);
      float shackle = sd::arc(u, v, 0, -0.08f, 0.17f, 0.06f, pi, 2 * pi);
      // The arc is only the upper half of the ring. These two bars lead its ends from -0.08 down
      // to 0, past the top of the body at -0.06, so the shackle is joined to the body.
      float sides = sd::unite(sd::capsule(u, v, {-0.17f, -0.08f}, {-0.17f, 0.0f}, 0.06f),
                              sd::capsule(u, v, {0.17f, -0.08f}, {0.17f, 0.0f}, 0.06f));
      float hole = sd::unite(sd::circle(u, v, 0, 0.1f, 0.06f), sd::capsule(u, v, {0, 0.1f}, {0, 0.22f}, 0.03f));
      return sd::subtract(sd::unite(bodyD, sd::unite(shackle, sides)), hole);
    }
    case Icon::ArrowRight:
      return sd::unite(sd::roundRect(u, v, -0.36f, -0.1f, 0.42f, 0.2f, 0.06f),
                       sd::polygon(u, v, {{0.0f, -0.3f}, {0.36f, 0.0f}, {0.0f, 0.3f}}) - 0.03f);
    case Icon::ArrowLeft: return iconDistance(Icon::ArrowRight, -u, v);
    // Swapping the axes sends the arrow's tip from (0.36, 0) to (0, 0.36), which is downwards.
    case Icon::ArrowDown: return iconDistance(Icon::ArrowRight, v, u);
    case Icon::Share: {
      Pt a{0.22f, -0.25f}, b{-0.22f, 0}, d{0.22f, 0.25f};
      float dots = sd::unite(sd::circle(u, v, a.x, a.y, 0.11f),
                             sd::unite(sd::circle(u, v, b.x, b.y, 0.11f), sd::circle(u, v, d.x, d.y, 0.11f)));
      return sd::unite(dots, sd::unite(sd::capsule(u, v, a, b, 0.04f), sd::capsule(u, v, b, d, 0.04f)));
    }
    case Icon::Clock: {
      // The absolute value turns the disc into a ring: it covers the radii from 0.29 to 0.39.
      float ring = std::fabs(sd::circle(u, v, 0, 0, 0.34f)) - 0.05f;
      float hands =
          sd::unite(sd::capsule(u, v, {0, 0}, {0, -0.22f}, 0.045f), sd::capsule(u, v, {0, 0}, {0.15f, 0.06f}, 0.045f));
      return sd::unite(ring, hands);
    }
    case Icon::Play: return sd::polygon(u, v, {{-0.16f, -0.28f}, {0.3f, 0.0f}, {-0.16f, 0.28f}}) - 0.04f;
    case Icon::Book: {
      float cover = sd::roundRect(u, v, -0.28f, -0.36f, 0.56f, 0.72f, 0.06f);
      float pages = sd::roundRect(u, v, -0.18f, 0.2f, 0.44f, 0.07f, 0.03f);
      float spine = sd::roundRect(u, v, -0.22f, -0.3f, 0.04f, 0.48f, 0.02f);
      // Pages and spine are gaps in the cover, not parts painted on it.
      return sd::subtract(sd::subtract(cover, pages), spine);
    }
    case Icon::ReadSelf:
    case Icon::ReadAloud: {
      float left = sd::polygon(u, v, {{-0.42f, -0.04f}, {-0.02f, 0.04f}, {-0.02f, 0.36f}, {-0.42f, 0.27f}}) - 0.02f;
      float right = sd::polygon(u, v, {{0.42f, -0.04f}, {0.02f, 0.04f}, {0.02f, 0.36f}, {0.42f, 0.27f}}) - 0.02f;
      // Both reading icons share this open book and differ only in what stands above it: an eye or
      // two sound waves.
      float book = sd::unite(left, right);
      if (icon == Icon::ReadSelf) {
        float eye =
            sd::subtract(sd::ellipse(u, v, 0, -0.25f, 0.24f, 0.12f), sd::ellipse(u, v, 0, -0.25f, 0.17f, 0.07f));
        return sd::unite(book, sd::unite(eye, sd::circle(u, v, 0, -0.25f, 0.055f)));
      }
      float waves = sd::unite(sd::arc(u, v, 0, -0.08f, 0.16f, 0.035f, -0.78f * pi, -0.22f * pi),
                              sd::arc(u, v, 0, -0.08f, 0.3f, 0.035f, -0.75f * pi, -0.25f * pi));
      return sd::unite(book, waves);
    }
    case Icon::Bulb: {
      float glass = sd::circle(u, v, 0, -0.1f, 0.24f);
      float base = sd::roundRect(u, v, -0.11f, 0.1f, 0.22f, 0.22f, 0.05f);
      // Wider than the base, 0.26 against 0.22, so that the groove cuts it from side to side.
      float groove = sd::roundRect(u, v, -0.13f, 0.19f, 0.26f, 0.03f, 0.01f);
      return sd::subtract(sd::unite(glass, base), groove);
    }
    case Icon::Bubble:
      return sd::unite(sd::ellipse(u, v, 0, -0.05f, 0.38f, 0.27f),
                       sd::polygon(u, v, {{-0.16f, 0.12f}, {-0.3f, 0.38f}, {0.04f, 0.18f}}) - 0.02f);
    case Icon::Star: return sd::polygon(u, v, starPoints(0, 0.02f, 0.42f, 0.19f, 5)) - 0.03f;
    case Icon::Plus:
      return sd::unite(sd::capsule(u, v, {-0.26f, 0}, {0.26f, 0}, 0.09f),
                       sd::capsule(u, v, {0, -0.26f}, {0, 0.26f}, 0.09f));
    case Icon::BackCurve: {
      // The right half of a ring. Its ends lie at y = -0.17 and 0.27, where the arrowhead and the
      // tail take over.
      float a = sd::arc(u, v, 0.05f, 0.05f, 0.22f, 0.065f, -pi / 2, pi / 2);
      float tail = sd::capsule(u, v, {0.05f, 0.27f}, {-0.18f, 0.27f}, 0.065f);
      float head = sd::polygon(u, v, {{-0.28f, -0.17f}, {0.06f, -0.38f}, {0.06f, 0.04f}}) - 0.02f;
      return sd::unite(sd::unite(a, tail), head);
    }
    case Icon::Menu: {
      // A huge distance stands for no shape yet, so the first union yields the first bar.
      float d = 1e9f;
      for (float y : {-0.22f, 0.0f, 0.22f}) d = sd::unite(d, sd::capsule(u, v, {-0.28f, y}, {0.28f, y}, 0.07f));
      return d;
    }
    case Icon::Heart: {
      float lobes = sd::unite(sd::circle(u, v, -0.15f, -0.1f, 0.18f), sd::circle(u, v, 0.15f, -0.1f, 0.18f));
      return sd::unite(lobes, sd::polygon(u, v, {{-0.31f, -0.03f}, {0.31f, -0.03f}, {0, 0.36f}}) - 0.02f);
    }
  }
  // A value that no case handles lies far from any shape, so nothing is painted.
  return 1e9f;
}

}  // namespace

// Positions are divided by s to reach icon units, and the distance is multiplied by s to get back
// to pixels. Without the second step it would be off by the factor s, and the edge would no longer
// be measured in pixels. s must not be 0.
void drawIcon(Canvas& c, Icon icon, float cx, float cy, float s, RGBA colour) {
  fill(
      c, Box::around(cx, cy, s * 0.55f, s * 0.55f),
      [&](float x, float y) { return iconDistance(icon, (x - cx) / s, (y - cy) / s) * s; }, Solid{colour});
}

void drawBadge(Canvas& c, float cx, float cy, float r, RGBA base, Icon icon, RGBA iconColour) {
  // For r = 100 the outline is 5 pixels and the disc's radius the smaller of 90 and 87.5, so 87.5.
  float ol = std::max(1.5f, r * 0.05f);
  // The disc's shadow reaches 2.45 outlines below it: both stay within r.
  float rr = std::min(r * 0.9f, r - 2.5f * ol);
  shaded(
      c, Box::around(cx, cy, rr, rr), [&](float x, float y) { return sd::circle(x, y, cx, cy, rr); }, base, ol);
  stroke(
      c, Box::around(cx, cy, rr, rr), [&](float x, float y) { return sd::circle(x, y, cx, cy, rr * 0.84f); }, ol * 0.7f,
      Solid{RGBA{1, 1, 1, 0.45f}});
  // The icon's shadow: a darker, half-transparent copy slightly lower. It goes first, or it would
  // darken the icon itself.
  drawIcon(c, icon, cx, cy + r * 0.05f, r * 1.15f, withAlpha(darker(base, 0.5f), 0.5f));
  drawIcon(c, icon, cx, cy, r * 1.15f, iconColour);
}

// ---------------------------------------------------------------- digits

void drawNumber(Canvas& c, const std::string& digits, float x, float y, float h, RGBA colour) {
  // Segments a..g of a seven-segment digit, plus a "+" as its own glyph.
  static const std::array<const char*, 10> segs{"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                                "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
  // A character is half as wide as it is high, and r is half the stroke's thickness. For h = 100
  // the strokes are 17 thick, and each character moves the pen on by 50 + 12 = 62.
  float w = h * 0.5f, r = h * 0.085f, pen = x;
  for (char ch : digits) {
    std::vector<std::pair<Pt, Pt>> lines;
    // The segments are set in by r on each side, because the capsules' round ends reach r beyond
    // their end points; so the digit stays within its box.
    float x0 = pen + r, x1 = pen + w - r, yt = y + r, ym = y + h / 2, yb = y + h - r;
    if (ch >= '0' && ch <= '9') {
      // The string lists the lit segments: 4 reads fgbc, so the upper left, the middle and the two
      // right ones are drawn. The range test above keeps the index within the ten entries.
      for (const char* s = segs[ch - '0']; *s; ++s) switch (*s) {
          case 'a': lines.push_back({{x0, yt}, {x1, yt}}); break;
          case 'b': lines.push_back({{x1, yt}, {x1, ym}}); break;
          case 'c': lines.push_back({{x1, ym}, {x1, yb}}); break;
          case 'd': lines.push_back({{x0, yb}, {x1, yb}}); break;
          case 'e': lines.push_back({{x0, ym}, {x0, yb}}); break;
          case 'f': lines.push_back({{x0, yt}, {x0, ym}}); break;
          case 'g': lines.push_back({{x0, ym}, {x1, ym}}); break;
        }
    } else if (ch == '+') {
      // Both bars of the plus are w - 2r long and cross on the middle line, so the sign is as wide
      // as it is high.
      lines.push_back({{x0, ym}, {x1, ym}});
      lines.push_back({{(x0 + x1) / 2, ym - w / 2 + r}, {(x0 + x1) / 2, ym + w / 2 - r}});
    }
    // For a character that is neither a digit nor a plus the list is empty and the distance stays
    // at 1e9: nothing is painted, but the pen still moves on, which leaves a gap.
    auto dist = [&](float px, float py) {
      float d = 1e9f;
      for (auto& [a, b] : lines) d = std::min(d, sd::capsule(px, py, a, b, r));
      return d;
    };
    Box box{pen, y, pen + w, y + h};
    // Subtracting 0.6 r widens the strokes, so this darker copy, painted first, remains visible as
    // a rim. The box is grown by r to leave room for it.
    fill(
        c, box.grown(r), [&](float px, float py) { return dist(px, py) - r * 0.6f; },
        Solid{withAlpha(darker(colour, 0.6f), colour.a)});
    fill(c, box.grown(r), dist, Solid{colour});
    pen += w + h * 0.12f;
  }
}

// ---------------------------------------------------------------- titles

namespace {

// One letter: its strokes as polylines in a box one unit tall (y down) and
// `width` wide.
struct Letter {
  float width;
  std::vector<std::vector<Pt>> strokes;
};

// Points along an ellipse arc, from angle a0 to a1 (degrees, clockwise on
// screen from the right).
std::vector<Pt> arcPoints(float cx, float cy, float rx, float ry, float a0, float a1) {
  std::vector<Pt> pts;
  // About one step for every 10 degrees, but at least four. The C, from 40 to 320 degrees, gets 28
  // steps and so 29 points, both ends included. a1 may be smaller than a0; the arc then runs the
  // other way round.
  const int n = std::max(4, int(std::fabs(a1 - a0) / 10));
  for (int i = 0; i <= n; ++i) {
    float a = (a0 + (a1 - a0) * i / n) * pi / 180;
    pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return pts;
}

// The end of a and the start of b become neighbours in one polyline, so a straight stroke links
// them when they are apart. The pieces must therefore be given in drawing order.
std::vector<Pt> joined(std::vector<Pt> a, const std::vector<Pt>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The map is built on the first call and not changed afterwards, so the returned pointers stay
// valid. A character without an entry gives null, which callers must skip; the space has an entry,
// with a width but no strokes.
const Letter* letterFor(char ch) {
  static const std::map<char, Letter> letters = [] {
    std::map<char, Letter> m;
    m['C'] = {0.7f, {arcPoints(0.4f, 0.5f, 0.4f, 0.5f, 40, 320)}};
    m['E'] = {0.55f, {{{0.55f, 0}, {0, 0}, {0, 1}, {0.55f, 1}}, {{0, 0.5f}, {0.45f, 0.5f}}}};
    m['I'] = {0, {{{0, 0}, {0, 1}}}};
    m['N'] = {0.64f, {{{0, 1}, {0, 0}, {0.64f, 1}, {0.64f, 0}}}};
    m['O'] = {0.8f, {arcPoints(0.4f, 0.5f, 0.4f, 0.5f, 0, 360)}};
    // Up the stem, along the top, round the right side and back to the stem at 0.52, as one line.
    // P is this alone, and R adds a leg.
    auto bowl = joined(joined({{0, 1}, {0, 0}, {0.3f, 0}}, arcPoints(0.3f, 0.26f, 0.26f, 0.26f, -90, 90)),
                       {{0.3f, 0.52f}, {0, 0.52f}});
    m['P'] = {0.56f, {bowl}};
    m['R'] = {0.6f, {bowl, {{0.28f, 0.52f}, {0.6f, 1}}}};
    // The upper arc runs backwards, from 330 down to 90 degrees, over the top and the left side.
    // The lower one runs forwards from 270 to 510, over the right side to the lower left, so the
    // line passes through the middle.
    m['S'] = {0.6f,
              {joined(arcPoints(0.3f, 0.26f, 0.3f, 0.26f, 330, 90), arcPoints(0.3f, 0.74f, 0.3f, 0.26f, 270, 510))}};
    m['T'] = {0.66f, {{{0, 0}, {0.66f, 0}}, {{0.33f, 0}, {0.33f, 1}}}};
    // Going from 180 down to 0 degrees passes 90, the lowest point on screen, so the arc closes
    // the letter at the bottom.
    m['U'] = {0.62f,
              {joined(joined({{0, 0}, {0, 0.62f}}, arcPoints(0.31f, 0.62f, 0.31f, 0.38f, 180, 0)), {{0.62f, 0}})}};
    m['Z'] = {0.6f, {{{0, 0}, {0.6f, 0}, {0, 1}, {0.6f, 1}}}};
    m[' '] = {0.3f, {}};
    return m;
  }();
  auto it = letters.find(ch);
  return it == letters.end() ? nullptr : &it->second;
}

// Stroke half-width and the gap between letters, in letter heights.
constexpr float kTitlePen = 0.09f, kTitleGap = 0.22f;

}  // namespace

// Characters without an entry add neither width nor gap, just as drawTitle skips them; the two
// must agree, or the title would sit off centre. "IN" at height 100 takes (0 + 0.64 + 0.22 + 2 *
// 0.09) * 100 = 104 pixels.
float titleWidth(const std::string& text, float height) {
  float w = 0;
  int n = 0;
  for (char ch : text)
    if (const Letter* l = letterFor(ch)) w += l->width, ++n;
  // Without this test, n - 1 would be -1 and the width slightly negative: (-0.22 + 0.18) * height.
  if (n == 0) return 0;
  return (w + kTitleGap * float(n - 1) + 2 * kTitlePen) * height;
}

float drawTitle(Canvas& c, const std::string& text, float cx, float cy, float height, RGBA colour, RGBA edge) {
  const float width = titleWidth(text, height), pen = kTitlePen * height;
  // The letters' strokes as segments in pixels.
  std::vector<std::pair<Pt, Pt>> segments;
  // The first stroke starts one pen in from the left, because the pen reaches that far to the left
  // of the stroke's centre line.
  float x = cx - width / 2 + pen, top = cy - height / 2;
  for (char ch : text) {
    const Letter* l = letterFor(ch);
    if (!l) continue;
    // A line of k points gives k - 1 segments. A space has no lines, so it only moves x on.
    for (auto& line : l->strokes)
      for (size_t i = 1; i < line.size(); ++i)
        segments.push_back({{x + line[i - 1].x * height, top + line[i - 1].y * height},
                            {x + line[i].x * height, top + line[i].y * height}});
    x += (l->width + kTitleGap) * height;
  }
  auto dist = [&](float px, float py) {
    float d = 1e9f;
    for (auto& [a, b] : segments) d = std::min(d, sd::capsule(px, py, a, b, pen));
    return d;
  };
  Box box = Box::around(cx, cy, width / 2, height / 2).grown(pen * 2);
  // Sampling half a pen higher moves the copy half a pen down. Together with the extra width, the
  // edge shows more below the letters than above them.
  fill(
      c, box, [&](float px, float py) { return dist(px, py - pen * 0.5f) - pen * 0.7f; }, Solid{edge});
  fill(c, box, dist, vertical(top, lighter(colour, 0.1f), top + height, darker(colour, 0.06f)));
  return width;
}

// ---------------------------------------------------------------- scenery

void drawSparkle(Canvas& c, float cx, float cy, float r, RGBA colour) {
  fill(
      c, Box::around(cx, cy, r * 2, r * 2), [&](float x, float y) { return sd::circle(x, y, cx, cy, r * 0.6f); },
      Solid{withAlpha(colour, colour.a * 0.35f)}, r * 1.2f);
  // Four points with an inner radius of about a third give the thin cross of a glint, over the
  // faint disc painted before it.
  auto pts = starPoints(cx, cy, r, r * 0.35f, 4);
  fill(
      c, bounds(pts), [&](float x, float y) { return sd::polygon(x, y, pts); }, Solid{colour});
}

// Rolling hill: ground below a wave line.
void hill(Canvas& c, float base, float amp, float freq, float phase, RGBA colour) {
  float w = float(c.width());
  // freq is the number of waves across the canvas, and phase, in radians, shifts them sideways.
  auto f = [&](float x) { return base + amp * std::sin(x / w * freq * 2 * pi + phase); };
  auto fd = [&](float x) { return amp * freq * 2 * pi / w * std::cos(x / w * freq * 2 * pi + phase); };
  Box box{0, base - amp - 2, w, float(c.height())};
  // The height difference alone overstates the distance on a slope, so it is divided by sqrt(1 +
  // slope²): at a slope of 1, ten pixels straight down count as about 7. Below the line y exceeds
  // f(x), which makes the value negative and the ground filled.
  fill(
      c, box, [&](float x, float y) { return (f(x) - y) / std::sqrt(1 + fd(x) * fd(x)); },
      vertical(base - amp, lighter(colour, 0.15f), float(c.height()), darker(colour, 0.15f)));
}

void cloud(Canvas& c, float cx, float cy, float s, float alpha) {
  auto d = [&](float x, float y) {
    float a = sd::circle(x, y, cx - s * 0.5f, cy + s * 0.1f, s * 0.35f);
    float b = sd::circle(x, y, cx, cy - s * 0.1f, s * 0.5f);
    float e = sd::circle(x, y, cx + s * 0.55f, cy + s * 0.12f, s * 0.32f);
    // The three discs melt into one distance and are painted by a single fill. Painted one by one,
    // half-transparent discs would show where they overlap.
    return sd::smoothUnite(sd::smoothUnite(a, b, s * 0.15f), e, s * 0.15f);
  };
  fill(c, Box::around(cx, cy, s * 1.1f, s * 0.7f), d, Solid{RGBA{1, 1, 1, alpha}});
}

void tree(Canvas& c, float x, float ground, float s, RGBA leaves) {
  fill(
      c, Box::around(x, ground - s * 0.4f, s * 0.2f, s * 0.5f),
      [&](float px, float py) {
        return sd::roundRect(px, py, x - s * 0.08f, ground - s * 0.8f, s * 0.16f, s * 0.8f, s * 0.06f);
      },
      Solid{palette::wood});
  // The crown goes after the trunk and hides its upper end. ground is the line the trunk stands
  // on, and the sizes go up from there as shares of s.
  shaded(
      c, Box::around(x, ground - s, s * 0.55f, s * 0.5f),
      [&](float px, float py) {
        return sd::smoothUnite(sd::circle(px, py, x - s * 0.22f, ground - s * 0.88f, s * 0.3f),
                               sd::circle(px, py, x + s * 0.15f, ground - s * 1.05f, s * 0.36f), s * 0.1f);
      },
      leaves, std::max(1.f, s * 0.03f), false);
}

void flower(Canvas& c, float x, float y, float s, RGBA petals) {
  for (int k = 0; k < 5; ++k) {
    float a = k * 2 * pi / 5;
    float px = x + std::cos(a) * s * 0.5f, py = y + std::sin(a) * s * 0.5f;
    fill(
        c, Box::around(px, py, s * 0.4f, s * 0.4f),
        [&](float qx, float qy) { return sd::circle(qx, qy, px, py, s * 0.35f); }, Solid{petals});
  }
  // The petals begin 0.15 s from the centre (0.5 s less their radius of 0.35 s), so this disc of
  // 0.3 s covers their inner edges and must be painted last.
  fill(
      c, Box::around(x, y, s * 0.4f, s * 0.4f), [&](float qx, float qy) { return sd::circle(qx, qy, x, y, s * 0.3f); },
      Solid{palette::sun});
}

void house(Canvas& c, float x, float ground, float s, RGBA walls, RGBA roof) {
  float ol = std::max(1.f, s * 0.025f);
  shaded(
      c, Box{x - s * 0.4f, ground - s * 0.7f, x + s * 0.4f, ground},
      [&](float px, float py) {
        return sd::roundRect(px, py, x - s * 0.38f, ground - s * 0.68f, s * 0.76f, s * 0.68f, s * 0.05f);
      },
      walls, ol, false);
  // The roof's lower edge at 0.62 s lies below the top of the walls at 0.68 s, so the two overlap
  // and no gap shows.
  std::vector<Pt> r{{x - s * 0.5f, ground - s * 0.62f}, {x, ground - s * 1.1f}, {x + s * 0.5f, ground - s * 0.62f}};
  shaded(
      c, bounds(r), [&](float px, float py) { return sd::polygon(px, py, r) - s * 0.03f; }, roof, ol, false);
  fill(
      c, Box{x - s * 0.3f, ground - s * 0.5f, x + s * 0.3f, ground},
      [&](float px, float py) {
        return sd::unite(sd::roundRect(px, py, x - s * 0.1f, ground - s * 0.38f, s * 0.2f, s * 0.38f, s * 0.08f),
                         sd::roundRect(px, py, x + s * 0.14f, ground - s * 0.5f, s * 0.14f, s * 0.14f, s * 0.03f));
      },
      Solid{hex(0xFFE9A8)});
}

void drawGlowingMoon(Canvas& c, float mx, float my, float mr) {
  fill(
      c, Box::around(mx, my, mr * 3, mr * 3), [&](float x, float y) { return sd::circle(x, y, mx, my, mr); },
      Solid{RGBA{1, 1, 0.85f, 0.25f}}, mr * 1.5f);
  fill(
      c, Box::around(mx, my, mr, mr),
      [&](float x, float y) {
        // Taking away a slightly smaller disc, shifted to the upper right, leaves a crescent with
        // its belly at the lower left. The glow above uses the full disc.
        return sd::subtract(sd::circle(x, y, mx, my, mr),
                            sd::circle(x, y, mx + mr * 0.45f, my - mr * 0.25f, mr * 0.85f));
      },
      Solid{hex(0xFFF2B8)});
}

void drawGlowingSun(Canvas& c, float sx, float sy, float sr, RGBA colour) {
  fill(
      c, Box::around(sx, sy, sr * 3, sr * 3), [&](float x, float y) { return sd::circle(x, y, sx, sy, sr); },
      Solid{withAlpha(colour, 0.35f)}, sr * 1.5f);
  fill(
      c, Box::around(sx, sy, sr, sr), [&](float x, float y) { return sd::circle(x, y, sx, sy, sr); }, Solid{colour});
}

// Positions, sizes and wave shapes come from one generator started with seed. Adding or removing a
// draw changes what the draws after it receive, and with it the existing pictures.
void drawLandscape(Canvas& c, unsigned seed, bool night) {
  using namespace palette;
  Rng rng(seed);
  float w = float(c.width()), h = float(c.height()), s = std::min(w, h);
  RGBA skyTop = night ? palette::night : hex(0x8ECFF2);
  RGBA skyLow = night ? hex(0x9C86D6) : cream;
  // A constant distance of -10 counts as inside everywhere, so the gradient covers the whole
  // canvas. Below three quarters of the height the hills take over most of the picture.
  fill(
      c, Box{0, 0, w, h}, [](float, float) { return -10.f; }, vertical(0, skyTop, h * 0.75f, skyLow));
  // The two branches take different amounts of random numbers, so the hills below get other values
  // by night than by day for the same seed.
  if (night) {
    for (int i = 0; i < 40; ++i)
      drawSparkle(c, rng.range(0, w), rng.range(0, h * 0.55f), rng.range(s * 0.006f, s * 0.016f),
                  RGBA{1, 1, 0.9f, 0.9f});
    float mx = rng.range(w * 0.6f, w * 0.85f), my = h * 0.2f, mr = s * 0.09f;
    drawGlowingMoon(c, mx, my, mr);
  } else {
    float sx = rng.range(w * 0.1f, w * 0.3f), sy = h * 0.18f, sr = s * 0.08f;
    drawGlowingSun(c, sx, sy, sr, sun);
    for (int i = 0; i < 4; ++i)
      cloud(c, rng.range(0, w), rng.range(h * 0.08f, h * 0.35f), rng.range(s * 0.08f, s * 0.14f), 0.85f);
  }
  RGBA g = night ? hex(0x5E8C7A) : grass;
  // From far to near: each hill starts lower than the last, has a darker shade and is painted over
  // it. The order must stay, or the far hill would cover the near ones.
  hill(c, h * 0.62f, h * 0.05f, rng.range(1, 2.5f), rng.range(0, 6), lighter(g, 0.25f));
  hill(c, h * 0.72f, h * 0.04f, rng.range(1.5f, 3), rng.range(0, 6), g);
  hill(c, h * 0.84f, h * 0.03f, rng.range(2, 4), rng.range(0, 6), darker(g, 0.08f));
}

// ---------------------------------------------------------------- costumes

namespace {

struct CostumeColours {
  // main colours the body; which parts get accent or trim depends on the costume type in
  // drawCostume.
  RGBA main, accent, trim;
};

const std::array<CostumeColours, 3>& costumePalettes(int type) {
  using namespace palette;
  static const std::array<std::array<CostumeColours, 3>, 8> table{{
      {{{hex(0xC48B5C), peach, cream}, {hex(0xE8E4DA), pink, hex(0xFFFFFF)}, {hex(0x8C6A50), peach, sun}}},  // bear
      {{{orange, cream, pink}, {grey, pink, white}, {hex(0x4A4A62), pink, sun}}},                            // cat
      {{{white, pink, lavender}, {hex(0xE0D3C0), pink, mint}, {lavender, pink, white}}},                     // bunny
      {{{hex(0xEDEFF5), blue, red}, {hex(0xEDEFF5), orange, blue}, {hex(0xEDEFF5), purple, mint}}},  // astronaut
      {{{purple, gold, red}, {red, gold, blue}, {blue, gold, pink}}},                                // royal
      {{{red, hex(0x3A3550), white}, {blue, hex(0x3A3550), sun}, {green, hex(0x3A3550), white}}},    // pirate
      {{{blue, sun, purple}, {purple, sun, mint}, {hex(0x3C3F7A), gold, pink}}},                     // wizard
      {{{green, sun, orange}, {hex(0x7AC6E8), orange, mint}, {hex(0xF49AC2), purple, sun}}},         // dino
  }};
  // The index is not checked, so type must lie between 0 and 7.
  return table[type];
}

}  // namespace

// Paints a costume with a transparent opening for the face or, with maskOnly, its white silhouette
// on black without that opening. Both are built from the same distances, so mask and picture line
// up.
void drawCostume(Canvas& c, int n, bool maskOnly) {
  using namespace palette;
  // n counts from 1, and the type changes faster than the variant: n = 12 gives type 3 and variant
  // 1, and after 24 costumes the sequence starts again. With n below 1 the remainder can be
  // negative and index outside the tables.
  int type = (n - 1) % 8, variant = ((n - 1) / 8) % 3;
  const CostumeColours col = costumePalettes(type)[variant];
  // The design frame is scaled to the shorter side and centred. A canvas of 400 by 600 gives k =
  // 2, ox = 0 and oy = 100.
  float k = std::min(c.width(), c.height()) / 200.f;
  float ox = (c.width() - 200 * k) / 2, oy = (c.height() - 200 * k) / 2;
  // Pixels to design units (a 200 by 200 frame).
  auto U = [&](float x) { return (x - ox) / k; };
  auto V = [&](float y) { return (y - oy) / k; };
  float ol = 2.2f * k;
  Box all{0, 0, float(c.width()), float(c.height())};

  // Every part as a distance in design units; pixels = units * k.
  auto face = [](float u, float v) { return sd::ellipse(u, v, 100, 94, 33, 41); };
  auto torso = [](float u, float v) { return sd::roundRect(u, v, 28, 148, 144, 80, 42); };
  auto hood = [&](float u, float v) { return sd::circle(u, v, 100, 92, type == 3 ? 66 : 60); };
  // Kept as functions, since the silhouette and the painting loop both go through them. Lambdas
  // that use a loop variable copy it, because they run after the loop has ended.
  std::vector<std::function<float(float, float)>> extras;  // ears, hats, spikes
  switch (type) {
    case 0:
      for (float ex : {48.f, 152.f}) extras.push_back([ex](float u, float v) { return sd::circle(u, v, ex, 44, 21); });
      break;
    case 1:
      extras.push_back([](float u, float v) { return sd::polygon(u, v, {{46, 70}, {52, 14}, {92, 40}}) - 4; });
      extras.push_back([](float u, float v) { return sd::polygon(u, v, {{154, 70}, {148, 14}, {108, 40}}) - 4; });
      break;
    case 2:
      extras.push_back([](float u, float v) { return sd::turnedEllipse(u, v, 76, 36, 13, 34, -0.2f); });
      extras.push_back([](float u, float v) { return sd::turnedEllipse(u, v, 124, 36, 13, 34, 0.2f); });
      break;
    case 3:
      extras.push_back([](float u, float v) {
        return sd::unite(sd::capsule(u, v, {100, 26}, {100, 10}, 3), sd::circle(u, v, 100, 9, 7));
      });
      break;
    case 4:
      extras.push_back([](float u, float v) {
        return sd::polygon(u, v, {{58, 46}, {62, 12}, {80, 32}, {100, 7}, {120, 32}, {138, 12}, {142, 46}}) - 2;
      });
      break;
    case 5:
      extras.push_back([](float u, float v) {
        return sd::polygon(u, v, {{22, 58}, {60, 20}, {100, 10}, {140, 20}, {178, 58}, {100, 44}}) - 4;
      });
      break;
    case 6:
      extras.push_back([](float u, float v) { return sd::polygon(u, v, {{44, 52}, {110, 10}, {156, 52}}) - 4; });
      break;
    case 7:
      for (int i = 0; i < 5; ++i) {
        // Five spikes from 1.15 pi to 1.85 pi in steps of 0.175 pi; the middle one, at 1.5 pi,
        // points straight up. Their bases lie 58 units from the hood's centre, just inside its
        // radius of 60, so the hood covers the joints.
        float a = pi * (1.15f + i * 0.175f);
        float bx = 100 + 58 * std::cos(a), by = 92 + 58 * std::sin(a);
        float tx = 100 + 84 * std::cos(a), ty = 92 + 84 * std::sin(a);
        // The spike's direction turned by a right angle, 12 units long, so a base is 24 units
        // wide.
        float nx = -std::sin(a) * 12, ny = std::cos(a) * 12;
        std::vector<Pt> tri{{bx - nx, by - ny}, {tx, ty}, {bx + nx, by + ny}};
        extras.push_back([tri](float u, float v) { return sd::polygon(u, v, tri) - 3; });
      }
      break;
  }
  auto silhouette = [&](float u, float v) {
    // Hood and torso melt into each other at the neck, while the extras join with a sharp edge.
    float d = sd::smoothUnite(hood(u, v), torso(u, v), 10);
    for (auto& e : extras) d = sd::unite(d, e(u, v));
    return d;
  };
  // Turns a distance in design units into one in pixels: the position goes through U and V, the
  // result is multiplied by k. f is copied, so a temporary lambda may be passed in.
  auto px = [&](auto&& f) { return [&, f](float x, float y) { return f(U(x), V(y)) * k; }; };

  if (maskOnly) {
    fill(
        c, all, [](float, float) { return -10.f; }, Solid{RGBA{0, 0, 0, 1}});
    // Grown by the outline's half width so that the mask covers every painted pixel.
    fill(c, all, px([&](float u, float v) { return silhouette(u, v) - 1.6f; }), Solid{RGBA{1, 1, 1, 1}});
    return;
  }

  // Extras behind the hood (ears, spikes), then the hood, torso and trims.
  for (auto& e : extras) {
    // With the two lines below it, this gives gold for type 4, trim for 3, accent for 5 and 7, and
    // main for the rest.
    RGBA ec = type == 4 ? gold : type == 5 || type == 6 ? col.accent : type == 3 ? col.trim : col.main;
    if (type == 6) ec = col.main;
    if (type == 7) ec = col.accent;
    shaded(c, all, px(e), ec, ol, false);
  }
  // After the extras and before the hood: the body hides where the extras are rooted, and the hood
  // lies over the shoulders.
  shaded(c, all, px(torso), col.main, ol, false);
  shaded(c, all, px(hood), col.main, ol, false);
  // Collar and buttons on the torso.
  fill(c, all, px([](float u, float v) { return sd::ellipse(u, v, 100, 152, 42, 14); }), Solid{col.trim});
  for (float bv : {172.f, 190.f})
    shaded(c, all, px([bv](float u, float v) { return sd::circle(u, v, 100, bv, 5); }), col.accent, ol * 0.5f, false);
  switch (type) {
    case 0:
    case 2:
      // Adding 8 shrinks each ear by 8 units and leaves a border in the main colour: the round ear
      // of radius 21 gets an inner patch of radius 13.
      for (auto& e : extras)
        fill(c, all, px([&e](float u, float v) { return e(u, v) + 8; }), Solid{withAlpha(col.accent, 0.9f)});
      break;
    case 3:  // helmet visor ring and chest panel
      stroke(c, all, px([](float u, float v) { return sd::ellipse(u, v, 100, 94, 40, 48); }), 7 * k, Solid{col.accent});
      fill(c, all, px([](float u, float v) { return sd::roundRect(u, v, 80, 166, 40, 24, 6); }), Solid{col.accent});
      shaded(c, all, px([](float u, float v) { return sd::circle(u, v, 100, 9, 7); }), col.trim, ol * 0.5f, false);
      break;
    case 4:  // gems on the crown
      // These gems lie over the hood, whose top is at 92 - 60 = 32, so they can only be painted
      // after it.
      for (float gu : {80.f, 100.f, 120.f})
        shaded(c, all, px([gu](float u, float v) { return sd::circle(u, v, gu, 36, 5); }), col.trim, ol * 0.5f, false);
      break;
    case 5:  // a white dot on the hat
      fill(c, all, px([](float u, float v) { return sd::circle(u, v, 100, 30, 7); }), Solid{col.trim});
      break;
    case 6:  // stars on the hat
      for (auto [su, sv] : {std::pair{96.f, 30.f}, std::pair{122.f, 40.f}, std::pair{108.f, 10.f}}) {
        auto pts = starPoints(su, sv, 7, 3, 5);
        fill(c, all, px([pts](float u, float v) { return sd::polygon(u, v, pts); }), Solid{col.accent});
      }
      break;
    default: break;
  }
  // The face opening: a rim, then a transparent hole.
  stroke(c, all, px(face), 3 * k, Solid{darker(col.main, 0.35f)});
  // Has to come last, since paint applied after the cut would fill the opening again. It also
  // takes away the part of the rim that reaches inward.
  cut(c, all, px(face));
}

// Averages the source pixels that lie under each target pixel. Colours are weighted by their
// alpha, so transparent pixels do not tint the edges. width and height must not be 0.
Canvas downscale(const Canvas& src, int width, int height) {
  Canvas out(width, height);
  float fx = float(src.width()) / width, fy = float(src.height()) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The max makes sure that at least one source pixel is read when enlarging. From 2 to 4
      // pixels fx is 0.5, and x = 0 would otherwise span 0 to 0.
      int x0 = int(x * fx), x1 = std::max(x0 + 1, int((x + 1) * fx));
      int y0 = int(y * fy), y1 = std::max(y0 + 1, int((y + 1) * fy));
      RGBA sum{0, 0, 0, 0};
      int n = 0;
      for (int sy = y0; sy < y1 && sy < src.height(); ++sy)
        for (int sx = x0; sx < x1 && sx < src.width(); ++sx) {
          RGBA p = src.at(sx, sy);
          sum.r += p.r * p.a;
          sum.g += p.g * p.a;
          sum.b += p.b * p.a;
          sum.a += p.a;
          ++n;
        }
      // Nothing but transparency here: the target pixel is left as the new canvas made it, and the
      // division by sum.a below is avoided.
      if (n == 0 || sum.a <= 0) continue;
      // Dividing by the alpha sum restores the colour, and dividing that sum by n gives the
      // coverage. One opaque red pixel beside a transparent one yields full red at alpha 0.5, not
      // a darkened red.
      out.blend(x, y, RGBA{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1}, sum.a / n);
    }
  return out;
}

}  // namespace assetgen
