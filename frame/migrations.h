#pragma once
// The steps that bring stored records up to the current schema (level 12)
// and fill them to their current size. Plain functions over the record data;
// the hub-load sequence decides when each runs and saves what it changed.
#include <string>

#include "frame/file.h"

namespace frame {

constexpr int SCHEMA_LEVEL = 12;

// Mission list growth: appends the whole block of rows first..last when the
// list has fewer than `below` rows. True when it appended.
bool growMissionBlock(Table& missions, int below, int first, int last);
// Field 16 (enemy faction) of rows 1-52 takes the values of the current list.
void setFactions(Table& missions);

// Fleet top-up: fewer than 15 rows gain copies of default rows 14 and 15.
bool topUpFleet(Table& ships);
// Class changes of rows 5 and 11 and the rename of row 11, in the row
// numbering before the 20-ship step; only while the fleet has that layout
// (fewer than 20 rows). True when it changed the fleet.
bool migrateFleetStep9(Table& ships);
// The 20-ship step: two inserted rows, three appended, then classes and
// names in the new numbering. Only for a fleet of fewer than 20 rows.
bool migrateFleetTo20(Table& ships);
// The renames of the level-12 step.
void migrateFleetStep11(Table& ships);

// Row repair. A row keeps its shape while it is a list of at least its row
// type's fields whose class and name (a mission's sector name) are texts
// that are not empty; values of the wrong type in such a row are left to the
// readers. A row without its shape becomes the fresh default row of the same
// number, in the layout the record's row count shows (the fleet's old
// 15-row numbering below 20 rows); rows past the defaults are left, but for
// a malformed row past 15 in the old numbering, which is dropped. A mission
// list shorter than the first written one and a fleet shorter than the
// oldest (13 rows) gain the missing default rows as well. Each returns how
// many rows it replaced, added or dropped.
constexpr int MISSIONS_FIRST_WRITTEN = 30;
constexpr int FLEET_OLDEST = 13;
bool missionRowHasShape(const Table& row);
bool fleetRowHasShape(const Table& row);
bool galacticRowHasShape(const Table& row);
int repairMissionRows(Table& missions);
int repairFleetRows(Table& ships);
int repairGalacticRows(Table& gships);

// Settings top-ups kept at every hub load: control mode, rounded currencies,
// fleet skin and the ship-pack flag.
void topUpSettings(Table& settings);
// At most two repair kits of each kind after a hub load.
void clampRepairKits(Table& settings);
// Settles lang to one of the ten codes through the stored language; fills an
// empty language from lang. True when the record changed and must be saved.
bool settleLanguage(std::string& lang, Table& settings);
// A current ship outside 1..20 becomes 1. True when it changed.
bool settleCurrentShip(Table& settings);

}  // namespace frame
