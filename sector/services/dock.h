#pragma once
// Docking at a starbase, the touch rules of stars, mines and planets, and the
// approach to a planet's orbit. The dock and orbit steps run in the frame loop.
#include <array>

#include "engine/input.h"

namespace sector {

bool onTapStar(const eng::TouchEvent& e);
bool onTapMine(const eng::TouchEvent& e);
bool onTapPlanet(const eng::TouchEvent& e);
// What docking gives: the ship's full torpedo load, the repair question's
// price in epochs (0: nothing to repair, no question) and the crystals the
// cargo carried sells for. Nothing when the ship is docked already or a star
// has the ship in its grip.
struct DockOutcome {
  bool docks = false;
  int torpedoes = 0;
  double repairEpochs = 0;
  int cargoCrystals = 0;
};
// cargoDraw: the random 1 to 4 a cargo load is multiplied by.
DockOutcome dockOutcome(bool docked, bool starcollision, int fullLoad, const std::array<double, 10>& damage,
                        int usedcargospace, int cargoDraw);
void letsDock();
// Map position of the planet to orbit.
void letsOrbit(double x, double y);

}  // namespace sector
