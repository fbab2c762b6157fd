// Turret engagements through the physics: what a turret does when an enemy
// ship's hull or the player's hull leaves its ring, and when it turns hostile
// while it fights. Contacts come from the world step, as ships fly in and out.
#include <cmath>
#include <iostream>
#include <set>

#include "engine/tilemap/tilemap.h"
#include "galactic/combat/fire.h"
#include "galactic/common.h"
#include "galactic/windows/panels.h"
#include "gcombat_fixture.h"

using gplaytest::CombatFixture;
using galactic::Kind;

class ScenarioGalacticTurrets : public CombatFixture {
protected:
  void SetUp() override {
    CombatFixture::SetUp();
    galactic::closeCharacterWindow();
    auto& s = gs();
    // The sector's own ships would join in; the fights here are the tests' own.
    for (auto& o : s.sector.enemy)
      if (o && o->alive()) {
        o->isdead = true;
        galactic::removeObject(*o);
      }
    s.sector.totalenemy = 0;
    s.ship.maxhull = s.ship.shiphull = 1e8;
    s.ship.maxshields = s.ship.shields = 1e8;
    settings()["countermeasures"] = 0;
    centre = quietCellCentre();
  }

  // The centre of a map cell (2048 map units) with none of the sector's
  // places near it: what stands within 1000 of it lies in the cells the view
  // keeps awake while the ship is there.
  eng::Vec2 quietCellCentre() {
    for (int cx = 4; cx < 30; ++cx) {
      eng::Vec2 c{(cx - 0.5f) * 2048, 8.5f * 2048};
      bool quiet = true;
      for (auto& o : gs().sector.starbases)
        if (o && o->alive() && dist(*o->pos(), c) < 4000) quiet = false;
      if (quiet) return c;
    }
    ADD_FAILURE() << "no quiet cell";
    return {};
  }
  static double dist(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
  static eng::Vec2 plus(eng::Vec2 a, eng::Vec2 u, float k) { return {a.x + u.x * k, a.y + u.y * k}; }

  struct Ring {
    int slot = 0;
    std::vector<int> turrets;
  };
  // A planet at the cell's centre ringed by four turrets 800 from it, 90 degrees apart.
  Ring ringedPlanet(int attitude, int defenders) {
    auto& s = gs();
    galactic::SpawnRecord r;
    r.type = Kind::planet;
    r.itemx = centre.x;
    r.itemy = centre.y;
    r.friendly = attitude;
    r.defenders = defenders;
    r.platforms = 4;
    r.index = 930;
    galactic::spawn(r);
    Ring ring;
    ring.slot = int(s.sector.starbases.size());
    s.sector.starbases.back()->friendly = attitude;
    if (attitude == 3) ++s.sector.hostilePlanets;
    galactic::spawnPlatforms(centre.x, centre.y, ring.slot, attitude, 4);
    for (auto& o : s.sector.enemy)
      if (o->type == Kind::turret && o->planetID == ring.slot) ring.turrets.push_back(o->index);
    EXPECT_EQ(ring.turrets.size(), 4u);
    return ring;
  }
  // The unit vector from the planet's centre out to a turret.
  eng::Vec2 outward(const Obj& t) {
    auto p = *t.pos();
    float d = float(dist(p, centre));
    return {(p.x - centre.x) / d, (p.y - centre.y) / d};
  }
  Obj& stillShip(eng::Vec2 at) {
    auto& e = addShip(at, 5000);
    e.agression = galactic::Agression::training;  // it never moves by itself
    return e;
  }
  // Glides a picture of the map to a point over that time; the world step sees it cross.
  void glide(const eng::DisplayPtr& d, eng::Vec2 to, double ms) {
    gs().ship.playerVelX = gs().ship.playerVelY = 0;
    gs().sector.tileMap->glideTo(d, to.x, to.y, ms);
  }
  void shipTo(eng::Vec2 to, double ms = 1) {
    glide(gs().ship.player, to, ms);
    h->advance(ms + 70);
  }

  // Rows in which the turret aims at a target: 0 the player, else an enemy slot.
  int rowsAt(const Obj& t, int target) {
    int n = 0;
    for (auto& c : gs().sector.contacts) n += c.kind == Kind::turret && c.slot == t.index && int(c.x) == target;
    return n;
  }
  // The shots a turret fires within the time, told by where they leave it.
  int shotsOf(const Obj& t, double ms) {
    auto& s = gs();
    std::set<const void*> seen;
    for (auto& p : s.sector.torpedotable) seen.insert(p.obj.get());
    int n = 0;
    for (double at = 0; at < ms; at += 1000.0 / 30) {
      h->step(1);
      for (auto& p : s.sector.torpedotable)
        if (p.obj && !seen.count(p.obj.get())) {
          seen.insert(p.obj.get());
          if (p.id == Kind::ttorpedo && p.obj->position() && dist(*p.obj->position(), *t.pos()) < 90) ++n;
        }
    }
    return n;
  }

  eng::Vec2 centre;
};

TEST_F(ScenarioGalacticTurrets, DefendersFlyingOutOfTheRingsLeaveTheTurretsFightWithThePlayerGoingOn) {
  settings()["difficulty"] = "easy";
  auto ring = ringedPlanet(3, 3);
  auto& t = enemy(ring.turrets[0]);
  // The defenders' shots at the ship cross the turret's hull now and then; it holds out here.
  t.strength = t.originalstrength = 1e7;
  // Inside the planet's ring, so it launches its defenders, and inside one turret's ring only,
  // 15 degrees round from it.
  auto u = outward(t);
  double a = std::atan2(u.y, u.x) + 15 * 3.14159265358979 / 180;
  shipTo(plus(centre, {float(std::cos(a)), float(std::sin(a))}, 940));
  ASSERT_EQ(base(ring.slot).friendly, 4) << "the assault has begun";
  ASSERT_GT(rowsAt(t, 0), 0) << "the turret has taken the ship";
  // The waves come from the planet's centre, inside every turret's ring, and fly out.
  std::set<int> inside, leftRing;
  int shotsAfterALeaving = 0;
  for (int f = 0; f < 18 * 30; ++f) {
    int n = shotsOf(t, 1);
    if (!leftRing.empty()) shotsAfterALeaving += n;
    for (auto& o : gs().sector.enemy)
      if (o && o->alive() && o->type == Kind::enemy && o->planetID == ring.slot) {
        double d = dist(*o->pos(), *t.pos());
        if (d < 900) inside.insert(o->index);
        else if (d > 950 && inside.count(o->index)) leftRing.insert(o->index);
      }
  }
  std::cout << "defenders that left the turret's ring " << leftRing.size() << ", its shots after the first left "
            << shotsAfterALeaving << "\n";
  ASSERT_FALSE(leftRing.empty()) << "a defender's hull left the turret's ring";
  EXPECT_GE(shotsAfterALeaving, 4) << "the turret goes on firing at the player";
  EXPECT_GT(rowsAt(t, 0), 0) << "and keeps its rows for the player";
}

TEST_F(ScenarioGalacticTurrets, AHostileTurretHoldsFireTheMomentThePlayerLeavesAndLetsGoOnlyAfterFiveSecondsAway) {
  auto ring = ringedPlanet(3, 0);
  auto& t = enemy(ring.turrets[0]);
  auto u = outward(t);
  auto inside = plus(centre, u, 1200), outside = plus(centre, u, 2300);
  shipTo(inside);
  ASSERT_GT(rowsAt(t, 0), 0);
  ASSERT_GT(shotsOf(t, 5000), 0) << "it fires while the ship is in its ring";

  // Out, gliding across the ring's edge; at the edge the ship is under 1000 from the turret.
  glide(gs().ship.player, outside, 1000);
  h->advance(1100);
  EXPECT_EQ(shotsOf(t, 2000), 0) << "no shot once the hull has left the ring";
  EXPECT_GT(rowsAt(t, 0), 0) << "the turret still follows the ship";
  // Back within 5 s: the turret has not let go and fights on.
  glide(gs().ship.player, inside, 1000);
  h->advance(1100);
  EXPECT_GT(shotsOf(t, 4000), 0) << "it fires again at the ship come back";
  EXPECT_GT(rowsAt(t, 0), 0) << "and still holds the ship 5 s after it first left";

  // Out for good: 5 s later it lets go and mends.
  t.strength = 150;
  shipTo(outside, 300);
  h->advance(4000);
  EXPECT_GT(rowsAt(t, 0), 0) << "not before 5 s";
  h->advance(1200);
  EXPECT_EQ(rowsAt(t, 0), 0) << "let go 5 s after the hull left";
  EXPECT_FALSE(t.run || t.rotateOnce);
  EXPECT_EQ(t.strength, t.originalstrength - 100);
  EXPECT_EQ(shotsOf(t, 2000), 0);
}

TEST_F(ScenarioGalacticTurrets, AFriendlyTurretLetsGoOfEachShipAsItLeavesAndMendsWhenNoneIsLeft) {
  auto ring = ringedPlanet(1, 0);
  auto& t = enemy(ring.turrets[0]);
  auto u = outward(t);
  eng::Vec2 side{-u.y, u.x};
  shipTo(plus(centre, u, -900));  // across the planet, out of the ships' rings
  auto& first = stillShip(plus(centre, u, 1000));
  auto& second = stillShip(plus(plus(centre, u, 850), side, 250));
  h->advance(2000);
  ASSERT_GT(rowsAt(t, first.index), 0) << "the turret took the first intruder";
  ASSERT_GT(rowsAt(t, second.index), 0) << "and the second";
  ASSERT_TRUE(t.fireTarget && *t.fireTarget > 0) << "it fires at one of them";
  t.strength = 150;

  // One loop, one target: the ship it does not fire at leaves first.
  Obj& target = *galactic::at(gs().sector.enemy, *t.fireTarget);
  Obj& other = &target == &first ? second : first;
  glide(other.sprite, plus(centre, u, 2600), 800);
  h->advance(1000);
  EXPECT_EQ(rowsAt(t, other.index), 0) << "the ship that left is let go";
  EXPECT_GT(rowsAt(t, target.index), 0) << "the one still inside is not";
  EXPECT_EQ(t.strength, 150) << "no mending while it still fights";
  EXPECT_EQ(t.fireTarget, target.index);
  EXPECT_GT(shotsOf(t, 2000), 0) << "its fire at the ship still inside goes on";

  glide(target.sprite, plus(centre, u, 2600), 800);
  h->advance(1000);
  EXPECT_EQ(rowsAt(t, target.index), 0);
  EXPECT_FALSE(t.fireTarget.has_value()) << "its fire was at the ship that left";
  EXPECT_EQ(shotsOf(t, 2000), 0);
  EXPECT_EQ(t.strength, t.originalstrength - 100) << "mended once no row is left";
}

TEST_F(ScenarioGalacticTurrets, ATurretTurnedHostileMidFightDropsTheShipItFoughtAndAimsAtThePlayer) {
  auto& s = gs();
  auto ring = ringedPlanet(1, 0);
  // Two neighbouring turrets: the player takes the first, the second fights an intruder.
  auto& a = enemy(ring.turrets[0]);
  Obj* nb = nullptr;
  for (int slot : ring.turrets)
    if (std::abs(dist(*enemy(slot).pos(), *a.pos()) - 1131) < 20) nb = &enemy(slot);
  ASSERT_TRUE(nb);
  auto& b = *nb;
  auto ua = outward(a), ub = outward(b);
  shipTo(plus(centre, ua, 1000));
  auto& intruder = stillShip(plus(plus(centre, ub, 850), ua, -300));
  h->advance(2000);
  ASSERT_GT(rowsAt(b, intruder.index), 0);
  ASSERT_GT(shotsOf(b, 2000), 0) << "the second turret fires at the intruder";

  s.ship.weapons = 2;
  s.ship.autoAim = false;
  double shot = s.ship.shotStrength;
  s.ship.shotStrength = 1e7;
  settings()["missiles"] = 20;
  s.ship.energy = s.ship.maxenergy;
  galactic::shootPrimary(a.sprite->x, a.sprite->y);
  h->runUntil([&] { return a.isdead; }, 3000, "the torpedo to strike the first turret");
  s.ship.shotStrength = shot;  // the intruder's shots hurt turrets by it
  ASSERT_EQ(b.friendly, 3) << "an act of war";
  EXPECT_EQ(rowsAt(b, intruder.index), 0) << "the old target is dropped";
  EXPECT_EQ(shotsOf(b, 2500), 0) << "and no longer fired at";

  shipTo(plus(centre, ub, 1000), 600);
  h->advance(3000);
  ASSERT_GT(rowsAt(b, 0), 0) << "it takes the player";
  double want = std::fmod(galactic::bearing(*b.pos(), *s.ship.player->position()) + 90 + 720, 360.0);
  double have = std::fmod(b.sprite->rotation + 720, 360.0);
  EXPECT_NEAR(std::remainder(have - want, 360.0), 0, 2) << "it faces the player, not the intruder";
  EXPECT_EQ(b.fireTarget, 0) << "and fires at the player";
}
