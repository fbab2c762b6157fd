// Hull models: a ship is a stack of bevelled parts in unit space (x forward from -0.5 to 0.5),
// lit from the upper left, with panel lines, grime, emissive trim, engines and lights.
#pragma once
#include <vector>

#include "canvas.h"

namespace assetgen {

using UnitSdf = std::function<float(V2)>;

struct Part {
  UnitSdf sdf;
  RGBA col;
  float bevel = 0.04f;   // in unit lengths
  float panel = 18.f;    // panel lines per unit; 0 = smooth
  bool glass = false;    // canopy: dark, glossy
  float emissive = 0.f;  // self-lit parts (crystals, cores)
  bool spine = false;    // carries the fleet's accent stripe
};

struct Light {
  V2 at;
  RGBA col;
  float radius;  // unit lengths
  int phase;     // blink phase 0..3; -1 = steady
};

struct HullModel {
  std::vector<Part> parts;
  std::vector<V2> engines;
  float engineR = 0.05f;
  RGBA engineCol = hex(0x66ccff);
  std::vector<Light> lights;
  RGBA trim = hex(0x3080ff);  // accent stripe colour
  float stripe = 0.f;          // half width of the stripe along the spine, 0 = none
  float grime = 0.15f;
};

// Unit-space shape helpers.
UnitSdf uPoly(Poly p);
UnitSdf uMirrored(Poly half);  // half outline above the axis, nose first
UnitSdf uSmooth(const std::vector<V2>& ctrlHalf, int samples = 10);
UnitSdf uEllipse(V2 c, V2 r);
UnitSdf uBox(V2 c, V2 half, float round);
UnitSdf uUnion(UnitSdf a, UnitSdf b);
UnitSdf uCut(UnitSdf a, UnitSdf b);
UnitSdf uPair(UnitSdf a);  // a and its mirror across the spine

void renderHull(Image& img, const HullModel& m, V2 c, float size, float rotDeg, int frame, bool damaged,
                uint64_t seed, float alpha = 1.f);

}  // namespace assetgen
