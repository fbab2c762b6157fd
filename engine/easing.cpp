/*
 * Maps progress to eased progress with stateless functions, and finds one by its text name.
 */
#include "engine/easing.h"

#include <cmath>

namespace eng::easing {

double linear(double t) { return t; }
double inSine(double t) { return 1 - std::cos(t * M_PI / 2); }
double outSine(double t) { return std::sin(t * M_PI / 2); }
double inOutSine(double t) { return -(std::cos(M_PI * t) - 1) / 2; }
double inQuad(double t) { return t * t; }
double outQuad(double t) { return 1 - (1 - t) * (1 - t); }
// The halves meet at t = 0.5, where both formulas give 0.5.
double inOutQuad(double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }
double inCubic(double t) { return t * t * t; }
double outCubic(double t) { return 1 - std::pow(1 - t, 3); }
double inOutCubic(double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }
// Without the first case the curve would end at 1 - 2^-10, about 0.999, short of its target.
double outExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }

Easing byName(const std::string& n) {
  if (n == "inSine") return inSine;
  if (n == "outSine") return outSine;
  if (n == "inOutSine") return inOutSine;
  if (n == "inQuad") return inQuad;
  if (n == "outQuad") return outQuad;
  if (n == "inOutQuad") return inOutQuad;
  if (n == "inCubic") return inCubic;
  if (n == "outCubic") return outCubic;
  if (n == "inOutCubic") return inOutCubic;
  if (n == "outExpo") return outExpo;
  // "linear" has no test above and lands here too, so the result can always be called.
  return linear;
}

}  // namespace eng::easing
