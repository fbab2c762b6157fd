#pragma once
#include "engine/input.h"
namespace galactic {
// Radar range in map units for a weapon range.
double radarRange(double playerRange);
bool updateRadar();
// The touch on the radar: the mission map while a mission runs, else the chart.
bool chartButtonTouched(const eng::TouchEvent& e);
}  // namespace galactic
