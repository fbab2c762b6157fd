// The plain rules of combat: a kill's tally by victim and way, the ship's
// damage outcome, and an enemy ship's hit.
#include <gtest/gtest.h>

#include "galactic/combat/damage.h"
#include "galactic/combat/kills.h"

using galactic::KillTally;
using galactic::KillWay;
using galactic::Victim;

// Feeds plain numbers to the combat rules and compares the records they return, with no game
// booted. The kill and damage tests run tables, one row per case, and the trace printed on failure
// names the row. The surrender test sets the turret, lance and defender forms side by side to show
// where they part. The enemy hits at the end sit just on either side of each limit, so a changed
// comparison shows up at once.
TEST(UnitGalacticKills, OneTallyForEveryWayOfKilling) {
  using R = KillTally::Report;
  struct Case {
    const char* what;
    Victim v;
    KillWay how;
    int inMission, planetID;
    int total;
    bool summary, pays;
    R report;
    const char* status;
    bool cargo;
  };
  // Columns from the sixth on are the expected results. The total is a change, not a count: -1 for
  // a ship, 0 for a turret or platform. The mission row carries both mission 7 and planet 4 and
  // still reports the mission, so the mission outranks the planet. A turret pays only when the
  // death ray takes it.
  for (const Case& c : {
           Case{"a ship to a shot", Victim::ship, KillWay::shot, 0, 0, -1, true, true, R::none, "Enemy ship destroyed!", true},
           Case{"a ship to the lance", Victim::ship, KillWay::lance, 0, 0, -1, true, true, R::none, "Enemy ship destroyed!", true},
           Case{"a ship to a mine", Victim::ship, KillWay::mine, 0, 0, -1, false, true, R::none, "Enemy ship destroyed!", false},
           Case{"a defender to a shot", Victim::ship, KillWay::shot, 0, 4, -1, true, true, R::defender, "Enemy ship destroyed!", false},
           Case{"a mission ship", Victim::ship, KillWay::shot, 7, 4, -1, true, true, R::mission, "Enemy ship destroyed!", false},
           Case{"a ship to the death ray", Victim::ship, KillWay::deathRay, 0, 0, -1, false, true, R::none, "", false},
           Case{"a turret to a shot", Victim::turret, KillWay::shot, 0, 4, 0, false, false, R::none, "Turret Destroyed!!", false},
           Case{"a turret to the lance", Victim::turret, KillWay::lance, 0, 4, 0, false, false, R::none, "Turret Destroyed!!", false},
           Case{"a turret to the death ray", Victim::turret, KillWay::deathRay, 0, 4, 0, false, true, R::defender, "", false},
           Case{"a platform to the death ray", Victim::other, KillWay::deathRay, 0, 0, 0, false, true, R::none, "", false},
       }) {
    SCOPED_TRACE(c.what);
    KillTally t = galactic::tallyKill(c.v, c.how, c.inMission, c.planetID);
    EXPECT_EQ(t.enemiesKilled, 1);
    EXPECT_EQ(t.totalenemy, c.total);
    EXPECT_EQ(t.summaryFirst, c.summary);
    EXPECT_EQ(t.pays, c.pays);
    EXPECT_EQ(t.report, c.report);
    EXPECT_EQ(t.status, c.status);
    EXPECT_EQ(t.cargoChance, c.cargo);
  }
}

TEST(UnitGalacticKills, TheSurrenderRoadsDifferOnlyInTheirTerms) {
  // The flag is the only difference between the two turret calls, and it is what makes the focus
  // clear.
  auto turret = galactic::turretSurrender(3, false), lance = galactic::turretSurrender(3, true);
  auto defender = galactic::defenderSurrender(3);
  EXPECT_EQ(turret.head, 8);
  EXPECT_TRUE(turret.countsDefeat);
  EXPECT_FALSE(turret.clearsFocus);
  EXPECT_TRUE(lance.clearsFocus);
  EXPECT_EQ(defender.head, 11);
  EXPECT_TRUE(defender.eitherText);
  EXPECT_TRUE(defender.stopAllSound);
  EXPECT_FALSE(defender.countsDefeat);
}

TEST(UnitGalacticKills, TheDamageOutcomeAndAnEnemysHit) {
  struct Case {
    double shields;
    bool raised;
    double shieldsAfter, hullLost;
    bool shieldHit, breach, icon, destroyed;
  };
  // A hit of 100 on normal against 2000 of shields and 1000 of hull.
  for (const Case& c : {Case{1000, true, 900, 0, true, false, false, false},
                        Case{400, true, 300, 25, true, false, false, false},
                        Case{400, false, 400, 50, false, true, false, false},
                        Case{0, false, 0, 125, false, true, true, false},
                        Case{10, true, 0, 125, false, true, true, false}}) {
    SCOPED_TRACE(c.shields);
    // The first argument is shields, full shields, hull and whether they are raised. Raised
    // shields at 400 of 2000 drop by the full 100 to 300 and still let 100 * 0.25 = 25 through to
    // the hull. Lowered, they stay at 400 and the hull loses 50. With only 10 raised the result
    // stops at 0, not -90, and the hull pays 125, as with none at all.
    auto o = galactic::damageOutcome({c.shields, 2000, 1000, c.raised}, 100, {0.25, 1});
    EXPECT_DOUBLE_EQ(o.after.shields, c.shieldsAfter);
    EXPECT_DOUBLE_EQ(1000 - o.after.hull, c.hullLost);
    EXPECT_EQ(o.shieldHit, c.shieldHit);
    EXPECT_EQ(o.breach, c.breach);
    EXPECT_EQ(o.emptyShieldsIcon, c.icon);
    EXPECT_EQ(o.systemHits, c.breach ? 3 : 0);
    EXPECT_EQ(o.destroyed, c.destroyed);
  }
  // Empty shields cost the hull 125 in the table above, more than the 100 left here.
  EXPECT_TRUE(galactic::damageOutcome({0, 2000, 100, true}, 100, {0.25, 1}).destroyed);
  EXPECT_TRUE(galactic::damageOutcome({500, 2000, 1000, false}, 100, {0.25, 1}).raiseShieldsText);

  // The flash is judged on the strength before the hit: 71 of 100 flashes although the hit of 10
  // leaves 61.
  auto exact = galactic::enemyHit(70, 100, 10, false);
  EXPECT_FALSE(exact.shieldFlash) << "at exactly 70 % no flash";
  EXPECT_TRUE(galactic::enemyHit(71, 100, 10, false).shieldFlash);
  // A hit of 201 leaves 99 of 300 and the enemy flees, while 199 leaves 101 and it stays. With the
  // last argument false it stays even with 50 left.
  EXPECT_TRUE(galactic::enemyHit(300, 300, 201, true).flees);
  EXPECT_FALSE(galactic::enemyHit(300, 300, 199, true).flees);
  EXPECT_FALSE(galactic::enemyHit(300, 300, 250, false).flees);
  // Strength of exactly 0 already counts as killed, and a killed enemy has no cry. The hit of 50
  // on 150 leaves 100 and allows one.
  auto kill = galactic::enemyHit(50, 300, 50, false);
  EXPECT_TRUE(kill.killed);
  EXPECT_FALSE(kill.mayCry);
  EXPECT_TRUE(galactic::enemyHit(150, 300, 50, false).mayCry);
}
