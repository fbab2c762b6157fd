// The backup's file name and requests, byte for byte, and the restore's
// checks and migrations on small records.
#include <gtest/gtest.h>

#include "frame/migrations.h"
#include "frame/records.h"
#include "meta/backup_rules.h"
#include "meta/upgrade_catalogue.h"

using namespace meta;
using frame::Table;

namespace {
// Up to 15 rows are the numbered defaults and the rest are alike: fleetOf(20) is 15 defaults and
// five Nimbus rows, while fleetOf(13) never enters the second loop.
Table fleetOf(int n) {
  Table t = Table::array();
  for (int k = 1; k <= std::min(n, 15); ++k) t.push_back(frame::defaultFleetRow(k));
  for (int k = 16; k <= n; ++k) t.push_back(frame::addedFleetRow("Nimbus"));
  return t;
}
Table missionsOf(int n) {
  Table t = Table::array();
  for (int i = 1; i <= n; ++i) t.push_back(frame::defaultMissionRow(i));
  return t;
}
// All rows are identical, so comparing two of these catalogues shows a change of length or content
// but not a change of order. Tests that care where a row ends up need a marked row instead.
Table catalogueOf(int n) {
  Table t = Table::array();
  for (int i = 0; i < n; ++i) t.push_back(Table::array({5, 0, "energy", 100, 500}));
  return t;
}
// The level decides which migrations a test meets. Ship 4 is chosen so that a reset to ship 1
// shows, and the space in the name reaches the settings unescaped.
Table settingsAt(int level) {
  Table s = frame::freshSettings();
  frame::addVersion2Keys(s);
  s["upgradelevel"] = level;
  s["currentship"] = 4;
  s["playername"] = "Jo Ann";
  s["password"] = "pw 1";
  return s;
}
}  // namespace

TEST(UnitMetaBackupRules, FileNameAndRequestsAreExactlyWhatTheServerReads) {
  EXPECT_EQ(backupFileName("Jo Ann", "pw-1"), "Jo Ann~pw-1.json");
  EXPECT_EQ(backupFileName("", "pw"), "");
  EXPECT_EQ(backupFileName("Jo", ""), "");
  EXPECT_EQ(backupFileName("a/b", "pw"), "") << "outside the name rule";

  // Bytes whose Base64 holds "+", "/" and "=".
  std::string bytes = "\xfb\xff\xbf\x01";
  // The first three bytes split into the six-bit values 62, 63, 62, 63, which are "+/+/"; the lone
  // fourth byte gives "AQ" and two padding signs.
  ASSERT_EQ(base64Encode(bytes), "+/+/AQ==");
  // A bare "+" in a form body reads as a space and would corrupt the data, so it must travel as
  // %2B. The space in the file name goes out as %20, while "~", "-" and "." stay as they are.
  EXPECT_EQ(backupUploadBody(bytes, "Jo Ann~pw-1.json"),
            "image_file=%2B%2F%2B%2FAQ%3D%3D&image_filename=Jo%20Ann~pw-1.json");
  EXPECT_EQ(backupUploadUrl("http://s"), "http://s/leaderboard/backupupload.php");
  EXPECT_EQ(restoreUrl("http://s", "Jo Ann~pw-1.json"), "http://s/playerbackups/Jo%20Ann~pw-1.json");
  EXPECT_EQ(base64Decode("+/+/AQ=="), bytes);
  // Three characters are not a whole Base64 group of four, so nothing comes back.
  EXPECT_FALSE(base64Decode("abc"));
}

TEST(UnitMetaBackupRules, OnlyAWholeVersionOneBackupPassesTheCheck) {
  Table good = makeBackup(settingsAt(12), fleetOf(20), missionsOf(76), catalogueOf(200));
  ASSERT_TRUE(checkBackup(good));
  Table noUpgrades = makeBackup(settingsAt(12), fleetOf(20), missionsOf(76), std::nullopt);
  ASSERT_TRUE(checkBackup(noUpgrades));
  // Absent upgrades must stay absent after the check, since the migration tells "no catalogue"
  // from an empty one by this.
  EXPECT_FALSE(checkBackup(noUpgrades)->upgrades);
  Table noShips = good;
  noShips.erase("ships");
  EXPECT_TRUE(checkBackup(noShips)) << "a backup may lack its ships";

  struct Case {
    const char* what;
    std::function<void(Table&)> spoil;
  } cases[] = {
      {"version 2", [](Table& t) { t["version"] = 2; }},
      {"no version", [](Table& t) { t.erase("version"); }},
      {"version as text", [](Table& t) { t["version"] = "1"; }},
      {"no settings", [](Table& t) { t.erase("settings"); }},
      {"settings a list", [](Table& t) { t["settings"] = Table::array(); }},
      {"ships not rows", [](Table& t) { t["ships"] = Table::array({1, 2}); }},
      {"ships a table", [](Table& t) { t["ships"] = Table::object(); }},
      {"too many ships", [](Table& t) { t["ships"].push_back(t["ships"][0]); }},
      {"missions a text", [](Table& t) { t["missions"] = "x"; }},
      {"upgrades not rows", [](Table& t) { t["upgrades"][3] = "row"; }},
      {"an error page", [](Table& t) { t = Table("<html>404</html>"); }},
  };
  // Each case spoils a fresh copy, so one fault cannot hide another. The cases differ from the
  // good backup in one place, such as a 21st ship pushed onto the full list of 20.
  for (auto& c : cases) {
    Table t = good;
    c.spoil(t);
    EXPECT_FALSE(checkBackup(t)) << c.what;
  }
}

TEST(UnitMetaBackupRules, CurrentLayoutRestoresUnchanged) {
  Table settings = settingsAt(12), ships = fleetOf(20), missions = missionsOf(76);
  auto r = migrateBackup(*checkBackup(makeBackup(settings, ships, missions, catalogueOf(200))));
  EXPECT_EQ(r.ships, ships);
  EXPECT_EQ(r.missions, missions);
  EXPECT_EQ(r.settings, settings) << "the current ship is the backup's";
  EXPECT_EQ(r.upgrades, catalogueOf(200));
}

// Eighty rows reach 200 in seven steps. The expected table comes from running the growth directly
// on the same rows, so this test ties the restore to that function and leaves its individual steps
// unchecked.
TEST(UnitMetaBackupRules, AnEightyRowCatalogueTakesAllSevenGrowthSteps) {
  Table old = meta::defaultCatalogue();
  ASSERT_EQ(old.size(), 80u);
  // The index counts from 0, so this marks the eleventh row. The last check finds it again by ship
  // and kind, which would expose a purchase that moved to another ship during growth.
  frame::setField(old[10], meta::upgrade::BOUGHT, 3);  // ship 2, kind 1
  auto r = migrateBackup(*checkBackup(makeBackup(settingsAt(9), fleetOf(15), missionsOf(76), old)));
  ASSERT_TRUE(r.upgrades);
  Table expected = old;
  EXPECT_EQ(meta::growCatalogue(expected), 7);
  EXPECT_EQ(*r.upgrades, expected);
  EXPECT_EQ(r.upgrades->size(), 200u);
  EXPECT_EQ(meta::upgradeState(*meta::catalogueRow(*r.upgrades, 2, 1)).bought, 3) << "kept on its ship";
}

// Level 5 with 52 missions starts below the limit: the level must rise to 7, the current ship go
// from 4 to 1 and the list gain 24 rows. The factions are checked at the first, a middle and the
// last of the 52 missions that came with the backup.
TEST(UnitMetaBackupRules, BelowLevelSevenSetsFactionsAndTheFirstShip) {
  auto r = migrateBackup(*checkBackup(makeBackup(settingsAt(5), fleetOf(20), missionsOf(52), std::nullopt)));
  EXPECT_EQ(frame::numKey(r.settings, "upgradelevel"), 7);
  EXPECT_EQ(frame::numKey(r.settings, "currentship"), 1);
  ASSERT_TRUE(r.missions);
  EXPECT_EQ(r.missions->size(), 76u) << "the list grows to 76";
  for (int i : {1, 30, 52}) EXPECT_EQ(frame::missionFaction(frame::rowAt(*r.missions, i)), frame::factionAfterStep7(i));
  EXPECT_FALSE(r.upgrades) << "no catalogue in the backup leaves ug.json alone";
}

TEST(UnitMetaBackupRules, FifteenShipsBelowNineTakeEveryRenameThenTheNewShips) {
  auto r = migrateBackup(*checkBackup(makeBackup(settingsAt(8), fleetOf(15), missionsOf(76), std::nullopt)));
  // Fatal, because the checks below read rows up to 20. Two of the five new rows go in above old
  // row 11, which is why it is looked up as row 13.
  ASSERT_EQ(r.ships.size(), 20u);
  // Row 5 and row 11 of the 15-ship numbering, moved down by the two rows inserted above them.
  EXPECT_EQ(frame::shipClass(frame::rowAt(r.ships, 6)), "Meridian");
  EXPECT_EQ(frame::shipName(frame::rowAt(r.ships, 13)), "Envoy");
  EXPECT_EQ(frame::shipClass(frame::rowAt(r.ships, 13)), "Monarch");
  EXPECT_EQ(frame::shipClass(frame::rowAt(r.ships, 5)), "Pioneer");
  EXPECT_EQ(frame::shipClass(frame::rowAt(r.ships, 7)), "Zephyr");
  EXPECT_EQ(frame::shipClass(frame::rowAt(r.ships, 18)), "Nimbus");
  EXPECT_EQ(frame::shipClass(frame::rowAt(r.ships, 20)), "Nova B");
  EXPECT_EQ(frame::shipName(frame::rowAt(r.ships, 17)), "R7");
  EXPECT_EQ(frame::numKey(r.settings, "upgradelevel"), 8) << "the renames leave the level";
}

// Leaving out the ships passes the check, so the migration has to supply a fleet. The name, price
// and field count of row 1 pin down which fleet that is.
TEST(UnitMetaBackupRules, AMissingFleetGetsTheRestoresOwnFifteenShips) {
  Table b = makeBackup(settingsAt(12), fleetOf(20), missionsOf(76), std::nullopt);
  b.erase("ships");
  auto r = migrateBackup(*checkBackup(b));
  ASSERT_EQ(r.ships.size(), 20u) << "then grown like any 15-ship fleet";
  EXPECT_EQ(frame::shipName(frame::rowAt(r.ships, 1)), "Calvin");
  EXPECT_EQ(frame::numField(frame::rowAt(r.ships, 1), frame::ship::PRICE), 32000);
  EXPECT_EQ(frame::rowAt(r.ships, 1).size(), size_t(frame::ship::FIELD_COUNT));
}

TEST(UnitMetaBackupRules, ARestoredNameOrPasswordOutsideTheRuleIsEmptied) {
  Table s = settingsAt(12);
  // The name holds slashes and the password is 21 characters long. Both are replaced by empty text
  // and the restore still goes through; neither makes the whole backup fail.
  s["playername"] = "../../evil";
  s["password"] = std::string(21, 'p');
  auto r = migrateBackup(*checkBackup(makeBackup(s, fleetOf(20), missionsOf(76), std::nullopt)));
  EXPECT_EQ(frame::textKey(r.settings, "playername", "?"), "");
  EXPECT_EQ(frame::textKey(r.settings, "password", "?"), "");
  Table noVersion = settingsAt(12);
  // This removes the version key inside the settings, not the backup's own version, which the
  // check insists on.
  noVersion.erase("version");
  auto v = migrateBackup(*checkBackup(makeBackup(noVersion, fleetOf(20), missionsOf(76), std::nullopt)));
  EXPECT_TRUE(frame::hasKey(v.settings, "version")) << "the version-2 keys are added";
}

// Old catalogues grow past 200 rows (140 or 150 rows to 210, 170 to 220):
// every catalogue the growth makes from a shorter one passes the restore's
// check and is restored as it is.
TEST(UnitMetaBackupRules, EveryCatalogueTheGrowthMakesPassesTheCheck) {
  struct Grown {
    int from, to;
  } known[] = {{140, 210}, {150, 210}, {170, 220}, {80, 200}, {199, MOST_CATALOGUE_ROWS}};
  for (auto k : known) {
    Table rows = catalogueOf(k.from);
    // One call has to cover the whole distance here, for example 140 to 210 rows.
    growCatalogue(rows);
    EXPECT_EQ(int(rows.size()), k.to) << k.from;
  }
  // Each load of the shop grows a catalogue until it holds 200 rows or more.
  size_t most = 0;
  for (int n = 1; n < CATALOGUE_ROWS; ++n) {
    Table rows = catalogueOf(n);
    // The loop ends when a call reports no more steps. Every size on the way is checked, not just
    // the final one, because a backup may be made after any of them.
    while (growCatalogue(rows) > 0) {
      most = std::max(most, rows.size());
      ASSERT_TRUE(checkBackup(makeBackup(settingsAt(12), fleetOf(20), missionsOf(76), rows)))
          << n << " rows, grown to " << rows.size();
    }
    // The result is held by value, so it outlives the temporary backup it is taken from.
    auto restored = migrateBackup(*checkBackup(makeBackup(settingsAt(12), fleetOf(20), missionsOf(76), rows))).upgrades;
    ASSERT_TRUE(restored && *restored == rows) << n << " rows, grown to " << rows.size() << ", restored as it is";
  }
  // Equality keeps the bound tight: a constant larger than the growth ever reaches fails here, and
  // the next check shows that one row more is refused.
  EXPECT_EQ(most, size_t(MOST_CATALOGUE_ROWS)) << "the bound is the growth's own largest";
  EXPECT_FALSE(checkBackup(makeBackup(settingsAt(12), fleetOf(20), missionsOf(76), catalogueOf(MOST_CATALOGUE_ROWS + 1))))
      << "more than any catalogue the game makes";
}

// A short fleet gets the hub load's row steps at the restore, so the hub's
// steps find nothing more to do after it; the lengths versions wrote (13, 15
// and 20 rows; shorter ones are repaired to 13) come out at 20.
TEST(UnitMetaBackupRules, ARestoredFleetLeavesTheHubsRowStepsNothingToDo) {
  for (int n : {1, 12, 13, 14, 15, 20}) {
    auto r = migrateBackup(*checkBackup(makeBackup(settingsAt(12), fleetOf(n), missionsOf(76), std::nullopt)));
    // A 14-row fleet is left out of the length check only; the three row steps must still find
    // nothing to do on it.
    if (n != 14) {
      EXPECT_EQ(r.ships.size(), size_t(frame::FLEET_COUNT)) << n << " rows";
    }
    // The steps run on a copy, so the last comparison also catches a change that a step made
    // without reporting it.
    Table again = r.ships;
    EXPECT_EQ(frame::repairFleetRows(again), 0) << n << " rows";
    EXPECT_FALSE(frame::topUpFleet(again)) << n << " rows";
    EXPECT_FALSE(frame::migrateFleetTo20(again)) << n << " rows";
    EXPECT_EQ(again, r.ships) << n << " rows";
  }
}
