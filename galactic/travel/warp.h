#pragma once
// The warp drive (a hop within the sector or a warp to another sector), the
// one change of sector, and the jumpgate's rule and tap.
#include <optional>

#include "engine/input.h"
#include "engine/physics/world.h"

namespace galactic {

struct GalacticObject;

// The one change of sector: pause, stop listeners, clear, load, restart.
// Sector 40 loads 50 ms later; a number outside 1 to 40 is refused. A job
// under way fails first.
void warpToNewSector(int sector);
// A transport meeting a gate flies in and leaves the sector.
void onJumpgateCollision(GalacticObject& gate, const eng::physics::CollisionEvent& e);
// A tap on a jumpgate: the jump to the sector it leads to, when it is open.
bool onTapWormhole(GalacticObject& gate, const eng::TouchEvent& e);

// Glide time in ms of ship 1 upward; ships past the table glide as the last.
double warpTravelMs(int ship);
// A hop costs a quarter of the full charge; a sector warp 1000 per sector.
double warpCost(int current, std::optional<int> destination, double maxenergy);
// False when refused (destroyed, docked, short of energy, or a warp already
// under way); true when the warp has started.
bool engageWarp(double cx, double cy, std::optional<int> destination = std::nullopt);
bool warpUnderWay();

}  // namespace galactic
