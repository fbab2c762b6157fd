/*
 * Picks a canvas size from the screen's shape, then fits it to the screen at one scale with equal
 * margins on opposite sides.
 */
#include "engine/content_area.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

ContentArea computeContentArea(int pw, int ph) {
  int longPx = std::max(pw, ph), shortPx = std::max(1, std::min(pw, ph));
  int w, h;
  // Compare the ratio exactly in integers: 3:2 screens must hit the middle rule.
  int64_t lhs = int64_t(longPx) * 2, rhs = int64_t(shortPx) * 3;
  double r = double(longPx) / shortPx;
  if (lhs > rhs) {
    h = 640;
    // The small subtraction keeps rounding noise from lifting a whole result by one. 1920 by 1080
    // gives 1137.8, so 1138.
    w = int(std::ceil(640.0 * r - 1e-9));
  } else if (lhs < rhs) {
    w = 1024;
    h = int(std::ceil(1024.0 / r - 1e-9));
  } else {
    w = 960;
    h = 683;
  }
  return fitContentArea(w, h, pw, ph);
}

ContentArea fitContentArea(int w, int h, int pw, int ph) {
  ContentArea a;
  a.width = w;
  a.height = h;
  a.pixelWidth = pw;
  a.pixelHeight = ph;
  // The smaller ratio keeps both sides on screen.
  a.scale = std::min(float(pw) / w, float(ph) / h);
  a.offsetX = (pw - w * a.scale) / 2;
  a.offsetY = (ph - h * a.scale) / 2;
  return a;
}

}  // namespace eng
