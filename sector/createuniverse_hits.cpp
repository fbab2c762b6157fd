// Collision rules of suns, mines, starbases and enemies.
#include "sector/operations.h"

namespace sector {

void onstarCollision(const eng::physics::CollisionEvent&) {}
void onmineCollision(const eng::physics::CollisionEvent&) {}
void onStarbaseCollision(const eng::physics::CollisionEvent&) {}
void onenemyCollision(const eng::physics::CollisionEvent&) {}

}  // namespace sector
