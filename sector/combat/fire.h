#pragma once
// The fire button's shot: lances strike at once along a ray of the weapon's
// range; torpedoes fly to the end of the range and the hit rules resolve
// them when they touch something. Positions in map units.
#include <string>

#include "engine/display.h"

namespace sector {

struct RayResult {
  double x = 0, y = 0;  // the hit point; x 0 means no hit
  eng::DisplayPtr object;
};
// The farthest fixture the segment crosses of the kinds a lance strikes.
RayResult shoot_ray(double x1, double y1, double x2, double y2);
void shootNow();
double lanceShotDamage(int ship, int morelances);

}  // namespace sector
