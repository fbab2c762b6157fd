#pragma once
// The console's actions that are not the ship's own switches: the repair
// kit and fuel cell, the docking request and its approach, the ship's
// destruction and respawn, and the death ray.
#include <string>

namespace galactic {

// Cells 3 (kit), 4 (fuel cell), 5 (death ray) and 22 (the docking request).
void consoleAction(int code);
void dockingRequest();
void dockPlayer();
// The ship explodes 300 ms after the fatal hit: an open chart and orders
// window close, then the explosion, and the ship is hidden.
void shipExplodes();
void theendding();
void relocatePlayer();
void deathRay();
void deathRayDead();

}  // namespace galactic
