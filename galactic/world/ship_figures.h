#pragma once
// The player's ship's figures in galactic play, derived from its galactic
// fleet row (base + upgrade level x gain per kind), the fitted beam and
// missile, the difficulty and the rank. A plain rule: the lifecycle applies it.
#include <array>
#include <string>

#include "frame/difficulty.h"
#include "frame/file.h"
#include "galactic/content/content_rows.h"

namespace galactic {

struct ShipFigures {
  double maxenergy = 0, maxshields = 0, maxhull = 0, maxTorpedoes = 0;
  double shipMaxSpeed = 0, turboMaxSpeed = 0, maxturbo = 0, enemySpeed = 0;
  double rechargeRate = 0, shipTurnRate = 0, shipAcceleration = 0.9, shipDecceleration = 0.92;
  double maxcargo = 0;
  int playerTurret = 0, playerTurretOffset = 0;
  int primaryWeapon = 1, secondaryWeapon = 1, primaryImage = 1, secondaryImage = 1;
  double playerRange = 400, shootDelay = 5, shotStrength = 1, missileStrength = 1;
  std::array<std::array<double, 5>, 2> weaponDischargeRate{};
};

constexpr int UPGRADE_TOP_LEVEL = 5;
// An upgrade kind's level (1..10) as the row holds it: a whole 0 to the top
// level; anything else reads as 0, as a fresh row has it.
int upgradeLevel(const frame::Table& row, int kind);
// What each level of a kind adds (fields 43 to 52): a gain below 0 reads as
// 0, so no level makes the ship weaker than its base.
double upgradeGain(const frame::Table& row, int kind);

// ship: the flown row's index (1 to 29); beam and missile may be null (a
// fleet row naming a weapon the tables lack), which leaves the weapon
// figures at their start values.
ShipFigures shipFigures(const frame::Table& row, int ship, const BeamRow* beam, const MissileRow* missile,
                        frame::Difficulty difficulty, int rank);

struct ShipPart;
// What of the figures a change takes into the ship: all of them (entering a
// sector or changing ships: energy, shields and hull filled to the new
// maxima, the turbo emptied), or the weapon figures only (a weapon bought:
// the next shot fires with them, nothing is refilled).
enum class FigureSet { all, weapons };
void takeShipFigures(ShipPart& ship, const ShipFigures& f, FigureSet which);

// The sum of the quantities (field 5) of the hold's lots; ore comes in
// fractions, and a quantity below 0 or not a number counts as 0.
double cargoInUse(const frame::Table& hold);
double lotQuantity(const frame::Table& lot);

}  // namespace galactic
