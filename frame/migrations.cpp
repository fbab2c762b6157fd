/*
 * Repairs, grows and renames stored rows in place, and settles single settings keys. Rows are
 * counted from 1, and a fleet's row count is the only sign of its numbering: below 20 rows the old
 * one holds, from 20 the new one. The order of the fleet steps therefore matters: repair, top-up
 * to 15 rows, step 9, the 20-ship step, then the level-12 renames. Nothing is saved here; the
 * results tell the caller whether a record changed.
 */
#include "frame/migrations.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "frame/records.h"
#include "frame/translations.h"

namespace frame {

namespace {

// Anything but a list counts as having no rows, so hasRow refuses every row number for it.
int rowCount(const Table& list) { return list.is_array() ? int(list.size()) : 0; }

bool hasRow(const Table& list, int i) { return i >= 1 && i <= rowCount(list) && list[size_t(i - 1)].is_array(); }

void setClass(Table& ships, int row, const char* cls) {
  if (hasRow(ships, row)) setField(ships[size_t(row - 1)], ship::CLASS, cls);
}

// A name the player chose is never overwritten: the row is renamed only
// while it still holds a name the game gave it.
void renameIfGiven(Table& ships, int row, std::initializer_list<const char*> given, const char* name) {
  if (!hasRow(ships, row)) return;
  Table& r = ships[size_t(row - 1)];
  std::string now = textField(r, ship::NAME);
  for (const char* g : given)
    if (now == g) {
      setField(r, ship::NAME, name);
      return;
    }
}

// The position counts from 1, and one past the end is cut back to the end, so the row is then
// appended.
void insertRow(Table& ships, int before, Table row) {
  size_t at = std::min(size_t(before - 1), ships.size());
  ships.insert(ships.begin() + std::ptrdiff_t(at), std::move(row));
}

bool hasText(const Table& row, int field) { return !textField(row, field).empty(); }

bool listOf(const Table& row, int fields) { return row.is_array() && row.size() >= size_t(fields); }

// The fleet a first start ends with, for repairs in the current numbering.
const Table& finalFleet() {
  // Built once, on first use, by taking default rows 1 to 15 through the real steps, so a repaired
  // row agrees with a migrated one. Step 9 has to run before the 20-ship step, since it does
  // nothing once there are 20 rows.
  static const Table fleet = [] {
    Table t = Table::array();
    for (int k = 1; k <= FLEET_FIRST_WRITTEN; ++k) t.push_back(defaultFleetRow(k));
    migrateFleetStep9(t);
    migrateFleetTo20(t);
    migrateFleetStep11(t);
    return t;
  }();
  return fleet;
}

// Rows missing below `least` count as malformed too: the growth steps would
// otherwise stretch a cut record into a layout no version wrote.
template <class HasShape, class Fresh>
int repairRows(Table& list, int defaults, HasShape hasShape, Fresh fresh, int least = 0) {
  if (!list.is_array()) return 0;
  int replaced = 0;
  // The start is taken from the row count once, before rows are added: with 10 rows and a least of
  // 13, rows 11, 12 and 13 are appended and counted.
  for (int i = rowCount(list) + 1; i <= least; ++i, ++replaced) list.push_back(fresh(i));
  for (int i = 1; i <= std::min(defaults, rowCount(list)); ++i) {
    Table& row = list[size_t(i - 1)];
    if (hasShape(row)) continue;
    row = fresh(i);
    ++replaced;
  }
  return replaced;
}

}  // namespace

bool missionRowHasShape(const Table& row) {
  return listOf(row, mission::FIELD_COUNT) && hasText(row, mission::SECTOR_NAME);
}
bool fleetRowHasShape(const Table& row) {
  return listOf(row, ship::FIELD_COUNT) && hasText(row, ship::CLASS) && hasText(row, ship::NAME);
}
bool galacticRowHasShape(const Table& row) {
  return listOf(row, gship::FIELD_COUNT) && hasText(row, gship::CLASS) && hasText(row, gship::NAME);
}

int repairMissionRows(Table& missions) {
  return repairRows(missions, MISSION_COUNT, missionRowHasShape, [](int i) {
    // The faction step would write this value over a lower level's anyway.
    Table row = defaultMissionRow(i);
    if (i <= 52) setField(row, mission::FACTION, factionAfterStep7(i));
    return row;
  }, MISSIONS_FIRST_WRITTEN);
}

int repairFleetRows(Table& ships) {
  // The layout is judged before any repair. A short fleet is filled only to 13 rows here, which
  // leaves rows 14 and 15 to topUpFleet.
  if (rowCount(ships) < FLEET_COUNT) {
    int n = repairRows(ships, FLEET_FIRST_WRITTEN, fleetRowHasShape, [](int k) { return defaultFleetRow(k); },
                       FLEET_OLDEST);
    // The old numbering has no row past 15 to fall back on, and the 20-ship
    // step brings the rows of the new one: a malformed extra row goes.
    for (int k = rowCount(ships); k > FLEET_FIRST_WRITTEN; --k)
      if (!fleetRowHasShape(ships[size_t(k - 1)])) {
        // Walking down from the last row means an erase shifts only rows already checked.
        ships.erase(ships.begin() + (k - 1));
        ++n;
      }
    return n;
  }
  return repairRows(ships, FLEET_COUNT, fleetRowHasShape, [](int k) { return finalFleet()[size_t(k - 1)]; });
}

int repairGalacticRows(Table& gships) {
  return repairRows(gships, GALACTIC_COUNT, galacticRowHasShape, [](int i) { return defaultGalacticRow(i); });
}

// Rows land under their own numbers only if the list holds exactly first - 1 rows beforehand,
// because the block is appended whole and not cut to the gap. Blocks must therefore be added in
// ascending order.
bool growMissionBlock(Table& missions, int below, int first, int last) {
  if (!missions.is_array() || rowCount(missions) >= below) return false;
  for (int i = first; i <= last; ++i) missions.push_back(defaultMissionRow(i));
  return true;
}

// Overwrites whatever faction is stored. A list shorter than 52 rows is handled as far as it goes,
// and entries that are not lists are skipped.
void setFactions(Table& missions) {
  for (int i = 1; i <= 52; ++i)
    if (hasRow(missions, i)) setField(missions[size_t(i - 1)], mission::FACTION, factionAfterStep7(i));
}

bool topUpFleet(Table& ships) {
  if (!ships.is_array() || rowCount(ships) >= FLEET_FIRST_WRITTEN) return false;
  // On a fleet of 13 rows these two land as rows 14 and 15, the numbers their defaults were made
  // for.
  ships.push_back(defaultFleetRow(14));
  ships.push_back(defaultFleetRow(15));
  return true;
}

// True says that the old layout was found, even if row 11 kept a name of the player's own.
bool migrateFleetStep9(Table& ships) {
  if (rowCount(ships) >= FLEET_COUNT) return false;
  setClass(ships, 5, "Meridian");
  setClass(ships, 11, "Monarch");
  renameIfGiven(ships, 11, {"Starwright"}, "Regent");
  return true;
}

bool migrateFleetTo20(Table& ships) {
  if (!ships.is_array() || rowCount(ships) >= FLEET_COUNT) return false;
  // Inserting at 6 before 5 lets both numbers refer to the old layout. Old row 5 ends as row 6,
  // Zephyr as row 7, and old rows 6 to 15 move up by two to 8 to 17, so the three appended rows
  // make 18 to 20.
  insertRow(ships, 6, addedFleetRow("Zephyr"));
  insertRow(ships, 5, addedFleetRow("Pioneer"));
  for (const char* cls : {"Nimbus", "Cruiser", "Nova B"}) ships.push_back(addedFleetRow(cls));
  // From here on the numbers are the new ones: row 10 was row 8, row 12 was row 10 and row 17 was
  // row 15. Moving these lines above the inserts would change other ships.
  renameIfGiven(ships, 3, {"Fearless"}, "Orion");
  renameIfGiven(ships, 4, {"Dauntless"}, "Hyperion");
  renameIfGiven(ships, 11, {"Guardian"}, "Warden");
  setClass(ships, 10, "Aquila");
  setClass(ships, 12, "Pathfinder");
  renameIfGiven(ships, 12, {"Odyssey"}, "Wayfarer");
  setClass(ships, 17, "Battlecruiser");
  renameIfGiven(ships, 17, {"Shadow"}, "Nightfall");
  return true;
}

// There is no check of the row count, so this must follow the 20-ship step, whose numbering it
// uses. Rows 11 and 12 accept two names each because that step may already have renamed them. A
// second run changes nothing, as no new name is among the given ones of its row.
void migrateFleetStep11(Table& ships) {
  renameIfGiven(ships, 5, {"PX"}, "Trailblazer");
  renameIfGiven(ships, 6, {"Sentinel"}, "Equinox");
  renameIfGiven(ships, 7, {"Kestrel"}, "Swift Wind");
  renameIfGiven(ships, 8, {"Venture"}, "Perseverance");
  renameIfGiven(ships, 10, {"Stalwart"}, "Talon");
  renameIfGiven(ships, 11, {"Guardian", "Warden"}, "Bulwark");
  renameIfGiven(ships, 12, {"Odyssey", "Wayfarer"}, "Compass");
  renameIfGiven(ships, 19, {"Durendal"}, "Brightblade");
}

void topUpSettings(Table& s) {
  if (!hasKey(s, "taptofire")) s["taptofire"] = 0;
  if (hasKey(s, "credits")) {
    // Credits round down, so 12.7 becomes 12, while crystals round up, so 3.2 becomes 4. Values
    // that are not numbers stay as stored.
    if (s["credits"].is_number()) s["credits"] = numberValue(std::floor(s["credits"].get<double>()));
    // A fraction of a crystal left by a reward counts as a whole one.
    if (hasKey(s, "crystals") && s["crystals"].is_number())
      s["crystals"] = numberValue(std::ceil(s["crystals"].get<double>()));
  }
  if (!hasKey(s, "fleet")) s["fleet"] = "Auroran";
  if (!hasKey(s, "download")) s["download"] = 0;
  // Exactly 1000 is not enough. The flag is only ever raised here, so a later drop in prestige
  // leaves it at 1.
  if (numKey(s, "prestige") > 1000) s["download"] = 1;
}

// Only lowers a count: 5 becomes 2, while 0, 1 and 2 stay.
void clampRepairKits(Table& s) {
  for (const char* k : {"shieldrepairs", "hullrepairs"})
    if (numKey(s, k) > 2) s[k] = 2;
}

// The device code matters only while no language is stored: "de-AT" is cut to "de" and fills the
// record. After that the stored language decides, and lang is always derived back from it. A
// change to lang alone is not reported, since only the record needs saving.
bool settleLanguage(std::string& lang, Table& s) {
  if (lang.empty()) lang = "en";
  lang = lang.substr(0, 2);
  bool changed = false;
  if (textKey(s, "language").empty()) {
    s["language"] = languageOfCode(lang);
    changed = true;
  }
  lang = codeOfLanguage(textKey(s, "language"));
  return changed;
}

bool settleCurrentShip(Table& s) {
  double cs = numKey(s, "currentship", 0);
  // A missing key reads as 0 and fails the range; 3.5 is in range but fails the comparison with
  // its floor. Both are reset to 1.
  if (cs >= 1 && cs <= FLEET_COUNT && cs == std::floor(cs)) return false;
  s["currentship"] = 1;
  return true;
}

}  // namespace frame
