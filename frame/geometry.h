#pragma once
// Positions and angles shared by the play modes. Positions are map units
// (x right, y down); angles are degrees growing clockwise on the screen, 0
// toward +x, the same sense as a display object's rotation. A missing value
// is an empty optional; only the operations that say so accept one.
#include <optional>
#include <vector>

namespace frame {

using Num = std::optional<double>;

struct Point {
  double x = 0, y = 0;
};

// Distance; 0 when any value is missing.
double lengthOf(Num x1, Num y1, Num x2, Num y2);
// The point at distance len from the start toward the target (beyond it when
// len is longer); the start itself when the points coincide or a value is missing.
std::pair<Num, Num> extrudeToLen(Num x1, Num y1, Num x2, Num y2, double len);
// Bearing in (-180, 180]; 0 when any value is missing.
double getImageRotation(Num x1, Num y1, Num x2, Num y2);
// a - b brought once into [-180, 180]; nothing when a is missing.
Num smallestAngleDiff(Num a, double b);
// Bearing in [0, 360).
double angleBetweenPoints(double x1, double y1, double x2, double y2);
// Angle of a vector in [0, 360); the zero vector gives 0.
double angleOf(Point v);
// Both x values first, then both y values.
double distanceBetween(double x1, double x2, double y1, double y2);
// Points of a circle of radius 400 around centre, 2 degrees apart from
// fromDeg to toDeg inclusive; the size pair is not used (callers pass 400, 400).
std::vector<Point> makeCircle(Point size, Point centre, double fromDeg, double toDeg);
// Fixed-point rounding to n decimals (0 when missing), read back as a number.
double round(double value, std::optional<int> n = std::nullopt);

}  // namespace frame
