// Player records: first start, growth by row count, the schema steps by
// level and fleet size, the settings top-ups, the language and the mends
// for damaged records.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>

#include "engine/storage.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/hub_load.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "harness/harness.h"

namespace {

namespace fs = std::filesystem;
using frame::Table;
using frame::app;

// The sector fleet a first start must end with: class, name, price.
struct FleetRow {
  const char* cls;
  const char* name;
  double price;
};
// Entry i is fleet row i + 1. Both expectFinalFleet and fleetAtLevel10 read this table, so an edit
// here changes the expected result and the stored input together.
const FleetRow FINAL_FLEET[20] = {
    {"Scout", "Valiant", 32000},           {"Escort", "Resolute", 42000},
    {"Cruiser", "Orion", 66000},           {"Cruiser", "Hyperion", 86000},
    {"Pioneer", "Trailblazer", 140000},    {"Meridian", "Equinox", 160000},
    {"Zephyr", "Swift Wind", 220000},      {"Medium Cruiser", "Perseverance", 280000},
    {"Medium Cruiser", "Horizon", 360000}, {"Aquila", "Talon", 540000},
    {"Heavy Cruiser", "Bulwark", 920000},  {"Pathfinder", "Compass", 1600000},
    {"Monarch", "Regent", 2100000},     {"Nova", "Nova Prime", 3800000},
    {"Vanguard", "Bastion", 2900000},      {"Experimental", "Prototype X", 3800000},
    {"Battlecruiser", "Nightfall", 4600000}, {"Nimbus", "Apollo", 1200000},
    {"Cruiser", "Brightblade", 3200000},     {"Nova B", "Tempest", 5600000},
};

// Tests put records on disk with store, run hubLoad, then look at the files through stored, at the
// live state through app(), and at the number and size of the writes through saves. The rename
// hook fills saves, so only writes that reach their final name are counted.
class RecordsTest : public ::testing::Test {
protected:
  // Runs more than once per test, because store calls it to put the hook back. It must therefore
  // stay repeatable, and anything it sets, such as the language, is reset by each store.
  void SetUp() override {
    frame::loadTranslations();
    app().lang = "en";
    // Every completed save, heard at the storage's rename step.
    h.rt().storage().renameFile = [this](const std::string& from, const std::string& to) {
      // The hook stands in for the storage's own rename, so it has to move the file itself. A
      // failed move returns false and leaves no entry in saves.
      if (std::rename(from.c_str(), to.c_str()) != 0) return false;
      std::string n = std::filesystem::path(to).filename().string();
      // The file already has its final name here, so it is read back the way a later load would
      // read it. loadTable2 takes the bare name, hence the directory is stripped first.
      auto t = frame::loadTable2(n);
      // A list is noted by its row count, so a fleet of 20 gives 20. Keyed records such as the
      // settings, and files that do not decode, give -1.
      saves[n].push_back(t && t->is_array() ? int(t->size()) : -1);
      return true;
    };
  }

  // Puts a record on disk as a test's starting point. The hook is taken off for the write and
  // restored by SetUp, so the preparation is not mistaken for a save made by hubLoad.
  void store(const std::string& name, const Table& t) {
    h.rt().storage().renameFile = nullptr;
    ASSERT_TRUE(frame::saveTable2(t, name));
    SetUp();
    // Tests that loop over cases reuse one fixture, so the entries left by the previous round's
    // hubLoad go too. Store must come before the load whose saves are being counted.
    saves.clear();
  }
  // A file that cannot be loaded comes back as a null Table. That differs from an empty list, so
  // comparing with Table::array() also proves that the file exists.
  Table stored(const std::string& name) {
    auto t = frame::loadTable2(name);
    return t ? *t : Table();
  }
  // Indexing the map adds an empty list for a file that was never saved, which makes its count 0.
  int saveCount(const std::string& n) { return int(saves[n].size()); }

  // Settings at a schema level, already past the version-2 step.
  static Table settingsAt(int level) {
    Table s = frame::freshSettings();
    frame::addVersion2Keys(s);
    s["upgradelevel"] = level;
    s["language"] = "English";
    // A fresh record ends with "normal", so starting from "hard" makes it visible whether a schema
    // step has reset the difficulty.
    s["difficulty"] = "hard";
    return s;
  }
  static Table missions(int n) {
    Table t = Table::array();
    for (int i = 1; i <= n; ++i) t.push_back(frame::defaultMissionRow(i));
    return t;
  }
  // Rows in the layout of the first fleet, before the schema steps insert ships: row 5 here ends
  // as row 6, and row 11 as row 13.
  static Table firstWrittenFleet(int n) {
    Table t = Table::array();
    for (int k = 1; k <= n; ++k) t.push_back(frame::defaultFleetRow(k));
    return t;
  }
  // The current fleet with the names it held before the level-12 renames.
  static Table fleetAtLevel10() {
    Table t = Table::array();
    for (auto& r : FINAL_FLEET) {
      Table row = Table::array({r.cls, r.name, "no", r.price});
      // Four named fields plus 21 zeros make the 25 fields of a ship row. The zeros do no harm,
      // since expectFinalFleet compares only class, name and price.
      for (int f = 5; f <= 25; ++f) row.push_back(0);
      t.push_back(row);
    }
    t[0][2] = "yes";
    // The keys are row numbers counted from 1, so row 5 holds "PX" here where the final table has
    // "Trailblazer". Rows not listed already have their final names.
    const std::map<int, const char*> before = {{5, "PX"},      {6, "Sentinel"}, {7, "Kestrel"},  {8, "Venture"},
                                               {10, "Stalwart"}, {11, "Warden"},  {12, "Wayfarer"}, {19, "Durendal"}};
    for (auto& [row, name] : before) t[size_t(row - 1)][1] = name;
    return t;
  }

  void expectFinalFleet(const Table& ships) {
    // The size is asserted first, so a fleet of the wrong length stops the helper before it
    // compares rows. rowAt counts from 1 and FINAL_FLEET from 0, hence the i - 1 below.
    ASSERT_EQ(ships.size(), 20u);
    for (int i = 1; i <= 20; ++i) {
      const Table& row = frame::rowAt(ships, i);
      EXPECT_EQ(frame::shipClass(row), FINAL_FLEET[i - 1].cls) << "row " << i;
      EXPECT_EQ(frame::shipName(row), FINAL_FLEET[i - 1].name) << "row " << i;
      EXPECT_EQ(frame::numField(row, frame::ship::PRICE), FINAL_FLEET[i - 1].price) << "row " << i;
    }
  }

  harness::Harness h;
  // File name to the row counts of its completed saves, in the order they happened. For example,
  // {52, 60, 76} means three saves of a growing list.
  std::map<std::string, std::vector<int>> saves;
};

// The two empty subclasses give one fixture two suite names, so either group can be selected with
// a gtest filter.
class UnitFrameRecords : public RecordsTest {};
class ScenarioFrameHubLoad : public RecordsTest {};

// Nothing is stored beforehand, so the load has to create each of the five files, and the same run
// also takes the new records through to the current schema level.
TEST_F(ScenarioFrameHubLoad, FirstStartWritesEveryRecordFromDefaults) {
  frame::hubLoad();

  Table ms = stored("ms.json");
  ASSERT_EQ(ms.size(), 76u);
  std::set<std::string> names;
  for (int i = 1; i <= 76; ++i) {
    const Table& row = frame::rowAt(ms, i);
    ASSERT_EQ(row.size(), 20u);
    std::string n = frame::textField(row, frame::mission::SECTOR_NAME);
    EXPECT_TRUE(n.size() >= 2 && n.size() <= 10) << n;
    // The set drops duplicates, so its size of 76 after the loop proves that no two sectors share
    // a name.
    names.insert(n);
    // The reward follows from the row number: 7000 for row 1, 82000 for row 76.
    EXPECT_EQ(frame::numField(row, frame::mission::REWARD), 6000 + 1000 * i);
    EXPECT_EQ(frame::textField(row, frame::mission::COMPLETED), "no");
  }
  EXPECT_EQ(names.size(), 76u);
  // The rows picked sit at the seams of the blocks the list grows by: 31 and 52 begin and end one,
  // 53 and 60 the next, 61 and 76 the last. A block shifted by one row would show here.
  EXPECT_EQ(frame::textField(frame::rowAt(ms, 31), 1), "Bering");
  EXPECT_EQ(frame::textField(frame::rowAt(ms, 52), 1), "New York");
  EXPECT_EQ(frame::textField(frame::rowAt(ms, 53), 1), "Dyson");
  EXPECT_EQ(frame::textField(frame::rowAt(ms, 60), 1), "Ursae");
  EXPECT_EQ(frame::textField(frame::rowAt(ms, 61), 1), "Alcor");
  EXPECT_EQ(frame::textField(frame::rowAt(ms, 76), 1), "Ceberus");
  // Factions after the faction step, and a few figures across the blocks.
  const std::vector<std::pair<int, int>> factions = {{17, 5}, {19, 4}, {22, 6}, {24, 1}, {39, 7}, {41, 6}, {76, 7}};
  for (auto [row, f] : factions) EXPECT_EQ(frame::missionFaction(frame::rowAt(ms, row)), f) << "row " << row;
  // Comparing whole rows covers the fields that no separate check reads. Numbers compare by value,
  // so the JSON type they are stored in does not matter.
  EXPECT_EQ(frame::rowAt(ms, 1), Table::parse(R"(["Sol","Destroy all the enemy.",7000,"no",4,15,15,30,25,2,0,0,0,0,0,1,
      "starbaseunderattack",0.06,"tractor",0.12])"));
  EXPECT_EQ(frame::numField(frame::rowAt(ms, 53), frame::mission::EVENT_B_RATE), 0.14);
  EXPECT_EQ(frame::numField(frame::rowAt(ms, 60), frame::mission::FLEET_COMMANDERS), 25);

  Table sh = stored("sh.json");
  expectFinalFleet(sh);
  EXPECT_EQ(sh[0], Table::parse(R"(["Scout","Valiant","yes",32000,2500,2000,2,35,120,1.2,1,1,550,2,
      0,0,0,0,0,0,0,0,0,0,0])"));
  EXPECT_EQ(sh[19], Table::parse(R"(["Nova B","Tempest","no",5600000,12000,10000,10,140,900,2.6,8,8,800,5,
      0,0,0,0,0,0,0,0,0,0,0])"));
  // Together with the "yes" in row 1 above, this shows that a new player owns the first ship and
  // no other.
  for (int i = 2; i <= 20; ++i) EXPECT_FALSE(frame::shipOwned(frame::rowAt(sh, i)));

  Table shg = stored("shg.json");
  ASSERT_EQ(shg.size(), 29u);
  std::set<std::string> gnames;
  for (auto& row : shg) {
    ASSERT_EQ(row.size(), 62u);
    gnames.insert(frame::textField(row, frame::gship::NAME));
  }
  EXPECT_EQ(gnames.size(), 29u);
  // Field 3 is taken from the record itself, so its text is not checked by this line. Since it is
  // pasted into JSON source, this works only while the text needs no escaping.
  EXPECT_EQ(shg[0], Table::parse(R"([1,"Scout",")" + frame::textField(shg[0], 3) + R"(","yes",10000,1400,1000,750,2,0,1,4,
      0,26,500,10,0.9,7,0.3,0.97,2,1,2,5,5,5,1,1,21,0,0,0,0,0,0,0,0,0,0,0,0,0,
      50,25,50,2,0.5,0.1,0.25,0.1,0.5,1,25,25,50,2,0.5,0.1,0.25,0.1,0.5,1])"));
  const Table& r27 = frame::rowAt(shg, 27);
  EXPECT_EQ(frame::numField(r27, frame::gship::gainField(1)), 75);
  EXPECT_EQ(frame::numField(r27, frame::gship::priceFactorField(2)), 50);
  EXPECT_EQ(frame::numField(frame::rowAt(shg, 29), frame::gship::gainField(2)), 100);
  EXPECT_EQ(frame::textField(frame::rowAt(shg, 29), frame::gship::CLASS), "R7");

  Table st = stored("st2.json");
  // A first start ends at the same level that older records are stepped up to, so the next load
  // has no schema step left to run.
  EXPECT_EQ(st["upgradelevel"], 12);
  EXPECT_EQ(st["difficulty"], "normal");
  EXPECT_EQ(st["timesrun"], 1);
  EXPECT_EQ(st["taptofire"], 0);
  EXPECT_EQ(st["fleet"], "Auroran");
  EXPECT_EQ(st["download"], 0);
  EXPECT_EQ(st["language"], "English");
  EXPECT_EQ(st["version"], 2);
  EXPECT_EQ(st["credits"], 7000);
  EXPECT_EQ(st["missionComplete"].size(), 541u);
  EXPECT_EQ(st["unlockedSystems"].size(), 138u);
  EXPECT_EQ(st["wrecks"].size(), 138u);
  // Indexes count from 0 here: place 40 is unlocked and place 41 is not, which checks both sides
  // of the edge.
  EXPECT_EQ(st["unlockedJumpgates"][39], 1);
  EXPECT_EQ(st["unlockedJumpgates"][40], 0);
  EXPECT_EQ(st["missiles"], 4);
  EXPECT_EQ(st["reputation"], 50);
  EXPECT_EQ(st["achievement10"], false);
  // An empty list has to be written out; a missing file would read as null and fail this.
  EXPECT_EQ(stored("cg.json"), Table::array());

  EXPECT_EQ(app().myShipDesc.size(), 29u);
  for (auto& d : app().myShipDesc) {
    // rfind with position 0 only looks at the start of the text, so this is a prefix test.
    EXPECT_TRUE(d.rfind(" ", 0) == 0 || d.rfind("'s", 0) == 0) << d;
    EXPECT_TRUE(d.size() >= 140 && d.size() <= 210) << d;
  }
  EXPECT_EQ(app().levels.size(), 13u);
  EXPECT_EQ(app().levels[10], 24000000);
  EXPECT_EQ(app().shipselect, 1);
  // The settings in memory must equal the last ones written, or the next save would bring back
  // older values.
  EXPECT_EQ(app().mySettings, st);
}

// Checks the stored format against a second implementation. A change to the cipher, key derivation
// or encoding made on both the save and load side would pass the other tests but fail here.
TEST_F(ScenarioFrameHubLoad, EveryRecordDecodesWithTheOpensslCommand) {
  frame::hubLoad();
  for (const char* name : {"ms.json", "sh.json", "shg.json", "st2.json", "cg.json"}) {
    std::string out = eng::documentPath(name) + ".plain";
    // OpenSSL 3 keeps RC2 in its legacy provider. Naming a provider turns off the automatic
    // loading of the default one, so that is named as well, for SHA-256. The options -a -A read
    // the file as base64 on a single line.
    std::string cmd = "openssl enc -d -rc2-40-cbc -pbkdf2 -iter 1000 -md sha256 -a -A -provider legacy -provider default"
                      " -pass 'pass:" + frame::savedTablePassPhrase() + "' -in '" + eng::documentPath(name) +
                      "' -out '" + out + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << name;
    std::ifstream in(out);
    // Parsing is told not to throw, so text that is no JSON ends in a failed comparison that names
    // the file.
    EXPECT_EQ(Table::parse(in, nullptr, false), stored(name)) << name;
  }
}

// Each block is added and saved on its own: 30 rows grow by 22, 8 and 16 to 52, 60 and 76. Growth
// adds whole blocks and does not fill up to a target, so 50 rows go to 58 and then 74. From 76 on
// nothing is added or saved.
TEST_F(UnitFrameRecords, MissionListGrowsByWholeBlocks) {
  struct Case {
    int rows;
    std::vector<int> savedSizes;
  };
  const std::vector<Case> cases = {{30, {52, 60, 76}}, {50, {58, 74}}, {60, {76}}, {76, {}}, {80, {}}};
  for (auto& c : cases) {
    // Clearing the folder keeps one case's files, including any .bad copies, out of the next.
    fs::remove_all(h.documents());
    fs::create_directories(h.documents());
    Table ms = missions(std::min(c.rows, 76));
    while (int(ms.size()) < c.rows) ms.push_back(frame::defaultMissionRow(1));
    store("ms.json", ms);
    // Level 12 keeps the schema steps out, since the faction step changes this list too. The saves
    // counted below then come from growth alone.
    store("st2.json", settingsAt(12));
    store("sh.json", fleetAtLevel10());
    frame::hubLoad();
    EXPECT_EQ(saves["ms.json"], c.savedSizes) << c.rows << " rows";
    EXPECT_EQ(int(app().myMissions.size()), c.savedSizes.empty() ? c.rows : c.savedSizes.back());
  }
  // Appended rows are the blocks' own rows, not copies of the last row.
  EXPECT_EQ(frame::textField(frame::rowAt(app().myMissions, 77), 1), "Sol");
}

// The starting level and the number of ships together decide which steps run. Each case must
// arrive at the same fleet and level 12, and differs only in the number of fleet saves and in
// whether factions and difficulty are rewritten.
TEST_F(UnitFrameRecords, SchemaStepsByLevelAndFleetSize) {
  struct Case {
    const char* what;
    int level;
    std::function<Table()> fleet;
    // Expected only from level 0; a record at level 7 is already past the step that rewrites the
    // factions.
    bool factionStep;
    int fleetSaves;
  };
  const std::vector<Case> cases = {
      {"level 0 with the first 13 rows", 0, [] { return firstWrittenFleet(13); }, true, 4},
      {"level 7 with 15 rows", 7, [] { return firstWrittenFleet(15); }, false, 3},
      {"level 10 with 20 rows", 10, [] { return fleetAtLevel10(); }, false, 1},
      {"level 11 with 20 rows", 11, [] { return fleetAtLevel10(); }, false, 1},
  };
  for (auto& c : cases) {
    fs::remove_all(h.documents());
    fs::create_directories(h.documents());
    Table ms = missions(76);
    // Index 15 is the faction, field 16 counted from 1.
    for (auto& row : ms) row[15] = 3;  // a faction no step writes there
    store("ms.json", ms);
    store("st2.json", settingsAt(c.level));
    store("sh.json", c.fleet());
    frame::hubLoad();
    expectFinalFleet(stored("sh.json"));
    EXPECT_EQ(saveCount("sh.json"), c.fleetSaves) << c.what;
    Table st = stored("st2.json");
    EXPECT_EQ(st["upgradelevel"], 12) << c.what;
    // Records below level 8 have their difficulty set back, so levels 0 and 7 end at "normal"
    // while 10 and 11 keep the stored "hard".
    EXPECT_EQ(st["difficulty"], c.level < 8 ? "normal" : "hard") << c.what;
    Table after = stored("ms.json");
    EXPECT_EQ(frame::missionFaction(after[0]), c.factionStep ? 1 : 3) << c.what;
    EXPECT_EQ(frame::missionFaction(after[52]), 3) << c.what << ": rows past 52 keep their faction";
    // Row 52 is the last one the faction step reaches; the check before this one covers row 53,
    // just outside it.
    EXPECT_EQ(frame::missionFaction(after[51]), c.factionStep ? 1 : 3) << c.what;
  }
}

TEST_F(UnitFrameRecords, CurrentSchemaIsLeftAlone) {
  Table ms = missions(76);
  // 9 is outside the factions 1 to 7 and would read as 1. The list must still not be saved, so
  // such a value is corrected when read and not in the file.
  ms[0][15] = 9;
  store("ms.json", ms);
  Table st = settingsAt(12);
  store("st2.json", st);
  Table fleet = fleetAtLevel10();
  fleet[4][1] = "PX";  // a name the level-12 step would rename at a lower level
  store("sh.json", fleet);
  frame::hubLoad();
  EXPECT_EQ(saveCount("ms.json"), 0);
  EXPECT_EQ(saveCount("sh.json"), 0);
  EXPECT_EQ(saveCount("st2.json"), 1) << "only the visit count";
  // The former names in this fleet stay as they are, which shows that renaming depends on the
  // stored level and not on finding an old name.
  EXPECT_EQ(stored("sh.json"), fleet);
  EXPECT_EQ(stored("st2.json")["difficulty"], "hard");
}

TEST_F(UnitFrameRecords, FleetStepOf10OnlyChangesTheOldLayout) {
  // At level 7 the fleet already has its 20 rows: row 5 is the Pioneer and
  // row 11 a Heavy Cruiser, which the old-layout step must not touch.
  store("ms.json", missions(76));
  store("st2.json", settingsAt(7));
  store("sh.json", fleetAtLevel10());
  frame::hubLoad();
  Table sh = stored("sh.json");
  EXPECT_EQ(frame::shipClass(sh[4]), "Pioneer");
  EXPECT_EQ(frame::shipClass(sh[10]), "Heavy Cruiser");
  expectFinalFleet(sh);
  // A 15-row fleet at this same level takes three saves, as the schema cases above show. With 20
  // rows already there, the growth and old-layout steps must write nothing.
  EXPECT_EQ(saves["sh.json"].size(), 1u) << "only the level-12 renames";
  EXPECT_EQ(stored("st2.json")["upgradelevel"], 12);
}

// A rename may replace only the name the schema itself gave. Ships also move as rows are inserted,
// so a chosen name has to travel with its ship: first-written row 5 is found at row 6, and row 11
// at row 13.
TEST_F(UnitFrameRecords, NamesThePlayerChoseSurviveEveryRename) {
  store("ms.json", missions(76));
  store("st2.json", settingsAt(0));
  Table fleet = firstWrittenFleet(15);
  for (int row : {3, 5, 11}) fleet[size_t(row - 1)][1] = "Mine " + std::to_string(row);
  store("sh.json", fleet);
  frame::hubLoad();
  Table sh = stored("sh.json");
  EXPECT_EQ(frame::shipName(sh[2]), "Mine 3");   // renamed by the 20-ship step otherwise
  EXPECT_EQ(frame::shipName(sh[5]), "Mine 5");   // first-written row 5, renamed at level 12 otherwise
  EXPECT_EQ(frame::shipName(sh[12]), "Mine 11"); // first-written row 11, renamed at level 10 otherwise
  EXPECT_EQ(frame::shipClass(sh[12]), "Monarch") << "classes still follow the schema";
  // Row 4 kept its default name and serves as the counterpart: it must end with the schema's name.
  EXPECT_EQ(frame::shipName(sh[3]), "Hyperion");
}

TEST_F(UnitFrameRecords, SettingsTopUpsAndClamps) {
  struct Case {
    const char* what;
    Table stored;
    Table expect;  // keys that must hold these values afterwards
    // True when the load must keep the original as st2.json.bad. Clamped, rounded or missing
    // values are put right without such a copy; only a malformed currency calls for one.
    bool keptAsBad = false;
  };
  Table base = settingsAt(12);
  // Builds a case from a copy of base, so cases do not affect each other. A null in changes
  // removes the key, which means this helper cannot store a null value.
  auto with = [&](Table changes) {
    Table s = base;
    for (auto& [k, v] : changes.items()) {
      if (v.is_null()) s.erase(k);
      else s[k] = v;
    }
    return s;
  };
  // The cases sit on the limits. Credits round down, 7000.7 to 7000, but crystals round up, 10.2
  // to 11. Prestige 1001 turns download on and exactly 1000 does not. Repair kits are cut to 2,
  // and a ship number above 20 falls back to ship 1.
  const std::vector<Case> cases = {
      {"fractions", with({{"credits", 7000.7}, {"crystals", 10.2}}), {{"credits", 7000}, {"crystals", 11}}},
      {"prestige above 1000", with({{"prestige", 1001}}), {{"download", 1}}},
      {"prestige 1000", with({{"prestige", 1000}, {"download", 0}}), {{"download", 0}}},
      {"repair kits", with({{"shieldrepairs", 5}, {"hullrepairs", 3}}), {{"shieldrepairs", 2}, {"hullrepairs", 2}}},
      {"kits within the limit", with({{"shieldrepairs", 1}, {"hullrepairs", 2}}),
       {{"shieldrepairs", 1}, {"hullrepairs", 2}}},
      {"missing keys", with({{"taptofire", nullptr}, {"fleet", nullptr}, {"download", nullptr}}),
       {{"taptofire", 0}, {"fleet", "Auroran"}, {"download", 0}}},
      {"kept keys", with({{"taptofire", 2}, {"fleet", "Terran"}, {"download", 1}}),
       {{"taptofire", 2}, {"fleet", "Terran"}, {"download", 1}}},
      {"current ship above 20", with({{"currentship", 25}}), {{"currentship", 1}}},
      {"current ship not a number", with({{"currentship", "x"}}), {{"currentship", 1}}},
      {"current ship in range", with({{"currentship", 7}}), {{"currentship", 7}}},
      // A malformed currency is a malformed record's: its fresh value, the
      // record kept as it was; the rest of the progress stays.
      {"malformed currencies", with({{"credits", "x"}, {"crystals", Table::array()}, {"prestige", true}, {"rank", 5}}),
       {{"credits", 7000}, {"crystals", 10}, {"prestige", 0}, {"rank", 5}}, true},
      {"one malformed currency", with({{"credits", 1234}, {"crystals", Table::object()}, {"prestige", 99}}),
       {{"credits", 1234}, {"crystals", 10}, {"prestige", 99}}, true},
  };
  for (auto& c : cases) {
    fs::remove_all(h.documents());
    fs::create_directories(h.documents());
    store("st2.json", c.stored);
    frame::hubLoad();
    Table st = stored("st2.json");
    for (auto& [k, v] : c.expect.items()) EXPECT_EQ(st[k], v) << c.what << ": " << k;
    EXPECT_EQ(fs::exists(eng::documentPath("st2.json.bad")), c.keptAsBad) << c.what;
    if (c.keptAsBad) {
      // The copy must be the record from before any repair, with the malformed values still in it.
      EXPECT_EQ(stored("st2.json.bad"), c.stored) << c.what;
    }
    // The selected ship has to follow the repaired number: a stored 25 must select ship 1.
    EXPECT_EQ(app().shipselect, int(frame::numKey(st, "currentship"))) << c.what;
  }
}

TEST_F(UnitFrameRecords, Version2KeysAreAddedOnceAndProgressKept) {
  // Without addVersion2Keys this is a record from before version 2, while level 12 keeps the other
  // schema steps out of the way.
  Table old = frame::freshSettings();
  old["upgradelevel"] = 12;
  store("st2.json", old);
  frame::hubLoad();
  Table st = stored("st2.json");
  ASSERT_EQ(st["version"], 2);
  EXPECT_EQ(st["hostilityLevel"].size(), 541u);
  // Both values are changed after the keys were added. If the second load added them again, the
  // unlocked system and the used-up kits would be lost.
  st["unlockedSystems"][3] = 1;
  st["shieldrepairs"] = 0;
  store("st2.json", st);
  frame::hubLoad();
  Table again = stored("st2.json");
  EXPECT_EQ(again["unlockedSystems"][3], 1);
  EXPECT_EQ(again["shieldrepairs"], 0);
  // Each load counts one visit, and the store in between carries the first count along.
  EXPECT_EQ(again["timesrun"], 2);
}

// A stored language wins over the device's. Only an empty one is filled from the device code, with
// "fr-FR" shortened to "fr" and an unknown code turned into English.
TEST_F(UnitFrameRecords, LanguageSettles) {
  struct Case {
    std::string deviceLang, storedLanguage, lang, language;
  };
  // An unknown stored name, "Vashtari", stays in the record while the game runs in "en".
  std::vector<Case> cases = {
      {"fr-FR", "", "fr", "Français"}, {"fr", "", "fr", "Français"}, {"xx", "", "en", "English"},
      {"", "", "en", "English"},       {"de", "Vashtari", "en", "Vashtari"},
  };
  const auto& names = frame::languageNames();
  const auto& codes = frame::languageCodes();
  // Names and codes are parallel lists, matched by index. The device is set to "ja" for each, so a
  // load that preferred the device would fail for the other languages.
  for (size_t i = 0; i < names.size(); ++i) cases.push_back({"ja", names[i], codes[i], names[i]});
  for (auto& c : cases) {
    Table st = settingsAt(12);
    st["language"] = c.storedLanguage;
    store("st2.json", st);
    // Has to follow store, which runs SetUp and sets the language back to "en".
    app().lang = c.deviceLang;
    frame::hubLoad();
    EXPECT_EQ(app().lang, c.lang) << c.deviceLang << " / " << c.storedLanguage;
    EXPECT_EQ(stored("st2.json")["language"], c.language) << c.deviceLang << " / " << c.storedLanguage;
    EXPECT_EQ(app().ranks.size(), 16u);
    // The rank names must be in the language settled by this load, not the one set before it.
    EXPECT_EQ(app().ranks[0], app().translations["Ensign"][c.lang]) << c.lang;
  }
}

// Each round makes a complete set of records, marks progress in them, damages one file and loads
// again. Progress may be missing from the damaged record only.
TEST_F(UnitFrameRecords, DamagedRecordIsKeptAsBadAndOnlyItIsRebuilt) {
  for (const char* name : {"ms.json", "sh.json", "shg.json", "st2.json", "cg.json"}) {
    fs::remove_all(h.documents());
    fs::create_directories(h.documents());
    frame::hubLoad();
    std::map<std::string, Table> before;
    for (const char* n : {"ms.json", "sh.json", "shg.json", "st2.json", "cg.json"}) before[n] = stored(n);
    // The player's progress in every record.
    Table ms = before["ms.json"];
    // Index 3 is the completed field, the fourth counted from 1. The ship and galactic rows below
    // are marked in the same way, in their second row, which does not start out as "yes".
    ms[0][3] = "yes";
    store("ms.json", ms);
    Table sh = before["sh.json"];
    sh[1][2] = "yes";
    store("sh.json", sh);
    Table shg = before["shg.json"];
    shg[1][3] = "yes";
    store("shg.json", shg);
    Table cg = Table::array({Table::array({130, 2, "Ore", 10, 3, 30})});
    store("cg.json", cg);
    {
      // Comes after the store calls, which would otherwise write over the damage.
      std::ofstream out(eng::documentPath(name), std::ios::trunc);
      out << "damaged";
    }
    frame::hubLoad();
    EXPECT_TRUE(fs::exists(eng::documentPath(std::string(name) + ".bad"))) << name;
    // Each line compares two truths: whether this file was the damaged one, and whether its
    // progress is gone. It therefore fails both when a damaged record keeps its mark and when an
    // intact one loses it.
    EXPECT_EQ(std::string(name) == "ms.json", !frame::missionCompleted(stored("ms.json")[0])) << name;
    EXPECT_EQ(std::string(name) == "sh.json", !frame::shipOwned(stored("sh.json")[1])) << name;
    EXPECT_EQ(std::string(name) == "shg.json", frame::textField(stored("shg.json")[1], 4) == "no") << name;
    EXPECT_EQ(std::string(name) == "cg.json", stored("cg.json").empty()) << name;
    // The first load counts visit 1 and the second visit 2, so 1 at the end means that the
    // settings were rebuilt.
    EXPECT_EQ(std::string(name) == "st2.json", stored("st2.json")["timesrun"] == 1) << name;
  }
}

// Both files decode without error but have their kinds swapped: a keyed table where the fleet list
// belongs, and a list where the settings belong. They are handled like damaged files, with the
// original kept as .bad.
TEST_F(UnitFrameRecords, RecordOfTheWrongShapeIsRebuilt) {
  store("sh.json", Table{{"not", "a list"}});
  store("st2.json", Table::array({1, 2}));
  frame::hubLoad();
  expectFinalFleet(stored("sh.json"));
  EXPECT_TRUE(stored("st2.json").is_object());
  EXPECT_TRUE(fs::exists(eng::documentPath("sh.json.bad")));
  EXPECT_TRUE(fs::exists(eng::documentPath("st2.json.bad")));
}

TEST_F(UnitFrameRecords, EmptyFileIsRebuiltWithoutReplacingAnOlderBadCopy) {
  { std::ofstream(eng::documentPath("sh.json.bad")) << "older damage"; }
  { std::ofstream(eng::documentPath("sh.json")); }
  // The braces above close both streams first, so the older text and the empty record are on disk
  // before the load looks at them.
  frame::hubLoad();
  std::ifstream in(eng::documentPath("sh.json.bad"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older damage");
  expectFinalFleet(stored("sh.json"));
}

TEST_F(UnitFrameRecords, ShortAndMistypedRowsReadAsDefaults) {
  // One kind of fault per row: too short for the field asked for, numbers where text belongs, no
  // row at all, and a null beside a valid name.
  Table list = Table::parse(R"([["Scout"], [1, 2, 3], "not a row", [null, "x"]])");
  EXPECT_EQ(frame::numField(frame::rowAt(list, 1), frame::ship::ENERGY, -1), -1);
  EXPECT_EQ(frame::shipClass(frame::rowAt(list, 2)), "");
  EXPECT_EQ(frame::numField(frame::rowAt(list, 3), 1, 7), 7);
  EXPECT_EQ(frame::shipClass(frame::rowAt(list, 4)), "");
  EXPECT_EQ(frame::shipName(frame::rowAt(list, 4)), "x");
  EXPECT_EQ(frame::shipName(frame::rowAt(list, 99)), "");
  // Even a list that is just the number 5 can be asked for a row; the faction then reads as 1.
  EXPECT_EQ(frame::missionFaction(frame::rowAt(Table(5), 1)), 1);
  Table row = Table::array();
  // Writing field 3 of an empty row fills the two fields before it with null.
  frame::setField(row, 3, "yes");
  EXPECT_EQ(row, Table::parse(R"([null, null, "yes"])"));

  // Numbers that no field can hold, and a faction outside 1..7.
  struct Num {
    Table value;
    double want;
    int faction;
  };
  // The number and the faction are judged separately. 8 is a readable number but no faction, so it
  // reads as 1, while 3.5 is cut to faction 3. 2e9 would fit a 32-bit int and is still refused, so
  // the limit for fields lies below that.
  const std::vector<Num> nums = {
      {5, 5, 5},           {1.2, 1.2, 1},     {7, 7, 7},  {8, 8, 1},   {0, 0, 1}, {3.5, 3.5, 3},
      {1e300, -1, 1},      {-1e300, -1, 1},   {2e9, -1, 1}, {"5", -1, 1},
      {std::numeric_limits<double>::infinity(), -1, 1}, {std::numeric_limits<double>::quiet_NaN(), -1, 1},
  };
  for (auto& n : nums) {
    Table row = frame::defaultMissionRow(1);
    row[frame::mission::FACTION - 1] = n.value;
    EXPECT_EQ(frame::numField(row, frame::mission::FACTION, -1), n.want) << n.value.dump();
    EXPECT_EQ(frame::missionFaction(row), n.faction) << n.value.dump();
  }
  EXPECT_EQ(frame::numKey({{"timesrun", std::numeric_limits<double>::infinity()}}, "timesrun", 3), 3);

  // A damaged but decodable list goes through the whole load and comes out
  // whole: the rows missing below the first written size are defaults too.
  store("ms.json", list);
  store("sh.json", list);
  frame::hubLoad();
  EXPECT_EQ(app().myMissions.size(), 76u);
  expectFinalFleet(app().myShips);
  EXPECT_EQ(stored("ms.json.bad"), list);
  EXPECT_EQ(stored("sh.json.bad"), list);
}

TEST_F(UnitFrameRecords, MalformedRowsBecomeTheirDefaultsAndTheRecordIsKeptAsBad) {
  // Five ways for a row to be malformed: too short, not a list, 25 nulls, an object, and one with
  // the 25 fields of a ship row but an empty class and name. The last shows that the right length
  // alone is not enough.
  const Table garbage[] = {Table::array({1, 2, 3}), "x", Table(std::vector<Table>(25, nullptr)), Table::object(),
                           Table::parse(R"(["", "", "no", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0])")};
  struct Case {
    const char* what;
    const char* file;
    std::function<Table()> record;
    // Row numbers count from 1, and the nth one gets the nth garbage value, so a case can list
    // five at most.
    std::vector<int> bad;  // rows replaced by garbage
    int level;
    std::function<Table(int)> fresh;  // what a bad row ends as; none: the fleet ends as a first start's
  };
  const std::vector<Case> cases = {
      {"fleet of 20", "sh.json", [] { return fleetAtLevel10(); }, {3, 7, 9, 12, 20}, 10, nullptr},
      {"fleet of 15 at level 0", "sh.json", [] { return firstWrittenFleet(15); }, {1, 5, 11, 14, 15}, 0, nullptr},
      {"fleet of 17, the last two malformed", "sh.json",
       [] {
         // The first-written fleet used here has 15 rows, so two places are added for the loop
         // below to fill with garbage.
         Table t = firstWrittenFleet(15);
         t.push_back(nullptr);
         t.push_back(nullptr);
         return t;
       },
       {16, 17}, 0, nullptr},
      {"mission list", "ms.json", [] { return missions(76); }, {3, 17, 40, 53, 76}, 12,
       [](int i) {
         Table row = frame::defaultMissionRow(i);
         // At level 12 the faction step does not run again, so a replaced row among the first 52
         // must come with the faction that step would have given it.
         if (i <= 52) row[frame::mission::FACTION - 1] = frame::factionAfterStep7(i);
         return row;
       }},
      {"galactic fleet", "shg.json",
       [] {
         Table t = Table::array();
         for (int i = 1; i <= 29; ++i) t.push_back(frame::defaultGalacticRow(i));
         return t;
       },
       {1, 4, 9, 21, 29}, 12, [](int i) { return frame::defaultGalacticRow(i); }},
  };
  for (auto& c : cases) {
    fs::remove_all(h.documents());
    fs::create_directories(h.documents());
    Table rec = c.record();
    // The player's progress in rows that keep their shape, and a field of
    // the wrong type, which is kept and read as its default.
    const std::string file = c.file;
    // Row 2 is in none of the bad lists, so it stands for the intact rows. The "yes" goes to field
    // 3 in a ship row and to field 4 in the other two records.
    frame::setField(rec[1], file == "sh.json" ? 3 : 4, "yes");
    frame::setField(rec[1], file == "ms.json" ? 5 : 6, "lots");
    // Copied before the load, wrong-typed field included, because the row must come back exactly
    // as it was stored.
    const Table kept = rec[1];
    for (size_t j = 0; j < c.bad.size(); ++j) rec[size_t(c.bad[j] - 1)] = garbage[j];
    store(c.file, rec);
    store("st2.json", settingsAt(c.level));
    if (std::string(c.file) != "ms.json") store("ms.json", missions(76));
    frame::hubLoad();

    EXPECT_EQ(stored(std::string(c.file) + ".bad"), rec) << c.what << ": the record as it was";
    Table after = stored(c.file);
    EXPECT_EQ(after[1], kept) << c.what;
    // Fleet cases have no fresh function, because the schema steps can move rows and the bad row
    // numbers may no longer point at the same ships. The whole fleet is compared instead.
    if (!c.fresh) {
      expectFinalFleet(after);
      continue;
    }
    ASSERT_EQ(after.size(), rec.size()) << c.what;
    for (int i : c.bad) EXPECT_EQ(after[size_t(i - 1)], c.fresh(i)) << c.what << ": row " << i;
  }
}

// A first start writes 29 rows, yet a stored list of two stays at two and is not saved again.
// Unlike the missions and the fleet, this record is not filled up when it is short.
TEST_F(UnitFrameRecords, GalacticFleetIsNotGrown) {
  Table shg = Table::array({frame::defaultGalacticRow(1), frame::defaultGalacticRow(2)});
  store("shg.json", shg);
  frame::hubLoad();
  EXPECT_EQ(stored("shg.json"), shg);
  EXPECT_EQ(saveCount("shg.json"), 0);
}

}  // namespace
