/*
 * Holds the easing curves as plain functions of t, plus a lookup by name. Most in-out forms run
 * the in curve at double speed to 0.5, then the out curve. The back and elastic curves leave the
 * range 0 to 1 on the way, so callers must accept such values. The polynomial ones do not limit t;
 * the caller keeps it between 0 and 1.
 */
#include "engine/core/easing.hpp"

#include <cmath>
#include <map>
#include <string>

namespace engine::easing {

namespace {
constexpr double kBack = 1.70158;
}

double linear(double t) { return t; }
double inQuad(double t) { return t * t; }
double outQuad(double t) { return t * (2 - t); }
// The second half mirrors the first: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
double inOutQuad(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
double inCubic(double t) { return t * t * t; }
double outCubic(double t) {
  double u = t - 1;
  return u * u * u + 1;
}
double inOutCubic(double t) { return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }
// The power never reaches 0: at t = 0 it would give 2^-10, about 0.001, so the ends are written
// out.
double inExpo(double t) { return t <= 0 ? 0 : (t >= 1 ? 1 : std::pow(2, 10 * (t - 1))); }
double outExpo(double t) { return t >= 1 ? 1 : (t <= 0 ? 0 : 1 - std::pow(2, -10 * t)); }
double inOutExpo(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5 ? 0.5 * std::pow(2, 20 * t - 10) : 1 - 0.5 * std::pow(2, -20 * t + 10);
}
// In doubles cos(M_PI / 2) is about 6e-17, not 0, so the end is returned as an exact 1.
double inSine(double t) { return t >= 1 ? 1 : 1 - std::cos(t * M_PI / 2); }
double outSine(double t) { return t >= 1 ? 1 : std::sin(t * M_PI / 2); }
double inOutSine(double t) { return t >= 1 ? 1 : -0.5 * (std::cos(M_PI * t) - 1); }
double inBack(double t) { return t <= 0 ? 0 : (t >= 1 ? 1 : t * t * ((kBack + 1) * t - kBack)); }
double outBack(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  double u = t - 1;
  return u * u * ((kBack + 1) * u + kBack) + 1;
}
double inOutBack(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  double s = kBack * 1.525;
  // u runs from 0 to 2, and the second half shifts it to -1 to 0. Both halves meet at 0.5, and t =
  // 0.25 gives about -0.1.
  double u = t * 2;
  if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
  u -= 2;
  return 0.5 * (u * u * ((s + 1) * u + s) + 2);
}
double outElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  double p = 0.3;
  // A sine of period p shrinking around 1. The shift by p / 4 makes it start at -1, so the curve
  // starts at 0; t = 0.15 gives about 1.35. At t = 1 the formula would still give about 1.0005,
  // hence the early return.
  return std::pow(2, -10 * t) * std::sin((t - p / 4) * (2 * M_PI) / p) + 1;
}
double inElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return 1 - outElastic(1 - t);
}
double inOutElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5 ? 0.5 * inElastic(2 * t) : 0.5 + 0.5 * outElastic(2 * t - 1);
}
// Four arcs of one parabola, each shifted to its own lowest point: 0, 0.75, 0.9375, 0.984375.
// Since 7.5625 is 2.75 squared, neighbouring arcs meet at 1. For t = 0.5 the second arc gives
// 0.765625.
double outBounce(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}
double inBounce(double t) { return t <= 0 ? 0 : 1 - outBounce(1 - t); }
double inOutBounce(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5 ? 0.5 * inBounce(2 * t) : 0.5 * outBounce(2 * t - 1) + 0.5;
}

Easing byName(std::string_view name) {
  // Built once, on the first call. std::less<> lets find() take the string_view without making a
  // string. Names are case-sensitive, so "OutQuad" gives linear.
  static const std::map<std::string, double (*)(double), std::less<>> table = {{"linear", linear},
                                                                               {"inQuad", inQuad},
                                                                               {"outQuad", outQuad},
                                                                               {"inOutQuad", inOutQuad},
                                                                               {"inCubic", inCubic},
                                                                               {"outCubic", outCubic},
                                                                               {"inOutCubic", inOutCubic},
                                                                               {"inExpo", inExpo},
                                                                               {"outExpo", outExpo},
                                                                               {"inOutExpo", inOutExpo},
                                                                               {"inSine", inSine},
                                                                               {"outSine", outSine},
                                                                               {"inOutSine", inOutSine},
                                                                               {"inBack", inBack},
                                                                               {"outBack", outBack},
                                                                               {"inOutBack", inOutBack},
                                                                               {"inElastic", inElastic},
                                                                               {"outElastic", outElastic},
                                                                               {"inOutElastic", inOutElastic},
                                                                               {"inBounce", inBounce},
                                                                               {"outBounce", outBounce},
                                                                               {"inOutBounce", inOutBounce}};
  auto it = table.find(name);
  return it == table.end() ? Easing(linear) : Easing(it->second);
}

}  // namespace engine::easing
