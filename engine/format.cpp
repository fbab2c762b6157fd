/*
 * Turns a double into text with snprintf, after settling NaN, the infinities and zero by hand.
 */
#include "engine/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

std::string formatNumber(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (v == 0) return "0";  // also folds -0
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

}  // namespace eng
