#pragma once
#include <functional>
#include <string_view>

namespace engine {

// Maps progress t in [0, 1] to eased progress; every easing gives exactly 0 at
// t = 0 and exactly 1 at t = 1.
using Easing = std::function<double(double)>;

namespace easing {
double linear(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double inCubic(double t);
double outCubic(double t);
double inOutCubic(double t);
double inExpo(double t);
double outExpo(double t);
double inOutExpo(double t);
double inSine(double t);
double outSine(double t);
double inOutSine(double t);
double inBack(double t);
double outBack(double t);
double inOutBack(double t);
double inElastic(double t);
double outElastic(double t);
double inOutElastic(double t);
double inBounce(double t);
double outBounce(double t);
double inOutBounce(double t);
// By name ("outQuad", "inOutExpo"...); unknown names give linear.
Easing byName(std::string_view name);
}  // namespace easing

}  // namespace engine
