#pragma once
// Easing curves: progress t in [0, 1] to eased progress.
#include <functional>
#include <string>

namespace eng {

using Easing = std::function<double(double)>;

namespace easing {
double linear(double t);
double inSine(double t);
double outSine(double t);
double inOutSine(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double inCubic(double t);
double outCubic(double t);
double inOutCubic(double t);
double outExpo(double t);
// By name ("linear", "inSine", "inOutSine", "inOutCubic", "inOutQuad", ...); linear when unknown.
Easing byName(const std::string& name);
}  // namespace easing

}  // namespace eng
