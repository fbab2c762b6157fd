#include "frame/hub_load.h"

#include <functional>

#include "engine/log.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/migrations.h"
#include "frame/records.h"
#include "frame/translations.h"

namespace frame {

namespace {

enum class Kind { list, keyed };

// Loads a record, or writes its defaults when it reads as nothing. A file
// that exists but does not decode (or holds the wrong kind of table) is set
// aside as "<name>.bad" first, so the player's data can still be recovered.
Table loadOrCreate(const std::string& name, Kind kind, const std::function<Table()>& defaults) {
  LoadResult r = loadTable2Status(name);
  bool rightKind = r.table && (kind == Kind::list ? r.table->is_array() : r.table->is_object());
  if (rightKind) return std::move(*r.table);
  if (r.status == LoadStatus::undecodable || r.status == LoadStatus::notATable || r.table) {
    if (setAsideAsBad(name)) eng::logLine(name + " does not decode; kept as " + name + ".bad");
  }
  Table t = defaults();
  saveTable2(t, name);
  return t;
}

int level(const Table& s) { return int(numKey(s, "upgradelevel", 0)); }

void loadMissions(AppState& a) {
  a.myMissions = loadOrCreate("ms.json", Kind::list, [] {
    Table t = Table::array();
    for (int i = 1; i <= 30; ++i) t.push_back(defaultMissionRow(i));
    return t;
  });
  // Each block is appended whole by row count alone: 30 rows become 52, 60
  // and 76, saved after each block.
  if (growMissionBlock(a.myMissions, 50, 31, 52)) saveTable2(a.myMissions, "ms.json");
  if (growMissionBlock(a.myMissions, 60, 53, 60)) saveTable2(a.myMissions, "ms.json");
  if (growMissionBlock(a.myMissions, 76, 61, 76)) saveTable2(a.myMissions, "ms.json");
}

void loadSettings(AppState& a) {
  Table& s = a.mySettings;
  s = loadOrCreate("st2.json", Kind::keyed, freshSettings);
  topUpSettings(s);
  if (!hasKey(s, "version")) {
    addVersion2Keys(s);
    saveTable2(s, "st2.json");
  }
  clampRepairKits(s);
  settleCurrentShip(s);
  a.shipselect = int(numKey(s, "currentship", 1));
  if (settleLanguage(a.lang, s)) saveTable2(s, "st2.json");
  setRankTitles();
  s["timesrun"] = numberValue(numKey(s, "timesrun", 0) + 1);
  saveTable2(s, "st2.json");
}

void loadFleetAndMigrate(AppState& a) {
  Table& s = a.mySettings;
  a.myShips = loadOrCreate("sh.json", Kind::list, [] {
    Table t = Table::array();
    for (int k = 1; k <= FLEET_FIRST_WRITTEN; ++k) t.push_back(defaultFleetRow(k));
    return t;
  });
  if (topUpFleet(a.myShips)) saveTable2(a.myShips, "sh.json");

  if (level(s) < 7) {
    setFactions(a.myMissions);
    saveTable2(a.myMissions, "ms.json");
    s["upgradelevel"] = 7;
    saveTable2(s, "st2.json");
  }
  if (level(s) < 8) {
    s["difficulty"] = "normal";
    s["upgradelevel"] = 8;  // saved with the next step, which always follows
  }
  if (level(s) < 10) {
    if (migrateFleetStep9(a.myShips)) saveTable2(a.myShips, "sh.json");
    s["upgradelevel"] = 10;
    saveTable2(s, "st2.json");
  }
  if (migrateFleetTo20(a.myShips)) saveTable2(a.myShips, "sh.json");
  if (level(s) < SCHEMA_LEVEL) {
    migrateFleetStep11(a.myShips);
    saveTable2(a.myShips, "sh.json");
    s["upgradelevel"] = SCHEMA_LEVEL;
    saveTable2(s, "st2.json");
  }
}

}  // namespace

void hubLoad() {
  AppState& a = app();
  loadMissions(a);
  loadSettings(a);
  a.myCargo = loadOrCreate("cg.json", Kind::list, [] { return Table::array(); });
  a.levels = prestigeLevels();
  loadFleetAndMigrate(a);
  a.myGShips = loadOrCreate("shg.json", Kind::list, [] {
    Table t = Table::array();
    for (int i = 1; i <= GALACTIC_COUNT; ++i) t.push_back(defaultGalacticRow(i));
    return t;
  });
  a.myShipDesc = shipDescriptions();
}

}  // namespace frame
