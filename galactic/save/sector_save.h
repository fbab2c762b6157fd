#pragma once
// The saved galactic sector, "<sector>.json": the ship's values and
// position, the ten-number damage list, the sector's live enemy ships,
// platforms and turrets as one flat list of 14 values each, and its
// asteroids as one flat list of 9 values each. The file is outside input (a
// restored backup, an older build, a hand edit), so reading checks every
// value. What an older file may hold is accepted as it always was: a group
// of an unknown kind is skipped, a missing attitude reads as 1, a home stored
// as "enemy" or missing as 0, a trailing partial group is ignored and
// asteroids past the 99th are dropped. A list that lost a group so and kept
// no enemy ship is damage: only a list empty as written means every ship was
// destroyed. Every figure is brought into the range
// its use can hold: positions onto the map, frames onto the sheet, rotations
// into 0..360, attitudes into 0..4, ship figures into 0..10,000,000. Anything
// else is damage and the whole record is refused, since reading part of it
// as "no enemies" would free the sector.
#include <optional>
#include <string>
#include <vector>

#include "frame/file.h"

namespace galactic {

constexpr int ENEMY_GROUP = 14;
constexpr int ASTEROID_GROUP = 9;
constexpr int MAX_RESTORED_ASTEROIDS = 99;
// Far above any sector's population with its waves; more is damage, and
// would only stall the load placing them.
constexpr int MAX_RESTORED_SHIPS = 2000;
// A number of a group beyond this is damage, not a figure to clamp.
constexpr double SAVED_NUMBER_LIMIT = 1e9;
// Strength, shields, firepower, experience and reward are kept within this.
constexpr double MAX_SHIP_FIGURE = 1e7;

struct SavedShip {
  std::string kind;  // "enemy", "platform", "turret"
  double x = 0, y = 0;
  int frame = 1;
  double rotation = 0;
  int inMission = 0;
  double strength = 0, shields = 0, firepower = 0;
  std::string agression;  // ships only; platforms and turrets save 0
  double xp = 0, reward = 0;
  int friendly = 1;
  int planetID = 0;  // starbases slot of its home; the restore checks it
};

struct SavedAsteroid {
  double x = 0, y = 0;
  int frame = 1;
  double rotation = 0, metalPercent = 0, strength = 0, width = 0;
  std::string name = "asteroid";
};

struct SectorSave {
  double totalenemy = 0, energy = 0, shields = 0, shiphull = 0;
  std::optional<double> playerx, playery;
  std::vector<double> damage = std::vector<double>(10, 0.0);
  std::vector<SavedShip> enemy;
  std::vector<SavedAsteroid> asteroids;
};

// "<sector>.json" for a sector 1 to 40 (callers pass the accepted number).
std::string sectorFileName(int sector);
frame::Table toTable(const SectorSave& s);
// The record, or why it is damaged (a keyed table is required).
struct SectorRead {
  std::optional<SectorSave> save;
  std::string damage;  // empty when save holds the record
};
SectorRead readSectorRecord(const frame::Table& t);
// The record, or nothing when it is damaged.
std::optional<SectorSave> readSectorSave(const frame::Table& t);
// A rotation in degrees reduced into [0, 360); anything not finite is 0.
double reducedDegrees(double degrees);

}  // namespace galactic
