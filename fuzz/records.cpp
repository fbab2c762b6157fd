// Whatever JSON decodes, taken as each kind of record: every reader of rows
// and keys, the row repairs and the migrations run on it in memory. Readers
// give only checked values (credits within their one range, a rank within
// the rank table, a flag set only by a 1), texts no longer than their use
// shows (names and passwords within their rule, never cut), a repaired row
// has its shape, and a repair of a repaired record changes nothing.
#include <cmath>

#include "frame/credentials.h"
#include "frame/file.h"
#include "frame/migrations.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "fuzz/support.h"

namespace {

using frame::Table;

// Enough rows and fields to pass every record's size and the fields past it.
constexpr int ROWS = 80;
constexpr int FIELDS = 64;

void readRows(const Table& list) {
  for (int i = 0; i <= ROWS; ++i) {
    const Table& row = frame::rowAt(list, i);
    for (int f = 0; f <= FIELDS; ++f) {
      double v = frame::numField(row, f, 0);
      if (!std::isfinite(v) || std::fabs(v) > frame::ROW_NUMBER_LIMIT) fuzz::fail("a row figure is not checked");
      (void)frame::textField(row, f);
      int n = frame::intField(row, f, -1, 0, 5);
      if (n != -1 && (n < 0 || n > 5)) fuzz::fail("a whole field outside its range");
    }
    int faction = frame::missionFaction(row);
    if (faction < 1 || faction > frame::FACTION_COUNT) fuzz::fail("a faction outside 1..7");
    (void)frame::shipOwned(row);
    if (frame::shipName(row).size() > frame::TYPED_SHIP_NAME_MAX) fuzz::fail("a ship name longer than any shown");
    if (frame::galacticShipName(row).size() > frame::TYPED_SHIP_NAME_MAX)
      fuzz::fail("a galactic ship name longer than any shown");
    (void)frame::missionCompleted(row);
  }
}

void readKeys(const Table& rec) {
  frame::SettingsView v(rec);
  for (double d : {v.crystals(), v.credits(), v.prestige(), v.perObject("unlockedSystems", 3)})
    if (!std::isfinite(d)) fuzz::fail("a settings number is not finite");
  if (v.credits() < 0 || v.credits() > frame::CREDITS_LIMIT) fuzz::fail("credits outside their range");
  if (v.rank() < 1 || v.rank() > frame::RANK_COUNT) fuzz::fail("a rank outside the rank table");
  for (const char* list : {"unlockedSystems", "unlockedJumpgates"})
    for (int i = 1; i <= 3; ++i)
      if (v.perObjectFlag(list, i) != (v.perObject(list, i) == 1)) fuzz::fail("a flag set by another value than 1");
  std::string name = v.playerName(), password = v.password();
  if (!frame::isCredential(name, frame::NAME_LIMIT) || !frame::isCredential(password, frame::PASSWORD_LIMIT))
    fuzz::fail("a name or password outside the rule");
  if (!name.empty() && name != frame::textKey(rec, "playername")) fuzz::fail("a stored name cut into another");
  (void)v.controlMode();
  if (v.currentShip() < 1 || v.currentShip() > frame::FLEET_COUNT) fuzz::fail("current ship outside 1..20");
  for (const char* k : {"timesrun", "upgradelevel", "prestige", "shieldrepairs"})
    if (!std::isfinite(frame::numKey(rec, k))) fuzz::fail("a key's number is not finite");
  (void)v.difficulty();
  (void)v.language();
}

void repairs(const Table& input, int (*repair)(Table&), bool (*hasShape)(const Table&), int defaults) {
  Table t = input;
  repair(t);
  if (t.is_array())
    for (int i = 1; i <= std::min<int>(defaults, int(t.size())); ++i)
      if (!hasShape(t[size_t(i - 1)])) fuzz::fail("a repaired row has no shape");
  if (repair(t) != 0) fuzz::fail("a repaired record is repaired again");
  readRows(t);
}

void migrations(const Table& input) {
  Table ms = input;
  frame::growMissionBlock(ms, 50, 31, 52);
  frame::growMissionBlock(ms, 60, 53, 60);
  frame::growMissionBlock(ms, 76, 61, 76);
  frame::setFactions(ms);
  readRows(ms);

  Table sh = input;
  frame::repairFleetRows(sh);
  frame::topUpFleet(sh);
  frame::migrateFleetStep9(sh);
  frame::migrateFleetTo20(sh);
  frame::migrateFleetStep11(sh);
  readRows(sh);
  if (input.is_array() && sh.size() < size_t(frame::FLEET_COUNT)) fuzz::fail("a migrated fleet has under 20 rows");

  if (!input.is_object()) return;
  Table s = input;
  frame::topUpSettings(s);
  frame::clampRepairKits(s);
  std::string lang = "en";
  frame::settleLanguage(lang, s);
  frame::settleCurrentShip(s);
  double cs = frame::numKey(s, "currentship");
  if (cs < 1 || cs > frame::FLEET_COUNT) fuzz::fail("a settled current ship outside 1..20");
  readKeys(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Table t = Table::parse(fuzz::text(data, size), nullptr, false);
  if (t.is_discarded()) return 0;
  readRows(t);
  readKeys(t);
  repairs(t, frame::repairMissionRows, frame::missionRowHasShape, frame::MISSION_COUNT);
  repairs(t, frame::repairFleetRows, frame::fleetRowHasShape, frame::FLEET_COUNT);
  repairs(t, frame::repairGalacticRows, frame::galacticRowHasShape, frame::GALACTIC_COUNT);
  migrations(t);
  fuzz::endOfInput();
  return 0;
}
