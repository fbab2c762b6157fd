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
