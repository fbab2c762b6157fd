// A planet's defence counted by one rule on every road: a planet restored
// with part of its ring gone surrenders to its last turret or its last
// defender, and a sector is freed exactly when its ships and hostile places
// (its pirate lair not among them) are gone.
#include <cmath>

#include "engine/tilemap/tilemap.h"
#include "frame/player_records.h"
#include "galactic/combat/fire.h"
#include "galactic/combat/kills.h"
#include "galactic/world/lifecycle.h"
#include "galactic/world/upkeep.h"
#include "galactic/windows/panels.h"
#include "gcombat_fixture.h"

using gplaytest::CombatFixture;
using galactic::Kind;

TEST(UnitGalacticDefence, OneCountForALostTurretAndALostDefender) {
  using galactic::DefenceLoss;
  struct Case {
    const char* what;
    DefenceLoss lost;
    int defenders, platforms, liveTurrets;
    galactic::DefenceCount after;
  };
  const Case cases[] = {
      {"a turret of several", DefenceLoss::turret, 0, 3, 2, {0, 2, false}},
      {"the last turret of a restored ring that counted more", DefenceLoss::turret, 0, 4, 0, {0, 0, true}},
      {"the last turret with a defender flying", DefenceLoss::turret, 1, 1, 0, {1, 0, false}},
      {"a defender with turrets standing", DefenceLoss::defender, 1, 2, 2, {0, 2, false}},
      {"the last defender of a ring already gone", DefenceLoss::defender, 1, 3, 0, {0, 0, true}},
      {"a defender beyond the count while platforms stand", DefenceLoss::defender, 0, 1, 1, {-1, 1, false}},
      {"a defender of a defence already gone", DefenceLoss::defender, 0, 0, 0, {0, 0, true}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(galactic::countDefence(c.lost, c.defenders, c.platforms, c.liveTurrets), c.after) << c.what;
}

class ScenarioGalacticDefence : public CombatFixture {
protected:
  void SetUp() override {
    CombatFixture::SetUp();
    galactic::closeCharacterWindow();
    auto& s = gs();
    s.ship.maxhull = s.ship.shiphull = 1e8;
    s.ship.maxshields = s.ship.shields = 1e8;
    s.ship.autoAim = false;
    settings()["countermeasures"] = 0;
  }
  void warp(int sector) {
    galactic::warpToNewSector(sector);
    h->advance(100);
    galactic::closeCharacterWindow();
  }
  frame::SettingsKeys keys() { return frame::SettingsKeys(settings()); }

  // A hostile planet of the galaxy's rows with at least three platforms.
  struct Row {
    int sector = 0, id = 0;
  };
  Row ringedHostilePlanet() {
    for (int sector = 1; sector <= 39; ++sector)
      for (auto* r : gs().content->sectorObjects(sector))
        if (r->kind == galactic::ObjectKind::planet && r->attitude == 3 && r->platforms >= 3) return {sector, r->id};
    ADD_FAILURE() << "no hostile planet with a ring of three";
    return {};
  }
  Obj* placeOf(int id) {
    for (auto& o : gs().sector.starbases)
      if (o && o->id == id) return o.get();
    return nullptr;
  }
  std::vector<Obj*> liveTurretsOf(const Obj& home) {
    std::vector<Obj*> out;
    for (auto& o : gs().sector.enemy)
      if (o && o->type == Kind::turret && o->planetID == home.index && !o->isdead && o->alive()) out.push_back(o.get());
    return out;
  }
  // The ship comes in beside the target, off the line from the planet, and fires at it.
  void destroy(Obj& target, const Obj& home, int weapon) {
    auto& s = gs();
    auto t = *target.pos(), c = *home.pos();
    float d = float(std::hypot(t.x - c.x, t.y - c.y));
    eng::Vec2 u{(t.x - c.x) / d, (t.y - c.y) / d};
    s.sector.tileMap->glideTo(s.ship.player, t.x + u.x * 250 - u.y * 60, t.y + u.y * 250 + u.x * 60, 1);
    s.ship.playerVelX = s.ship.playerVelY = 0;
    h->step(2);
    s.ship.weapons = weapon;
    s.ship.energy = s.ship.maxenergy;
    settings()["missiles"] = 20;
    double shot = s.ship.shotStrength;
    s.ship.shotStrength = 1e7;
    galactic::shootPrimary(target.sprite->x, target.sprite->y);
    h->runUntil([&] { return target.isdead; }, 3000, "the shot to strike");
    s.ship.shotStrength = shot;
  }
};

TEST_F(ScenarioGalacticDefence, APlanetRestoredWithPartOfItsRingGoneSurrendersOnEveryRoad) {
  enum class Road { torpedo, lance, defendersLast };
  for (Road road : {Road::torpedo, Road::lance, Road::defendersLast}) {
    const char* name = road == Road::torpedo ? "torpedo" : road == Road::lance ? "lance" : "defenders last";
    SCOPED_TRACE(name);
    SetUp();  // a fresh run each time
    auto row = ringedHostilePlanet();
    ASSERT_GT(row.sector, 0);
    warp(row.sector);
    Obj* home = placeOf(row.id);
    ASSERT_TRUE(home);
    ASSERT_EQ(home->friendly, 3);
    home->defenders = 5;  // no surrender before the reload
    // Part of the ring goes (all of it, when the defenders are to be last); then the sector is left and restored.
    auto ring = liveTurretsOf(*home);
    size_t before = road == Road::defendersLast ? ring.size() : 1;
    for (size_t i = 0; i < before; ++i) destroy(*ring[i], *home, 2);
    ASSERT_EQ(home->friendly, 3);
    ASSERT_TRUE(galactic::saveGameData());
    warp(row.sector);
    home = placeOf(row.id);
    ASSERT_TRUE(home);
    ring = liveTurretsOf(*home);
    ASSERT_EQ(ring.size(), road == Road::defendersLast ? 0u : home->platforms - 1u)
        << "the restored planet counts its row's platforms, not those still standing";
    int hostile = gs().sector.hostilePlanets;
    double credits = keys().credits();

    if (road == Road::defendersLast) {
      // The provoked planet's last defender falls to a torpedo.
      home->defenders = 1;
      auto at = *home->pos();
      auto& d = addShip({at.x + 700, at.y}, 300, home->index);
      d.inMission = std::nullopt;
      destroy(d, *home, 2);
    } else {
      home->defenders = 0;
      for (Obj* t : ring) destroy(*t, *home, road == Road::torpedo ? 2 : 1);
    }
    EXPECT_EQ(home->platforms, 0);
    EXPECT_EQ(home->friendly, 2) << "surrendered";
    EXPECT_EQ(keys().perObject("hostilityLevel", row.id), 2);
    EXPECT_EQ(gs().sector.hostilePlanets, hostile - 1);
    EXPECT_GT(keys().credits(), credits) << "and paid";
  }
}

TEST_F(ScenarioGalacticDefence, NoEnemyShipLeftYetOneHostilePlanetFreesNothingAndPaysNothing) {
  auto& s = gs();
  int sector = galactic::currentSector();
  keys().setPerObject("unlockedSystems", sector, 0);
  s.sector.totalenemy = 0;
  s.sector.hostilePlanets = 1;
  double credits = keys().credits(), freed = setting("sectorsUnlocked");
  h->advance(1000);
  EXPECT_EQ(keys().perObject("unlockedSystems", sector), 0);
  EXPECT_EQ(keys().credits(), credits);
  EXPECT_EQ(setting("sectorsUnlocked"), freed);
  s.sector.hostilePlanets = 0;
  h->advance(200);
  EXPECT_EQ(keys().perObject("unlockedSystems", sector), 1) << "freed once the last hostile place is gone";
}

// Every sector from 21 on has a pirate lair, which never surrenders: counted
// as a hostile place it would keep its sector from ever being freed.
TEST_F(ScenarioGalacticDefence, ASectorWithALairCountsItsHostilePlacesButNotTheLairAndCanBeFreed) {
  for (int sector = 21; sector <= 39; ++sector) {
    SCOPED_TRACE("sector " + std::to_string(sector));
    keys().setPerObject("unlockedSystems", sector, 0);
    warp(sector);
    auto& s = gs();
    int lairs = 0, hostile = 0;
    for (auto& o : s.sector.starbases) {
      if (!o) continue;
      lairs += o->type == Kind::pirate;
      hostile += o->friendly == 3 && (o->type == Kind::planet || o->type == Kind::base);
    }
    ASSERT_GT(lairs, 0);
    EXPECT_EQ(s.sector.hostilePlanets, hostile);
    s.sector.totalenemy = 0;
    for (auto& o : s.sector.starbases)
      if (o && o->friendly == 3 && (o->type == Kind::planet || o->type == Kind::base))
        galactic::surrender(*o, galactic::turretSurrender(sector, false));
    h->advance(300);
    EXPECT_EQ(keys().perObject("unlockedSystems", sector), 1) << "freed with its lair still standing";
  }
}
