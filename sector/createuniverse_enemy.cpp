// Enemy approach and fire, and the player's tap attacks.
#include "sector/operations.h"
#include "sector/state.h"

namespace sector {

bool onTapEnemy(const eng::TouchEvent&) { return false; }
void accelerateEnemy(int, double, double) {}
void accelerateBehemoth(int) {}

void removeEnemyContact(int place) {
  auto& c = sectorState().contacts;
  if (place >= 1 && size_t(place) <= c.size()) c.erase(c.begin() + (place - 1));
}

}  // namespace sector
