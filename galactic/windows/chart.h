#pragma once
// The sector chart: the sector shrunk onto a picture, its objects pressable
// as warp targets, and the warp button for a hop within the sector.
#include <string>

#include "engine/geometry.h"

namespace galactic {

void showWindowChart();
// The press on an object icon "b" + slot: the navigation and warp target.
void mapObjectPressed(const std::string& widget);
void closeWindowChart();
// Where the next hop aims; kept so that the arrival lands inside the map.
eng::Vec2 chartWarpTarget();

}  // namespace galactic
