#pragma once
// The warp drive (a hop within the sector or a warp to another sector) and
// the jumpgate tap. Every change of sector goes through warpToNewSector
// (declared with the lifecycle).
#include <optional>

#include "engine/input.h"

namespace galactic {

struct GalacticObject;

// Glide time in ms of ship 1 upward; ships past the table glide as the last.
double warpTravelMs(int ship);
// A hop costs a quarter of the full charge; a sector warp 1000 per sector.
double warpCost(int current, std::optional<int> destination, double maxenergy);
// False when refused (destroyed, docked, short of energy, or a warp already
// under way); true when the warp has started.
bool engageWarp(double cx, double cy, std::optional<int> destination = std::nullopt);
bool warpUnderWay();

}  // namespace galactic
