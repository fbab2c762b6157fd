// Focus, fire, kills, attitudes and surrenders of the galactic combat rules.
#include <cmath>

#include "engine/tilemap/tilemap.h"
#include "engine/widgets/widgets.h"
#include "frame/player_records.h"
#include "galactic/services/console.h"
#include "gcombat_fixture.h"

using gplaytest::CombatFixture;

// Checks the combat rules inside a running game: who gets the focus, who is engaged, when enemies
// fire, and what a kill does to counts, credits and attitudes. Most tests add ships or planets at
// chosen distances, deliver hits or contacts directly through the fixture, and read the sector and
// the saved settings afterwards. Planets are mostly put 9000 away on two axes, far from the player
// and from each other. Where other ships could compete for focus or fire, the sector's own enemies
// are cleared first.
class ScenarioGalacticCombat : public CombatFixture {
protected:
  // Removes the sector's own enemies, so only a test's objects compete.
  void emptyEnemies() {
    // The entries stay in the table, marked dead, so the slot numbers of ships added later do not
    // collide with old ones. Both steps are needed: one takes the object off the map, the other
    // tells the rules to pass it over.
    for (auto& o : gs().sector.enemy)
      if (o) galactic::removeObject(*o), o->isdead = true;
  }
};

TEST_F(ScenarioGalacticCombat, FocusGoesToTheNearestTargetTiesToTheHigherSlot) {
  auto& s = gs();
  emptyEnemies();
  // Both ships stand 5000 away on different axes, an exact tie. The second was added later and so
  // has the higher slot.
  auto& a = addShip(away(5000));
  auto& b = addShip(away(0, 5000));
  galactic::setNewEnemyFocus();
  EXPECT_EQ(s.sector.enemywithfocus, b.index) << "equal distances";
  b.isdead = true;
  galactic::setNewEnemyFocus();
  EXPECT_EQ(s.sector.enemywithfocus, a.index);
  a.isdead = true;
  auto& c = addShip(away(16000));
  galactic::setNewEnemyFocus();
  // Slot 0 means no target, which is also what is left when nothing is in reach.
  EXPECT_EQ(s.sector.enemywithfocus, 0) << "16000 is out of reach";
  c.isdead = true;
  auto p = addPlanet(away(3000, 3000), 2);
  galactic::setNewEnemyFocus();
  EXPECT_EQ(s.sector.enemywithfocus, p.defender) << "a neutral turret is never a target, a ship of any attitude is";
  // With its defender dead, the planet's turret is the only candidate left, and turning it hostile
  // is what makes it one.
  enemy(p.defender).isdead = true;
  enemy(p.turret).friendly = 3;
  galactic::setNewEnemyFocus();
  EXPECT_EQ(s.sector.enemywithfocus, p.turret);
}

TEST_F(ScenarioGalacticCombat, ContactRowsAreBlankedAndAppendedAfresh) {
  auto& s = gs();
  auto& a = addShip(away(9000));
  size_t n = s.sector.contacts.size();
  galactic::addEnemyContact(a.index);
  galactic::addEnemyContact(a.index);
  // Adding a ship already listed does nothing, so two calls make one row.
  ASSERT_EQ(s.sector.contacts.size(), n + 1);
  galactic::removeEnemyContact(a.index);
  // Removal sets the row's slot to 0 and leaves the row in place, and a later add appends instead
  // of filling the gap. The size is therefore no count of engagements; a reader has to look at the
  // slots.
  EXPECT_EQ(s.sector.contacts.size(), n + 1);
  EXPECT_EQ(s.sector.contacts.back().slot, 0);
  galactic::addEnemyContact(a.index);
  EXPECT_EQ(s.sector.contacts.size(), n + 2);
}

TEST_F(ScenarioGalacticCombat, EnemyFireDelaysFollowTheSector) {
  auto& s = gs();
  emptyEnemies();
  auto& a = addShip(away(1500));
  // Counted by the shot's sound: a shot that has hit is spent and no longer an enemy's shot.
  auto shots = [&] {
    int n = 0;
    for (auto& p : h->sounds()) n += p.path == "sounds/laser2.mp3";
    return n;
  };
  // Sector 1: d = 138, later shots 138..1104 ms apart; the second follows the base delay.
  galactic::repeatfire(a.index, 600.0);
  EXPECT_EQ(shots(), 1);
  // The stops fall at 590, 830 and 1980 ms after the call: still one shot, then two, then three.
  h->advance(590);
  EXPECT_EQ(shots(), 1);
  h->advance(240);
  EXPECT_EQ(shots(), 2);
  h->advance(1150);
  EXPECT_EQ(shots(), 3);
  // Beyond 2000 the loop ends.
  s.sector.tileMap->stopGlide(a.sprite);
  // The ship's own glide is stopped first so that it cannot pull it back. At 2600 it is well past
  // the limit of 2000.
  s.sector.tileMap->glideTo(a.sprite, away(2600).x, away(2600).y, 1);
  h->advance(1200);
  // Counted only after 1200 ms, since a shot already due may still go off before the loop notices
  // the distance.
  int n = shots();
  h->advance(3000);
  EXPECT_EQ(shots(), n);
  EXPECT_EQ(a.timer, 0u);
}

TEST_F(ScenarioGalacticCombat, PointDefenceHoldsFireWhilePaused) {
  auto& s = gs();
  emptyEnemies();
  auto& a = addShip(away(200));
  settings()["countermeasures"] = 5;
  s.play.pausemap = true;
  galactic::repeatTurretFire(a.index);
  // Thirty-five frames, more than a second, is ample time for point defence to fire if the pause
  // did not hold it.
  for (int i = 0; i < 5; ++i) h->step(7);
  EXPECT_EQ(setting("countermeasures"), 5);
  EXPECT_FALSE(h->soundPlayed("sounds/pdturret.mp3"));
  // The firing is not started a second time: the loop begun during the pause has only been waiting
  // and now goes on by itself.
  s.play.pausemap = false;
  h->advance(250);
  EXPECT_LT(setting("countermeasures"), 5);
}

TEST_F(ScenarioGalacticCombat, ShipKillsCountAndDefenderLossSurrendersThePlanet) {
  auto& s = gs();
  auto p = addPlanet(away(9000, 9000));
  s.ship.shotStrength = 100;
  auto& d = enemy(p.defender);
  // Taken after the planet is added, so its defender and its hostile attitude are already in these
  // figures.
  int total = s.sector.totalenemy, hostile = s.sector.hostilePlanets;
  double killed = setting("enemiesKilled"), credits = frame::SettingsView(settings()).credits();
  // The turret falls first (its own path needs no defenders left; one remains).
  for (int i = 0; i < 40 && !enemy(p.turret).isdead; ++i) hit(enemy(p.turret), "torpedo");
  ASSERT_TRUE(enemy(p.turret).isdead);
  EXPECT_TRUE(enemy(p.platform).isdead) << "the platform dies with its turret";
  EXPECT_EQ(base(p.slot).friendly, 3);
  EXPECT_EQ(s.sector.totalenemy, total) << "a turret is not a ship";
  for (int i = 0; i < 10 && !d.isdead; ++i) hit(d, "torpedo");
  ASSERT_TRUE(d.isdead);
  EXPECT_EQ(s.sector.totalenemy, total - 1);
  // Turret and defender each count as a kill, while the platform that fell with the turret does
  // not. Only the defender leaves totalenemy.
  EXPECT_EQ(setting("enemiesKilled"), killed + 2);
  EXPECT_EQ(base(p.slot).friendly, 2);
  EXPECT_EQ(s.sector.hostilePlanets, hostile - 1);
  EXPECT_EQ(frame::SettingsView(settings()).perObject("hostilityLevel", base(p.slot).id), 2);
  double paid = frame::SettingsView(settings()).credits() - credits;
  // The surrender's reward and the defender's own; a turret pays nothing.
  int sector = galactic::currentSector();
  // The surrender pays 500 times the sector plus a part between 100 and 500, and the defender adds
  // 100. In sector 1 that makes 700 to 1100.
  EXPECT_GE(paid, 500 * sector + 100 + 100);
  EXPECT_LE(paid, 500 * sector + 500 + 100);
}

TEST_F(ScenarioGalacticCombat, TheLastTurretSurrendersEvenInAMissionButADefenderLossWaits) {
  auto& s = gs();
  auto p = addPlanet(away(9000, 9000));
  s.ship.shotStrength = 100000;
  auto& home = base(p.slot);
  // With no defenders on the base's count, the turret is the last thing holding the planet. The
  // running mission does not stop this road.
  home.defenders = 0;
  s.mission.missionID = 2;
  hit(enemy(p.turret), "torpedo");
  EXPECT_EQ(home.friendly, 2);
  EXPECT_EQ(setting("PlanetsDefeated"), 1);

  auto q = addPlanet(away(-9000, 9000), 3, "planet", 778);
  // Platforms and turret are gone, so only the mission can be what keeps the planet from yielding
  // when its defender dies.
  base(q.slot).platforms = 0;
  enemy(q.turret).isdead = true;
  hit(enemy(q.defender), "torpedo");
  EXPECT_EQ(base(q.slot).friendly, 3) << "no surrender while the mission runs";
}

TEST_F(ScenarioGalacticCombat, AFriendlyTurretDestroyedMakesItsPlanetHostileForGood) {
  auto& s = gs();
  s.ship.shotStrength = 100000;
  auto p = addPlanet(away(9000, 9000), 1);
  // Read after the friendly planet is added, so the rise by one comes from its change of side
  // alone.
  int hostile = s.sector.hostilePlanets;
  hit(enemy(p.turret), "torpedo");
  EXPECT_EQ(base(p.slot).friendly, 3);
  EXPECT_EQ(enemy(p.defender).friendly, 3);
  EXPECT_EQ(s.sector.hostilePlanets, hostile + 1);
  EXPECT_EQ(frame::SettingsView(settings()).perObject("hostilityLevel", 777), 3);

  // A missile changes no attitude.
  auto q = addPlanet(away(-9000, 9000), 1, "planet", 778);
  hit(enemy(q.turret), "torpedo2");
  EXPECT_EQ(base(q.slot).friendly, 1);

  // A yard keeps its attitude and costs reputation, never below 1.
  auto y = addPlanet(away(9000, -9000), 1, "shipyard", 779);
  // Starting at the lowest value shows the floor: the loss for the yard's turret must leave 1, not
  // 0.
  settings()["reputation"] = 1;
  hit(enemy(y.turret), "torpedo");
  EXPECT_EQ(base(y.slot).friendly, 1);
  EXPECT_EQ(setting("reputation"), 1);
  EXPECT_EQ(frame::SettingsView(settings()).perObject("hostilityLevel", 779), 0);
}

TEST_F(ScenarioGalacticCombat, APirateBaseFallsToTheHitAfterItReachedNothing) {
  auto& s = gs();
  auto p = addPlanet(away(9000, 9000), 3, "pirate", 780);
  auto& b = base(p.slot);
  // One hit takes exactly the whole strength, yet the base still stands at 0. It falls only when a
  // further hit finds nothing left.
  s.ship.shotStrength = b.strength;
  double destroyed = setting("enemybasesDestroyed");
  hit(b, "torpedo");
  EXPECT_LE(b.strength, 0);
  EXPECT_TRUE(b.alive());
  hit(b, "torpedo");
  EXPECT_FALSE(b.alive());
  EXPECT_EQ(setting("enemybasesDestroyed"), destroyed + 1);
}

TEST_F(ScenarioGalacticCombat, TheDeathRayClearsItsRadiusAndNoFurther) {
  auto& s = gs();
  emptyEnemies();
  // The limit is inclusive: a ship at exactly 1200 dies, one at 1201 lives.
  auto& in = addShip(away(1200));
  auto& out = addShip(away(0, 1201));
  auto p = addPlanet(away(-300), 3);
  // The two ships that later leave this count are the one at 1200 and the planet's defender.
  int total = s.sector.totalenemy;
  galactic::deathRayDead();
  EXPECT_TRUE(in.isdead);
  EXPECT_FALSE(out.isdead);
  EXPECT_TRUE(enemy(p.turret).isdead);
  EXPECT_TRUE(enemy(p.platform).isdead);
  // Ships leave the count; turrets and platforms do not.
  EXPECT_EQ(s.sector.totalenemy, total - 2);

  // Docked, the ray must not start at all, so the test looks for its picture on the map after half
  // a second.
  s.ship.docked = true;
  galactic::deathRay();
  h->advance(500);
  EXPECT_TRUE(s.sector.tileMap->listMapSprites("deathray").empty()) << "docked, only the notice shows";
  EXPECT_FALSE(out.isdead);
}

TEST_F(ScenarioGalacticCombat, ARingTouchEngagesAndTakesTheFocusOnlyFromAFarTarget) {
  auto& s = gs();
  emptyEnemies();
  // With a range of 400, a target 500 away keeps the focus and one 700 away loses it to the
  // newcomer, although the newcomer itself is farther off at 1300.
  s.ship.playerRange = 400;
  auto& nearFocus = addShip(away(500));
  auto& farFocus = addShip(away(0, 700));
  auto& newcomer = addShip(away(-1300));
  struct Case {
    int focus;
    int expected;
  };
  for (const Case& c : {Case{0, newcomer.index}, Case{nearFocus.index, nearFocus.index},
                        Case{farFocus.index, newcomer.index}}) {
    s.sector.enemywithfocus = c.focus;
    galactic::onPlayerCollision(event(s.ship.player, newcomer.sprite, 1, 2));
    EXPECT_EQ(s.sector.enemywithfocus, c.expected) << c.focus;
  }
  // The newcomer touched the ring three times above, once per case, and must still hold a single
  // row.
  int rows = 0;
  for (auto& r : s.sector.contacts) rows += r.slot == newcomer.index;
  EXPECT_EQ(rows, 1) << "an engaged ship holds one row";
  // A touch of the hull is not the ring.
  auto& other = addShip(away(-1300, 100));
  galactic::onPlayerCollision(event(s.ship.player, other.sprite, 1, 1));
  for (auto& r : s.sector.contacts) EXPECT_NE(r.slot, other.index);
}

TEST_F(ScenarioGalacticCombat, OnlyAHostileTurretIsEngagedOnEitherFixture) {
  auto& s = gs();
  auto friendlyP = addPlanet(away(9000, 9000), 2, "planet", 790);
  auto hostileP = addPlanet(away(-9000, 9000), 3, "planet", 791);
  size_t n = s.sector.contacts.size();
  // The contacts are handed in directly, so the distance of 9000 does not matter; only the
  // turret's attitude decides.
  galactic::onPlayerCollision(event(s.ship.player, enemy(friendlyP.turret).sprite, 1, 2));
  EXPECT_EQ(s.sector.contacts.size(), n);
  galactic::onPlayerCollision(event(s.ship.player, enemy(hostileP.turret).sprite, 1, 2));
  galactic::onPlayerCollision(event(s.ship.player, enemy(hostileP.turret).sprite, 1, 1));
  ASSERT_EQ(s.sector.contacts.size(), n + 2) << "ring and hull are separate contacts";
  EXPECT_EQ(s.sector.contacts.back().kind, galactic::Kind::turret);
}

TEST_F(ScenarioGalacticCombat, ATurretShotFocusesButNeitherEngagesNorProvokes) {
  auto& s = gs();
  emptyEnemies();
  // Weak shots let the ship survive both hits, so the second can still provoke it.
  s.ship.shotStrength = 10;
  auto& a = addShip(away(9000), 300);
  s.sector.enemywithfocus = 0;
  double hits = setting("shotsHit");
  hit(a, "ttorpedo");
  EXPECT_EQ(s.sector.enemywithfocus, a.index);
  EXPECT_EQ(setting("shotsHit"), hits + 1);
  for (auto& r : s.sector.contacts) EXPECT_NE(r.slot, a.index);
  // Gives return fire time to begin; a timer of 0 means that no firing loop was started.
  h->advance(400);
  EXPECT_EQ(a.timer, 0u) << "no return fire";
  // The player's own torpedo at the same ship does engage it, which shows that the kind of shot
  // made the difference.
  hit(a, "torpedo");
  bool engaged = false;
  for (auto& r : s.sector.contacts) engaged = engaged || r.slot == a.index;
  EXPECT_TRUE(engaged);
}
