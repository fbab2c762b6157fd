/*
 * Defines small value types for 2D placement: an Affine maps points, maps combine with *, and
 * boundsOf carries a rectangle through one to an upright box.
 */
#pragma once
// Plain 2D math for the display layer: points, rectangles and affine maps.
#include <algorithm>
#include <cmath>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
};

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
  // All four edges count as inside, so a point on a shared edge lies in both rectangles.
  bool contains(float px, float py) const { return px >= x && py >= y && px <= x + w && py <= y + h; }
  float right() const { return x + w; }
  float bottom() const { return y + h; }
};

// Column-vector affine map: p' = (a c; b d) p + (tx, ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotateDeg(float deg) {
    float r = deg * float(M_PI) / 180.f, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // this applied after o
  Affine operator*(const Affine& o) const {
    // Order matters: translate(10, 0) * scale(2, 2) takes (1, 1) to (12, 2), the reverse order to
    // (22, 2).
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Affine inverse() const {
    float det = a * d - b * c;
    // A map that flattens the plane, such as scale(0, 1), has no inverse; the identity is returned
    // instead.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

inline RectF boundsOf(const Affine& m, const RectF& r) {
  // Rotation can make any corner the extreme one, so all four are mapped; a unit square turned 45
  // degrees gets a box about 1.41 wide.
  Vec2 p[4] = {m.apply(r.x, r.y), m.apply(r.right(), r.y), m.apply(r.x, r.bottom()), m.apply(r.right(), r.bottom())};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;  // 0..1 each
};

}  // namespace eng
