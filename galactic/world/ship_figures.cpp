/*
 * Turns a fleet row, its fitted weapons, the difficulty and the rank into one set of numbers, then
 * copies that set into the ship's live state. shipFigures works from its arguments alone, so the
 * ship stays as it was until takeShipFigures is called with the result. Row fields are read with 0
 * as the fallback. The cargo sum is separate and shares only that way of reading rows.
 */
#include "galactic/world/ship_figures.h"

#include <algorithm>
#include <cmath>

#include "frame/records.h"
#include "galactic/session.h"

namespace galactic {

double lotQuantity(const frame::Table& lot) {
  // NaN fails this comparison too, so one bad lot cannot spoil the sum in cargoInUse.
  double q = frame::numField(lot, 5, 0);
  return q >= 0 ? q : 0;
}

int upgradeLevel(const frame::Table& row, int kind) {
  double v = frame::numField(row, frame::gship::levelField(kind), 0);
  // The range test comes before the cast, so NaN or a huge value never reaches int(). A stored 3
  // gives 3, while 2.5, 6 and -1 all give 0.
  return v >= 0 && v <= UPGRADE_TOP_LEVEL && v == std::floor(v) ? int(v) : 0;
}

double upgradeGain(const frame::Table& row, int kind) {
  return std::max(0.0, frame::numField(row, frame::gship::gainField(kind), 0));
}

ShipFigures shipFigures(const frame::Table& row, int ship, const BeamRow* beam, const MissileRow* missile,
                        frame::Difficulty difficulty, int rank) {
  using frame::Difficulty;
  using namespace frame::gship;
  auto f = [&](int field) { return frame::numField(row, field, 0); };
  // Kind k's figure: its base field plus level x gain.
  auto up = [&](int base, int kind) { return f(base) + upgradeLevel(row, kind) * upgradeGain(row, kind); };
  ShipFigures s;
  s.maxenergy = up(ENERGY, 1);
  s.maxshields = up(SHIELDS, 2);
  s.maxhull = up(HULL, 3);
  s.maxTorpedoes = up(TORPEDO_HOLD, 4);
  s.shipMaxSpeed = up(MAX_SPEED, 5);
  s.turboMaxSpeed = std::abs(1.65 * s.shipMaxSpeed);
  s.maxturbo = std::abs(1.75 * s.shipMaxSpeed);
  // With a top speed of 20 and rank 10 this is 14 + 0.1 = 14.1; easy then makes it 9.87 and hard
  // 15.51.
  s.enemySpeed = 0.7 * s.shipMaxSpeed + 0.01 * rank;
  // Speed and turn take an unknown difficulty as normal, the slowing-down as hard.
  const Difficulty asNormal = frame::knownOr(difficulty, Difficulty::Normal);
  const Difficulty asHard = frame::knownOr(difficulty, Difficulty::Hard);
  if (asNormal == Difficulty::Easy) s.enemySpeed *= 0.7;
  else if (asNormal == Difficulty::Hard) s.enemySpeed *= 1.1;
  s.playerTurret = ship >= 17 ? int(f(TURRET_MOUNT)) : 0;
  // Ship 17 gets 30, ships 18 to 20 get 0, and 21 upwards get 50.
  s.playerTurretOffset = ship == 17 ? 30 : ship >= 21 ? 50 : 0;
  s.rechargeRate = up(RECHARGE, 6);
  // The 2 comes off after the upgrades and before the difficulty factor: an upgraded rate of 6
  // leaves 4, which gives 2.4 on easy, 3.6 on normal and 4.8 on hard.
  double turn = up(TURN_RATE, 7) - 2;
  s.shipTurnRate = turn * (asNormal == Difficulty::Easy ? 0.6 : asNormal == Difficulty::Hard ? 1.2 : 0.9);
  s.shipAcceleration = 0.9;
  s.shipDecceleration = asHard == Difficulty::Easy ? 0.9 : asHard == Difficulty::Normal ? 0.92 : 0.96;
  s.maxcargo = up(CARGO, 10);
  s.primaryWeapon = int(f(BEAM));
  s.secondaryWeapon = int(f(MISSILE));
  if (beam) {
    s.primaryImage = beam->projectile;
    s.playerRange = beam->range + 100;
    // Only the first row is filled; the second stays at zero.
    for (double& e : s.weaponDischargeRate[0]) e = beam->energy;
    // A higher rate of fire shortens the delay: rate 5 gives 2.6 x 150 = 390.
    s.shootDelay = (7.6 - beam->rateOfFire) * 150;
    s.shotStrength = (3 * beam->weaponClass + beam->shieldDamage + beam->hullDamage) * 2;
  }
  if (missile) {
    s.secondaryImage = missile->frame;
    s.missileStrength = (missile->shieldDamage + missile->hullDamage) * 1.5;
  }
  return s;
}

double cargoInUse(const frame::Table& hold) {
  double sum = 0;
  if (hold.is_array())
    for (auto& lot : hold) sum += lotQuantity(lot);
  return sum;
}

void takeShipFigures(ShipPart& ship, const ShipFigures& f, FigureSet which) {
  if (which == FigureSet::all) {
    // Each chained assignment sets the maximum and the current value together, which is what
    // refills the ship.
    ship.maxenergy = ship.energy = f.maxenergy;
    ship.maxshields = ship.shields = f.maxshields;
    ship.maxhull = ship.shiphull = f.maxhull;
    ship.shipMaxSpeed = ship.playerMaxSpeed = f.shipMaxSpeed;
    ship.turboMaxSpeed = f.turboMaxSpeed;
    ship.maxturbo = f.maxturbo;
    ship.shipturbo = 0;
    ship.enemySpeed = f.enemySpeed;
    ship.maxTorpedoes = f.maxTorpedoes;
    ship.playerTurret = f.playerTurret;
    ship.playerTurretOffset = f.playerTurretOffset;
    ship.rechargeRate = f.rechargeRate;
    ship.shipTurnRate = f.shipTurnRate;
    ship.shipAcceleration = f.shipAcceleration;
    ship.shipDecceleration = f.shipDecceleration;
    ship.maxcargo = f.maxcargo;
  }
  ship.primaryWeapon = f.primaryWeapon;
  ship.secondaryWeapon = f.secondaryWeapon;
  ship.primaryImage = f.primaryImage;
  ship.secondaryImage = f.secondaryImage;
  ship.playerRange = f.playerRange;
  ship.weaponDischargeRate = f.weaponDischargeRate;
  ship.shootDelay = f.shootDelay;
  ship.shotStrength = f.shotStrength;
  ship.missileStrength = f.missileStrength;
}

}  // namespace galactic
