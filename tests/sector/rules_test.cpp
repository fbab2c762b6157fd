// The combat figures as plain rules: costs, damage, ranges, delays, move
// times and the enemy's approach legs, by difficulty, rank, mission and ship.
#include <gtest/gtest.h>

#include "frame/weapons.h"
#include "sector/combat/collisions.h"
#include "sector/combat/enemies.h"
#include "sector/combat/fire.h"
#include "sector/combat/hits.h"
#include "sector/flight/controls.h"

using namespace sector;
using D = frame::Difficulty;

// Pins the combat figures as pure functions, with no scene, harness or random draw involved. The
// first test feeds a table of calls through one comparison, the next checks the delay pairs, and
// the last follows an enemy's approach from far off, to a pass, to standing still.
// Difficulty::Other stands for an unrecognised setting, and where its Normal twin is listed too,
// both expect the same figure. Changing a formula means changing the matching row here.
TEST(UnitSectorCombatFigures, WeaponAndDamageFiguresByDifficulty) {
  struct Case {
    const char* what;
    double got, want;
  };
  // Some rows show how a figure is built. Fire range rises by 3 a mission, from 753 in mission 1
  // to 978 in mission 76, since 75 x 3 = 225. Torpedo mode 1 gives three quarters of the hit, 205
  // x 0.75 = 153.75, while mode 2 leaves it whole. An impulse of 0 counts as 1.
  const Case cases[] = {
      {"lance cost ship 1 normal", frame::lanceShotCost(D::Normal, 1), 16},
      {"lance cost ship 1 easy", frame::lanceShotCost(D::Easy, 1), 13.0 / 3},
      {"lance cost ship 1 hard", frame::lanceShotCost(D::Hard, 1), 24},
      {"lance cost ship 20 odd word", frame::lanceShotCost(D::Other, 20), 130},
      {"lance damage ship 1", lanceShotDamage(1, 0), 180},
      {"lance damage ship 20", lanceShotDamage(20, 0), 750},
      {"enemy torpedo mission 2", enemyTorpedoDamage(2, 7, D::Hard), 75},
      {"enemy torpedo m10 s3 normal", enemyTorpedoDamage(10, 3, D::Normal), 175},
      {"enemy torpedo m10 s3 easy", enemyTorpedoDamage(10, 3, D::Easy), 80},
      {"enemy torpedo m10 s3 hard", enemyTorpedoDamage(10, 3, D::Hard), 240},
      {"enemy torpedo m10 s3 odd word", enemyTorpedoDamage(10, 3, D::Other), 175},
      {"beam m10 s3 normal", beamDamage(10, 3, D::Normal), 310},
      {"beam m10 s3 easy", beamDamage(10, 3, D::Easy), 145},
      {"beam m10 s3 hard", beamDamage(10, 3, D::Hard), 390},
      {"beam m10 s3 odd word", beamDamage(10, 3, D::Other), 310},
      {"tap lance r4 s2 normal", tapLanceCost(4, 2, D::Normal), 36},
      {"tap lance r4 s2 easy", tapLanceCost(4, 2, D::Easy), 20},
      {"tap lance r4 s2 hard", tapLanceCost(4, 2, D::Hard), 54},
      {"tap lance r4 s2 odd word", tapLanceCost(4, 2, D::Other), 36},
      {"torpedo hit r4 s2", torpedoHitValue(4, 2, 0), 205},
      {"torpedo hit r4 s2 mode 1", torpedoHitValue(4, 2, 1), 153.75},
      {"torpedo hit r4 s2 mode 2", torpedoHitValue(4, 2, 2), 205},
      {"fire range m1", enemyFireRange(false, 1), 753},
      {"fire range m76", enemyFireRange(false, 76), 978},
      {"boss fire range m3", enemyFireRange(true, 3), 1109},
      {"joystick T impulse 2", joystickGlideTime(2, 0), 260},
      {"joystick T impulse 5 engines 3", joystickGlideTime(5, 3), 630},
      {"joystick T impulse 13 engines 1", joystickGlideTime(13, 1), 240},
      {"tap move impulse 1 engines 2", tapMoveTime(1, 2), 2100},
      {"tap move impulse 0 reads as 1", tapMoveTime(0, 0), 1700},
  };
  // The tolerance absorbs rounding in fractions such as 13.0 / 3, and the label tells which row
  // failed.
  for (auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-9) << c.what;
}

TEST(UnitSectorCombatFigures, EnemyFireDelaysByMissionRankAndBoss) {
  EXPECT_EQ(enemyFireDelay(false, 3, 1), (std::pair{600, 1500}));
  EXPECT_EQ(enemyFireDelay(true, 2, 13), (std::pair{600, 1500})) << "early missions: the boss too";
  // The shorter delays begin with mission 4; mission 3 above still has the slow pair.
  EXPECT_EQ(enemyFireDelay(false, 4, 1), (std::pair{200, 1000}));
  EXPECT_EQ(enemyFireDelay(true, 10, 13), (std::pair{100, 770}));
}

TEST(UnitSectorCombatApproach, LegsByDistanceAndDifficulty) {
  // A raider 2000 left of the ship in mission 10: half the way toward ship + offset.
  auto leg = approachLeg(6000, 8000, 8000, 8000, 0, 0, 10, D::Normal, 700);
  EXPECT_FALSE(leg.stand);
  EXPECT_NEAR(leg.x, 7000, 1e-6);
  EXPECT_NEAR(leg.y, 8000, 1e-6);
  EXPECT_NEAR(leg.ms, 3320, 1e-9);
  // Only the time depends on difficulty: Easy doubles 3320 to 6640, Hard divides it by 1.75 to
  // about 1897, and an unknown setting counts as Normal.
  EXPECT_NEAR(approachLeg(6000, 8000, 8000, 8000, 0, 0, 10, D::Easy, 700).ms, 6640, 1e-9);
  EXPECT_NEAR(approachLeg(6000, 8000, 8000, 8000, 0, 0, 10, D::Hard, 700).ms, 3320 / 1.75, 1e-9);
  EXPECT_NEAR(approachLeg(6000, 8000, 8000, 8000, 0, 0, 10, D::Other, 700).ms, 3320, 1e-9);
  // The formation offset moves the aim point.
  auto off = approachLeg(6000, 8000, 8000, 8000, 250, 250, 10, D::Normal, 700);
  // Enemy and ship share y 8000, so any rise in y can only come from the offset.
  EXPECT_GT(off.y, 8000);

  // 1000 away: a pass 700 and 600 past the ship on the far side of each axis.
  auto pass = approachLeg(7000, 7500, 7800, 8100, 450, 450, 1, D::Normal, 800);
  // The ship is 800 and 600 away, which makes 1000. The aim point is (8500, 8700), or 1500 and
  // 1200 from the enemy, and the leg covers just 800 along that line, ending near (7625, 8000).
  EXPECT_NEAR(std::hypot(pass.x - 7000, pass.y - 7500), 800, 1e-6);
  double ax = 7800 + 700 - 7000, ay = 8100 + 600 - 7500;
  // Comparing the x share of the direction shows that the aim uses 700 and 600 past the ship, not
  // the 450 formation offset passed in.
  EXPECT_NEAR((pass.x - 7000) / 800, ax / std::hypot(ax, ay), 1e-9);
  EXPECT_NEAR(pass.ms, 800 + 1500 - 18, 1e-9);

  // Standing depends on distance: at 270 the enemy holds its place, at 280 it still moves. The
  // limit lies between the two.
  EXPECT_TRUE(approachLeg(8000, 8270, 8000, 8000, 0, 0, 1, D::Normal, 500).stand);
  EXPECT_FALSE(approachLeg(8000, 8280, 8000, 8000, 0, 0, 1, D::Normal, 500).stand);
}
