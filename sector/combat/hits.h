#pragma once
// Hits on suns, mines, starbases and enemies. A destroyed object keeps its
// slot with no position, body or further events; a destroyed enemy goes
// through killEnemy (combat/kills.h).
#include "engine/display.h"
#include "engine/physics/world.h"

namespace sector {

struct SectorObject;

void onstarCollision(const eng::physics::CollisionEvent& e);
void onmineCollision(const eng::physics::CollisionEvent& e);
void onStarbaseCollision(const eng::physics::CollisionEvent& e);
void onenemyCollision(const eng::physics::CollisionEvent& e);
void healthBarStep(SectorObject& e);
bool stillCloaked(const SectorObject& e);
double torpedoHitValue(int rank, int ship, int controlMode);
// Marks a torpedo spent and takes it off the map; false when it was spent already.
bool spendTorpedo(const eng::DisplayPtr& torpedo);

}  // namespace sector
