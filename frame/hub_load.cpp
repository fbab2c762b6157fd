#include "frame/hub_load.h"

#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/migrations.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"

namespace frame {

namespace {

int level(const Table& s) { return checkedInt(s, "upgradelevel", 0); }

void loadMissions(AppState& a) {
  PlayerRecords rec(a);
  rec.loadOrCreate(Record::missions, [] {
    Table t = Table::array();
    for (int i = 1; i <= 30; ++i) t.push_back(defaultMissionRow(i));
    return t;
  });
  // Each block is appended whole by row count alone: 30 rows become 52, 60
  // and 76, saved after each block.
  if (growMissionBlock(a.myMissions, 50, 31, 52)) rec.save(Record::missions);
  if (growMissionBlock(a.myMissions, 60, 53, 60)) rec.save(Record::missions);
  if (growMissionBlock(a.myMissions, 76, 61, 76)) rec.save(Record::missions);
}

void loadSettings(AppState& a) {
  PlayerRecords rec(a);
  rec.loadOrCreate(Record::settings, freshSettings);
  Table& s = a.mySettings;
  topUpSettings(s);
  if (!hasKey(s, "version")) {
    addVersion2Keys(s);
    rec.save(Record::settings);
  }
  clampRepairKits(s);
  settleCurrentShip(s);
  a.shipselect = rec.settings().currentShip();
  if (settleLanguage(a.lang, s)) rec.save(Record::settings);
  setRankTitles();
  s["timesrun"] = numberValue(numKey(s, "timesrun", 0) + 1);
  rec.save(Record::settings);
}

void loadFleetAndMigrate(AppState& a) {
  PlayerRecords rec(a);
  Table& s = a.mySettings;
  rec.loadOrCreate(Record::fleet, [] {
    Table t = Table::array();
    for (int k = 1; k <= FLEET_FIRST_WRITTEN; ++k) t.push_back(defaultFleetRow(k));
    return t;
  });
  if (topUpFleet(a.myShips)) rec.save(Record::fleet);

  if (level(s) < 7) {
    setFactions(a.myMissions);
    rec.save(Record::missions);
    s["upgradelevel"] = 7;
    rec.save(Record::settings);
  }
  if (level(s) < 8) {
    s["difficulty"] = "normal";
    s["upgradelevel"] = 8;  // saved with the next step, which always follows
  }
  if (level(s) < 10) {
    if (migrateFleetStep9(a.myShips)) rec.save(Record::fleet);
    s["upgradelevel"] = 10;
    rec.save(Record::settings);
  }
  if (migrateFleetTo20(a.myShips)) rec.save(Record::fleet);
  if (level(s) < SCHEMA_LEVEL) {
    migrateFleetStep11(a.myShips);
    rec.save(Record::fleet);
    s["upgradelevel"] = SCHEMA_LEVEL;
    rec.save(Record::settings);
  }
}

}  // namespace

void hubLoad() {
  AppState& a = app();
  loadMissions(a);
  loadSettings(a);
  PlayerRecords rec(a);
  rec.loadOrCreate(Record::cargo, [] { return Table::array(); });
  a.levels = prestigeLevels();
  loadFleetAndMigrate(a);
  rec.loadOrCreate(Record::galacticFleet, [] {
    Table t = Table::array();
    for (int i = 1; i <= GALACTIC_COUNT; ++i) t.push_back(defaultGalacticRow(i));
    return t;
  });
  a.myShipDesc = shipDescriptions();
}

}  // namespace frame
