#pragma once
// The saved galactic sector, "<sector>.json": the ship's values and
// position, the ten-number damage list, the sector's live enemy ships,
// platforms and turrets as one flat list of 14 values each, and its
// asteroids as one flat list of 9 values each. Reading checks every value:
// the file is outside input (a restored backup, an older build), so a
// group with a value of the wrong type is skipped, a trailing partial group
// is ignored and frames are kept on the sheet; nothing in it can shift the
// groups after it.
#include <optional>
#include <string>
#include <vector>

#include "frame/file.h"

namespace galactic {

constexpr int ENEMY_GROUP = 14;
constexpr int ASTEROID_GROUP = 9;
constexpr int MAX_RESTORED_ASTEROIDS = 99;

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
// Nothing when the record is not a keyed table.
std::optional<SectorSave> readSectorSave(const frame::Table& t);

}  // namespace galactic
