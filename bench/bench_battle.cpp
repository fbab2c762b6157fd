#include "bench_battle.h"

#include "engine/runtime.h"
#include "sector/combat/enemies.h"
#include "sector/combat/explosions.h"
#include "sector/combat/fire.h"
#include "sector/effects/particles.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace bench {

using namespace sector;

// The ship cannot die during a measured run: its energy is held high, and
// everything else runs as in play.
void startBenchBattle() {
  auto& s = sectorState();
  s.energy = s.maxenergy = 1e9;
  s.shields = s.maxshields;
  // Every enemy of the sector closes in and opens fire, as when their
  // sensor rings touch the ship.
  for (size_t i = 1; i <= s.enemy.size(); ++i) sensorRingContact(int(i));
  startBurning();
}

void keepBenchBattleGoing(int frame) {
  auto& s = sectorState();
  s.energy = 1e9;
  // A volley of the player's own every half second, alternating weapons,
  // and now and then a large explosion somewhere in view.
  if (frame % 15 == 0) {
    s.weapons = s.weapons == 1 ? 2 : 1;
    if (s.torpedoes < 5) s.torpedoes = 50;
    shootNow();
  }
  if (frame % 20 == 0 && s.player)
    if (auto p = s.player->position()) explosion(p->x + (frame % 7) * 60 - 180, p->y + (frame % 5) * 60 - 120);
}

}  // namespace bench
