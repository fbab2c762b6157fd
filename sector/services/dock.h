#pragma once
// Docking at a starbase, the touch rules of stars, mines and planets, and the
// approach to a planet's orbit. The dock and orbit steps run in the frame loop.
#include "engine/input.h"

namespace sector {

bool onTapStar(const eng::TouchEvent& e);
bool onTapMine(const eng::TouchEvent& e);
bool onTapPlanet(const eng::TouchEvent& e);
void letsDock();
// Map position of the planet to orbit.
void letsOrbit(double x, double y);

}  // namespace sector
