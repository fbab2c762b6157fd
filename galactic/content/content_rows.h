#pragma once
// The row types of the galaxy's read-only content tables. Each table is a
// file of positional rows in assets/galaxy/; a row's fields are numbered from
// 1 there, and each member below names the field it comes from. Fields no
// rule reads are kept only where a person reading the data needs them.
#include <array>
#include <string>

namespace galactic {

// Map units per map cell of a sector (the cells of sectors fields 3 and 4).
constexpr double MAP_CELL = 2048;
// A galactic sector is 64000 map units square.
constexpr double SECTOR_SIZE = 64000;
constexpr int TRAINING_SECTOR = 40;

// sectorNames: row n describes sector n.
struct SectorNameRow {
  int id = 0;                        // 1, equal to the row number
  std::string name;                  // 2
  std::string region;                // 3 (not read by play)
  double mapX = 0, mapY = 0;         // 4, 5: label at ((x - 65) / 2.03, (y - 50) / 2.05) of the 500 x 500 map
  int tier = 0;                      // 6 (not read by play)
  int firstEnemyClass = 0;           // 7: class b of the first visit's population
  std::array<int, 6> enemyCounts{};  // 8..13: ships of classes b .. b + 5
  int mines = 0;                     // 17: mines placed at every load
};

enum class ObjectKind { player, planet, base, shipyard, pirate, funbase, wormhole, sun, ship, unknown };

// sectors: one row per map object; a sector's rows in order fix the objects'
// slots in the world list, which the saved sector refers to.
struct MapObjectRow {
  int sector = 0;                // 1
  int id = 0;                    // 2: key of the per-object settings lists; a gate's id is its destination
  double cellX = 0, cellY = 0;   // 3, 4: map cells of 2048 map units
  std::string name;              // 5; "player" marks the start position, not an object
  std::string kindWord;          // 6 as written
  ObjectKind kind = ObjectKind::unknown;  // from 6; player for the row named "player"
  std::string alliance;          // 7
  int frame = 0;                 // 8: frame of the kind's sprite sequence
  int platforms = 0;             // 9: defence platforms ringed around it
  int picture = 0;               // 10: docking-window picture frame
  int attitude = 0;              // 11: 1 friendly, 2 neutral, 3 hostile
  int defenders = 0;             // 12: defence ships it can launch
  std::string population;        // 13 (shown as written)
  std::string description;       // 14

  bool isPlayer() const { return kind == ObjectKind::player; }
  bool isGate() const { return kind == ObjectKind::wormhole; }
  double mapX() const { return cellX * MAP_CELL; }
  double mapY() const { return cellY * MAP_CELL; }
};

// enemyShips: the row number is the enemy class.
struct EnemyClassRow {
  std::string name;    // 1 (not read by play)
  double firepower = 0;  // 3
  double hull = 0;       // 7
  double shields = 0;    // 8
  double xp = 0;         // 9
  double reward = 0;     // 10
  int frame = 0;         // 11: frame of the enemy sequence
};

// asteroidFields: any number of rows per sector, filled in row order.
struct AsteroidFieldRow {
  int sector = 0;               // 1
  double x = 0, y = 0;          // 2, 3: centre, point or start of a line (map units)
  double radius = 0;            // 4: arcs only; circles always use 8000
  double x2 = 0, y2 = 0;        // 5, 6: end of a line
  std::string shape;            // 7: "circle", "arc", "point", "line"
  double startAngle = 0, endAngle = 0;  // 8, 9: degrees
  int points = 0;               // 10
  int perPoint = 0;             // 11
  double scatter = 0;           // 12: map units
  std::string content;          // 13: "asteroids", "mines", "cargo"
};

// commodities: the row number is the commodity number.
struct CommodityRow {
  int number = 0;      // 1
  std::string name;    // 2
  double value = 0;    // 3: credits per unit of mined or found goods
};

// tradeMatrix: one row per trading planet or base. prices[k - 1] is
// commodity k's signed price: negative means the place sells it.
struct TradeMatrixRow {
  int id = 0;                      // 1
  std::array<double, 38> prices{};  // 2..39
  double price(int commodity) const { return prices[size_t(commodity - 1)]; }
};

struct BeamRow {
  int number = 0;       // 1
  std::string name;     // 2
  int weaponClass = 0;  // 3
  int icon = 0;         // 4
  double shieldDamage = 0, hullDamage = 0;  // 5, 6
  double range = 0;     // 7: map units
  double rateOfFire = 0;  // 8: the repeat interval is (7.6 - rate) x 150 ms
  double energy = 0;    // 9
  double price = 0;     // 10
  double tradeIn = 0;   // 11
  int projectile = 0;   // 12
};

struct MissileRow {
  int number = 0;       // 1
  std::string name;     // 2
  int weaponClass = 0;  // 3
  int icon = 0;         // 5
  double shieldDamage = 0, hullDamage = 0;  // 6, 7
  double range = 0;     // 8
  double price = 0;     // 9
  double tradeIn = 0;   // 10
  int frame = 0;        // 11: frame of the missile sequence
};

struct TurretRow {
  int number = 0;       // 1
  std::string name;     // 2
  int weaponClass = 0;  // 3
  int icon = 0;         // 4
  double shieldDamage = 0, hullDamage = 0;  // 5, 6
  double range = 0;     // 7
  double rateOfFire = 0;  // 8
  double energy = 0;    // 9
  double price = 0;     // 10
  double tradeIn = 0;   // 11
};

struct MissionRow {
  int id = 0;            // 2: ids above 999 are the jobs the board offers
  double reward = 0;     // 3: base reward; the pay adds 100 x the sector
  int steps = 0;         // 4
  std::string type;      // 5
  bool flag = false;     // 6
  std::string title;     // 7
  std::string briefing;  // 8: "||" breaks a paragraph
  std::string success;   // 9
  bool offered() const { return id > 999; }
};

// missionSpawns: the rows of a step are those of its mission id and step.
struct MissionSpawnRow {
  int mission = 0;        // 1
  int step = 0;           // 2
  std::string label;      // 3
  std::string kind;       // 4
  double radius = 0;      // 7: sensor radius of a beacon or trigger, map units
  int count = 0;          // 8: enemies, or items to collect for "missionCargo"
  int enemyClass = 0;     // 9 when a number
  std::string radioText;  // 9 when a text (a civilian's radio line)
  int frame = 0;          // 10
  std::string action;     // 11
  std::string message;    // 12: status line when the step is done
};

}  // namespace galactic
