#pragma once
// The sector-fleet shipyard, scene "shipyard": browses every ship of the
// fleet, buys ships for credits, renames any of them, and on BACK makes the
// owned ship in view the current one. Removed on every way out, so its load
// step (the constructor) reloads the fleet on each entry.
#include "frame/file.h"

namespace meta {

// The browse position one step left (-1) or right (+1) of `at`, wrapping
// over `rows` rows.
int browseShip(int at, int dir, int rows);

void registerShipyardScene();

}  // namespace meta
