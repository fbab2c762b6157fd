#pragma once
// The layout of the player's records: the mission list, the sector and
// galactic fleets, the settings and the cargo hold (their files, loading and
// saving are in player_records.h). Positional records are JSON arrays of
// rows, and a row's fields are numbered from 1 as the saved format numbers
// them; keyed records are JSON objects. Read and write fields through the
// accessors here: a short row, a field of the wrong type, a number no field
// can hold or a missing row reads as the field's default, so a damaged
// record never crashes a reader.
#include <cstddef>
#include <string>
#include <vector>

#include "frame/file.h"

namespace frame {

// Positional fields of a mission row (SectorMissionRecord).
namespace mission {
enum Field {
  SECTOR_NAME = 1, OBJECTIVE, REWARD, COMPLETED, STARBASES, PLANETS, BLACK_HOLES, SUNS, ENEMY_SHIPS, COMMANDERS,
  FLEET_COMMANDERS, CLOAKED, EXTRA_A, EXTRA_B, FLAG, FACTION, EVENT_A, EVENT_A_RATE, EVENT_B, EVENT_B_RATE,
  FIELD_COUNT = EVENT_B_RATE
};
}  // namespace mission

// Positional fields of a sector-fleet row (ShipRecord). Bonus of upgrade
// kind k (1..10) is field 14 + k, added to the figure ten fields before.
namespace ship {
enum Field {
  CLASS = 1, NAME, OWNED, PRICE, ENERGY, SHIELDS, WARP, TORPEDOES, LASER, RATE_OF_FIRE, BATTLE_COMPUTER, IMPULSE,
  RANGE, CARGO, BONUS_FIRST, SPARE = 25, FIELD_COUNT = SPARE
};
constexpr int bonusField(int kind) { return 14 + kind; }
}  // namespace ship

// Positional fields of a galactic-fleet row (GalacticShipRecord). For
// upgrade kind k (1..10) the level is field 32 + k, the gain 42 + k and the
// price factor 52 + k.
namespace gship {
enum Field {
  TIER = 1, CLASS, NAME, OWNED, PRICE, ENERGY, SHIELDS, HULL, SPARE_9, TURRET_MOUNT, WEAPON_CLASS, TORPEDO_HOLD,
  SPARE_13, MAX_SPEED, SENSOR_RANGE, CARGO, RECHARGE, TURN_RATE, ACCELERATION, SPARE_20, SHIELD_BATTERIES, SPARE_22,
  FUEL_CELLS, SPARE_24, COUNTERMEASURES, SPARE_26, IMPULSE_BOOST, BEAM, MISSILE, TURRET, SPARE_31, SPARE_32,
  FIELD_COUNT = 62
};
constexpr int levelField(int kind) { return 32 + kind; }
constexpr int gainField(int kind) { return 42 + kind; }
constexpr int priceFactorField(int kind) { return 52 + kind; }
}  // namespace gship

// ---- field access ----
// Row i (from 1) of a list; an empty row when the list is not a list or is
// shorter.
const Table& rowAt(const Table& list, int i);
// The field (from 1) of a row, or the default when absent, of another type,
// not finite or beyond ROW_NUMBER_LIMIT either way.
double numField(const Table& row, int field, double fallback = 0);
// Every figure of these rows is far below this, so a reader may add two of
// them and take the sum as an int without overflow.
constexpr double ROW_NUMBER_LIMIT = 1e9;
// A whole-number field within [lo, hi], truncated toward zero; the default
// when it is anything else.
int intField(const Table& row, int field, int fallback, int lo, int hi);
std::string textField(const Table& row, int field, const std::string& fallback = "");
// Writes a field, padding a short row with null.
void setField(Table& row, int field, Table value);
// A number as the files write it: whole values without a fraction.
Table numberValue(double v);

// Keyed-record access (the settings record); numKey's default also stands
// for a number that is not finite.
double numKey(const Table& rec, const std::string& key, double fallback = 0);
std::string textKey(const Table& rec, const std::string& key, const std::string& fallback = "");
bool hasKey(const Table& rec, const std::string& key);

// What the shops' rename inputs keep of a typed ship name.
constexpr std::size_t TYPED_SHIP_NAME_MAX = 20;
// A ship's name as shown, cut at a whole character to the longest a name of
// its fleet can be: a shipped row's name, or in the sector fleet a typed one.
std::string shipName(const Table& row);
std::string galacticShipName(const Table& row);

// A few named readers the screens use often.
inline std::string shipClass(const Table& row) { return textField(row, ship::CLASS); }
inline bool shipOwned(const Table& row) { return textField(row, ship::OWNED) == "yes"; }
inline bool missionCompleted(const Table& row) { return textField(row, mission::COMPLETED) == "yes"; }
inline bool galacticShipOwned(const Table& row) { return textField(row, gship::OWNED) == "yes"; }
constexpr int FACTION_COUNT = 7;
inline int missionFaction(const Table& row) { return intField(row, mission::FACTION, 1, 1, FACTION_COUNT); }

// ---- default content ----
constexpr int MISSION_COUNT = 76;
constexpr int FLEET_COUNT = 20;
constexpr int FLEET_FIRST_WRITTEN = 15;
constexpr int GALACTIC_COUNT = 29;
constexpr int MAP_OBJECT_IDS = 541;
constexpr int SECTOR_IDS = 138;

// The row flown in each fleet: the chosen index (`shipselect`) when that
// fleet owns it, else the fleet's first owned row of 1..20, else 1. One index
// serves both fleets, so a ship bought in one is not flown for free in the
// other; the stored choice is left as it is for when play returns.
int flownSectorShip(int chosen, const Table& sectorFleet);
int flownGalacticShip(int chosen, const Table& galacticFleet);

// Mission row i (1..76) as first written (field 16 before the faction step).
Table defaultMissionRow(int i);
// Field 16 of mission rows 1..52 as the faction step sets it.
int factionAfterStep7(int i);
// Row k (1..15) of the fleet written when "sh.json" is missing.
Table defaultFleetRow(int k);
// The five rows the 20-ship step adds, by class.
Table addedFleetRow(const std::string& cls);
// Galactic row i (1..29).
Table defaultGalacticRow(int i);
const std::vector<std::string>& shipDescriptions();
// The 13 prestige thresholds of galactic promotions.
std::vector<double> prestigeLevels();

// The fresh settings record and the keys the version-2 step adds.
Table freshSettings();
void addVersion2Keys(Table& settings);

}  // namespace frame
