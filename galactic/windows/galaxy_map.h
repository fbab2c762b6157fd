#pragma once
// The galactic map: the sectors by name, which are reachable from the freed
// ones, and the warp to a chosen sector at 1000 energy per sector number.
#include <optional>
#include <string>

#include "engine/geometry.h"

namespace galactic {

void showGalacticMap();
void sectorLabelPressed(int sector);
void closeWindowMap();
// The chosen destination; 0 none.
int chosenSector();
// Where the routes meet a sector label, in the map's frame; none when the
// label is absent.
std::optional<eng::Vec2> routeJoint(const std::string& label);

}  // namespace galactic
