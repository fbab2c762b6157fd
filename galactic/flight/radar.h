#pragma once
// The radar: its blips of the sector's objects within range, redrawn at half
// rate by the frame loop and when a sector starts, and its touch, which opens
// the chart or, in a mission, the mission map.
#include "engine/input.h"

namespace galactic {

// Radar range in map units for a weapon range.
double radarRange(double playerRange);
// Redraws the blips; false when the radar or the ship is not there to draw from.
bool updateRadar();
// The touch on the radar: the mission map while a mission runs, else the chart.
bool chartButtonTouched(const eng::TouchEvent& e);
}  // namespace galactic
