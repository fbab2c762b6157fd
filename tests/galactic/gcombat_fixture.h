#pragma once
// Galactic play with a small world beside the sector's own: a hostile planet
// with one platform, one turret and one defender, far from the ship so no
// ring touches it unless a test moves it there.
#include "galactic/combat/contacts.h"
#include "galactic/combat/engagement.h"
#include "galactic/world/factory.h"
#include "galactic/combat/collisions.h"
#include "galactic/pickups/lesser.h"
#include "galactic/travel/warp.h"
#include "galactic/world/spawners.h"
#include "gplay_fixture.h"

namespace gplaytest {

class CombatFixture : public GplayFixture {
protected:
  using Obj = galactic::GalacticObject;

  void SetUp() override {
    GplayFixture::SetUp();
    play();
  }

  eng::Vec2 ship() { return *gs().ship.player->position(); }
  eng::Vec2 away(float dx, float dy = 0) {
    auto p = ship();
    return {p.x + dx, p.y + dy};
  }

  // A world object of a kind, spawned into a list as a sector load places it.
  Obj& addOf(const std::string& type, eng::Vec2 at, galactic::ListId list) {
    galactic::SpawnRecord r;
    r.type = galactic::namedKindOf(type);
    r.itemx = at.x;
    r.itemy = at.y;
    r.objTable = list;
    galactic::spawn(r);
    return *gs().list(list).back();
  }

  Obj& addShip(eng::Vec2 at, double strength = 300, int planetID = 0) {
    galactic::EnemyRecord r;
    r.itemx = at.x;
    r.itemy = at.y;
    r.strength = strength;
    r.xp = 10;
    r.reward = 100;
    r.planetID = planetID;
    return galactic::spawnEnemy(r);
  }

  struct Planet {
    int slot = 0, turret = 0, platform = 0, defender = 0;
  };
  // A hostile planet with one turret on one platform and one defender.
  Planet addPlanet(eng::Vec2 at, int attitude = 3, const std::string& type = "planet", int id = 777) {
    auto& s = gs();
    galactic::SpawnRecord r;
    r.type = galactic::namedKindOf(type);
    r.itemx = at.x;
    r.itemy = at.y;
    r.friendly = attitude;
    r.defenders = 1;
    r.platforms = 1;
    r.index = id;
    galactic::spawn(r);
    Planet p;
    p.slot = int(s.sector.starbases.size());
    s.sector.starbases.back()->friendly = attitude;
    if (attitude == 3 && type != "pirate") ++s.sector.hostilePlanets;
    galactic::spawnPlatforms(at.x, at.y, p.slot, attitude, 1);
    p.platform = int(s.sector.enemy.size()) - 1;
    p.turret = int(s.sector.enemy.size());
    p.defender = addShip({at.x + 600, at.y}, 300, p.slot).index;
    return p;
  }

  Obj& enemy(int slot) { return *galactic::at(gs().sector.enemy, slot); }
  Obj& base(int slot) { return *galactic::at(gs().sector.starbases, slot); }

  eng::physics::CollisionEvent event(const eng::DisplayPtr& self, const eng::DisplayPtr& other, int selfEl = 1,
                                     int otherEl = 1, const std::string& phase = "began") {
    eng::physics::CollisionEvent e;
    e.phase = phase;
    e.self = self;
    e.other = other;
    e.selfElement = selfEl;
    e.otherElement = otherEl;
    return e;
  }
  eng::DisplayPtr shot(const std::string& kind, eng::Vec2 at) {
    return galactic::launchProjectile(galactic::kindOf(kind), at, 0, 0, 0, 36, 16).obj;
  }
  // One shot of that kind lands on an enemy ship or turret.
  void hit(Obj& target, const std::string& kind) {
    auto e = event(target.sprite, shot(kind, *target.pos()));
    if (target.type == galactic::Kind::turret) galactic::onTurretCollision(target, e);
    else if (target.objTable == galactic::ListId::starbases) galactic::onStarbaseCollision(target, e);
    else galactic::onenemyCollision(target, e);
  }
  double setting(const std::string& key) { return frame::checkedNumber(settings(), key, 0, -1e15, 1e15); }
};

}  // namespace gplaytest
