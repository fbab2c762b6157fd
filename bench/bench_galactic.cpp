#include "bench_galactic.h"

#include <cmath>

#include "engine/physics/world.h"
#include "engine/runtime.h"
#include "galactic/combat/contacts.h"
#include "galactic/content/content_loader.h"
#include "galactic/content/content_rules.h"
#include "galactic/combat/fire.h"
#include "galactic/combat/collisions.h"
#include "galactic/session.h"
#include "galactic/world/spawners.h"

namespace bench {

using namespace galactic;

int busiestGalacticSector() {
  auto load = loadGalaxyContent();
  if (!load.ok()) return 1;
  const auto& c = *load.content;
  int best = 1;
  long most = -1;
  for (int sector = 1; sector <= 39; ++sector) {
    long n = long(c.sectorObjects(sector).size());
    if (auto* row = c.sectorName(sector))
      for (int k : row->enemyCounts) n += k;
    for (auto* f : c.asteroidFields(sector)) n += fieldAsteroids(*f);
    if (n > most) most = n, best = sector;
  }
  return best;
}

namespace {

void holdTheShip() {
  auto& s = session();
  s.ship.energy = s.ship.maxenergy = 1e9;
  s.ship.shields = s.ship.maxshields = 1e9;
  s.ship.shiphull = s.ship.maxhull = 1e9;
  s.ship.maxTorpedoes = 1e6;
}

// What the ship's sensor ring touching an object delivers.
void touchRing(const GalacticObject& o) {
  eng::physics::CollisionEvent e;
  e.phase = "began";
  e.self = session().ship.player;
  e.other = o.sprite;
  e.selfElement = 1;
  e.otherElement = 2;
  onPlayerCollision(e);
}

}  // namespace

void startGalacticBattle() {
  auto& s = session();
  holdTheShip();
  auto me = *s.ship.player->position();
  // The sector's ships gather round the ship, as pursuit brings them in.
  int k = 0, enemyShips = 0;
  for (auto& o : s.sector.enemy)
    if (o && o->alive() && o->type == Kind::enemy) {
      double a = k++ * 0.7, r = 350 + (k % 9) * 110;
      o->sprite->x = float(me.x + std::cos(a) * r);
      o->sprite->y = float(me.y + std::sin(a) * r);
      ++enemyShips;
    }
  GalacticObject* anEnemy = nullptr;
  for (auto& o : s.sector.enemy)
    if (o && o->alive() && o->type == Kind::enemy) anEnemy = o.get();
  for (auto& o : s.sector.enemy) {
    if (!o || !o->alive()) continue;
    if (o->type == Kind::enemy || (o->type == Kind::turret && o->friendly == 3)) {
      o->accelerate = false;
      touchRing(*o);
    } else if (o->type == Kind::turret && anEnemy) {
      // A friendly turret's ring touching an enemy ship.
      eng::physics::CollisionEvent e;
      e.phase = "began";
      e.self = anEnemy->sprite;
      e.other = o->sprite;
      e.selfElement = 1;
      e.otherElement = 2;
      onenemyCollision(*anEnemy, e);
    }
  }
  // Transports between the planets and bases, as a freed sector has them,
  // and pirates out of their bases.
  createTraffic(6);
  createPirateTraffic(4);
  for (size_t i = 1; i <= s.sector.starbases.size() && s.sector.traffic.size() < 12; ++i) spawnCivvy(int(i));
  (void)enemyShips;
}

void keepGalacticBattleGoing(int frame) {
  auto& s = session();
  holdTheShip();
  if (s.play.pausemap || !s.ship.player || !s.ship.player->position()) return;
  // The beam twice a second at the focus, a missile every second.
  if (frame % 15 == 0) {
    setNewEnemyFocus();
    GalacticObject* f = at(s.sector.enemy, s.sector.enemywithfocus);
    if (f && f->alive()) shootPrimary(float(f->pos()->x), float(f->pos()->y));
    else shootPrimary();
  }
  if (frame % 30 == 7) shootMissile();
}

}  // namespace bench
