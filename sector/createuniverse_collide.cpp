// The ship's own collision rule.
#include "sector/operations.h"

namespace sector {

void onplayerCollision(const eng::physics::CollisionEvent&) {}

}  // namespace sector
