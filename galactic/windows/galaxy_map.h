#pragma once
// The galactic map: the sectors by name, which are reachable from the freed
// ones, and the warp to a chosen sector at 1000 energy per sector number.
#include <string>

namespace galactic {

void showGalacticMap();
void sectorLabelPressed(int sector);
void closeWindowMap();
// The chosen destination; 0 none.
int chosenSector();

}  // namespace galactic
