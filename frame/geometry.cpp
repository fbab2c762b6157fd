/*
 * Plane geometry on points and angles in degrees. Functions taking Num accept missing values and
 * fall back to a fixed result; the others need every number.
 */
#include "frame/geometry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace frame {

namespace {
const double PI = 4 * std::atan(1.0);
// Tests that the values are present, not that they are nonzero: a coordinate of 0 passes.
bool all(Num a, Num b, Num c, Num d) { return a && b && c && d; }
}  // namespace

double lengthOf(Num x1, Num y1, Num x2, Num y2) {
  if (!all(x1, y1, x2, y2)) return 0;
  double dx = *x2 - *x1, dy = *y2 - *y1;
  return std::sqrt(dx * dx + dy * dy);
}

std::pair<Num, Num> extrudeToLen(Num x1, Num y1, Num x2, Num y2, double len) {
  double d = lengthOf(x1, y1, x2, y2);
  // Covers missing values too, as lengthOf gives 0 for them.
  if (d == 0) return {x1, y1};
  double r = len / d;
  return {*x1 + (*x2 - *x1) * r, *y1 + (*y2 - *y1) * r};
}

double getImageRotation(Num x1, Num y1, Num x2, Num y2) {
  if (!all(x1, y1, x2, y2)) return 0;
  return std::atan2(*y2 - *y1, *x2 - *x1) * 180 / PI;
}

Num smallestAngleDiff(Num a, double b) {
  if (!a) return std::nullopt;
  // One correction is enough for bearings less than 540 apart: 350 - 10 = 340 becomes -20.
  double d = *a - b;
  if (d > 180) return d - 360;
  if (d < -180) return d + 360;
  return d;
}

double angleBetweenPoints(double x1, double y1, double x2, double y2) { return angleOf({x2 - x1, y2 - y1}); }

double angleOf(Point v) {
  if (v.x == 0 && v.y == 0) return 0;
  double a = std::atan2(v.y, v.x) * (180 / PI);
  return a < 0 ? a + 360 : a;
}

double distanceBetween(double x1, double x2, double y1, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

std::vector<Point> makeCircle(Point, Point c, double fromDeg, double toDeg) {
  std::vector<Point> pts;
  // The small tolerance keeps the end point despite rounding. Here 0 degrees points toward +y,
  // unlike angleOf, since x takes the sine.
  for (double a = fromDeg; a <= toDeg + 1e-9; a += 2) {
    double r = a * PI / 180;
    pts.push_back({c.x + 400 * std::sin(r), c.y + 400 * std::cos(r)});
  }
  return pts;
}

double round(double value, std::optional<int> n) {
  char buf[64];
  // A negative n counts as 0 decimals.
  std::snprintf(buf, sizeof buf, "%.*f", n ? std::max(0, *n) : 0, value);
  return std::strtod(buf, nullptr);
}

}  // namespace frame
