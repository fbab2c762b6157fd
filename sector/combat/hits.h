#pragma once
// Hits on suns, mines, starbases and enemies. A destroyed object keeps its
// slot with no position, body or further events; a destroyed enemy goes
// through killEnemy (combat/kills.h).
#include "engine/display.h"
#include "engine/physics/world.h"
#include "sector/combat/kills.h"

namespace sector {

struct SectorObject;

void onstarCollision(const eng::physics::CollisionEvent& e);
void onmineCollision(const eng::physics::CollisionEvent& e);
void onStarbaseCollision(const eng::physics::CollisionEvent& e);
void onenemyCollision(const eng::physics::CollisionEvent& e);
void healthBarStep(SectorObject& e);
bool stillCloaked(const SectorObject& e);
double torpedoHitValue(int rank, int ship, int controlMode);
// What a blow does to an enemy: its strength after, whether a cloaked wraith
// shows itself, and whether the blow destroyed it (and how, for its tally).
struct EnemyHit {
  double strength = 0;
  bool decloaks = false;
  bool destroyed = false;
  KillKind way = KillKind::Torpedo;
};
// A torpedo worth torpedoValue, a mine or a sun gone nova (by) striking an
// enemy of kind k with the given strength.
EnemyHit enemyHit(Kind k, double strength, double originalstrength, bool cloaked, Kind by, double torpedoValue);

// Marks a torpedo spent and takes it off the map; false when it was spent already.
bool spendTorpedo(const eng::DisplayPtr& torpedo);

}  // namespace sector
