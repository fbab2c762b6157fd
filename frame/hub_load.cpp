#include "frame/hub_load.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/migrations.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"

namespace frame {

namespace {

int level(const Table& s) { return checkedInt(s, "upgradelevel", 0); }

// The file as it was is set aside before the mended copy replaces it, so
// what the mend threw away can still be recovered.
void keepAsBadAndSave(PlayerRecords& rec, Record r, const std::string& what) {
  const std::string name = fileOf(r);
  if (setAsideAsBad(name)) eng::logLine(name + " " + what + "; kept as " + name + ".bad");
  rec.save(r);
}

void repairRows(PlayerRecords& rec, Record r, int (*repair)(Table&)) {
  if (int n = repair(rec.held(r)); n > 0) keepAsBadAndSave(rec, r, "had " + std::to_string(n) + " malformed rows");
}

// A currency that is there but is no number is malformed: it takes its
// fresh-record value, as a record that does not decode would.
void repairCurrencies(PlayerRecords& rec) {
  Table& s = rec.held(Record::settings);
  const Table fresh = freshSettings();
  bool mended = false;
  for (const char* k : {"credits", "crystals", "prestige"}) {
    if (!hasKey(s, k) || (s[k].is_number() && std::isfinite(s[k].get<double>()))) continue;
    s[k] = fresh[k];
    mended = true;
  }
  if (mended) keepAsBadAndSave(rec, Record::settings, "had a malformed currency");
}

void loadMissions(AppState& a) {
  PlayerRecords rec(a);
  rec.loadOrCreate(Record::missions, [] {
    Table t = Table::array();
    for (int i = 1; i <= MISSIONS_FIRST_WRITTEN; ++i) t.push_back(defaultMissionRow(i));
    return t;
  });
  repairRows(rec, Record::missions, repairMissionRows);
  // Each block is appended whole by row count alone: 30 rows become 52, 60
  // and 76, saved after each block.
  if (growMissionBlock(a.myMissions, 50, 31, 52)) rec.save(Record::missions);
  if (growMissionBlock(a.myMissions, 60, 53, 60)) rec.save(Record::missions);
  if (growMissionBlock(a.myMissions, 76, 61, 76)) rec.save(Record::missions);
}

void loadSettings(AppState& a) {
  PlayerRecords rec(a);
  rec.loadOrCreate(Record::settings, freshSettings);
  repairCurrencies(rec);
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
  repairRows(rec, Record::fleet, repairFleetRows);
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
  repairRows(rec, Record::galacticFleet, repairGalacticRows);
  a.myShipDesc = shipDescriptions();
}

}  // namespace frame
