// Damaged input at the entry of galactic play, tried as a player's damaged
// save folder or install would be. A damaged saved sector is kept as
// "<n>.json.bad" and the sector is built as if it had no record, never freed
// nor paid for; tables or a map that do not load leave the player at the hub
// with a notice and every file as it was. A well-formed record, older or not,
// restores as before. The crafted files are in tests/data/galactic; the two
// big ones are made here.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/log.h"
#include "engine/storage.h"
#include "frame/choose.h"
#include "frame/file.h"
#include "frame/play_entry.h"
#include "frame/player_records.h"
#include "galactic/world/lifecycle.h"
#include "gplay_fixture.h"

using gplaytest::GplayFixture;

namespace {

namespace fs = std::filesystem;

const fs::path DATA = fs::path(QUORVANE_SOURCE_DIR) / "tests/data/galactic";
const char* const NOTICE = "Galactic play cannot start: the galaxy's game files are damaged or missing.";

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string dataFile(const std::string& name) {
  std::string text = readAll(DATA / name);
  EXPECT_FALSE(text.empty()) << "no test file " << name;
  return text;
}

// Exactly this text as the saved table `name`, in the form saves take.
void writeSaved(const std::string& name, const std::string& text) {
  std::string bytes = frame::encryptedSaveData() ? frame::encipherText(text, frame::savedTablePassPhrase()) : text;
  ASSERT_TRUE(eng::writeFileAtomic(eng::documentPath(name), bytes));
}

std::string millionGroups() {
  std::string g = R"("enemy",20000,21000,7,135,0,450,60,35,"normal",40,300,0,0)";
  std::string text = R"({"playerx":30000,"playery":31000,"damage":[0,0,0,0,0,0,0,0,0,0],"asteroids":[],"enemy":[)";
  text.reserve(text.size() + 1000000 * (g.size() + 1) + 4);
  for (int i = 0; i < 1000000; ++i) text += (i ? "," : "") + g;
  return text + "]}";
}

std::string deepNesting() {
  return R"({"playerx":30000,"playery":31000,"damage":[0,0,0,0,0,0,0,0,0,0],"asteroids":[],"enemy":)" +
         std::string(200000, '[') + std::string(200000, ']') + "}";
}

// A sector record whose enemy list is `enemy`, written out as it stands.
std::string withEnemyList(const std::string& enemy) {
  return R"({"totalenemy":1,"playerx":30000,"playery":31000,"damage":[0,0,0,0,0,0,0,0,0,0],"asteroids":[],"enemy":[)" +
         enemy + "]}";
}
std::string groupOfKind(const std::string& kindJson) {
  return kindJson + R"(,20000,21000,7,135,0,450,60,35,"normal",40,300,0,0)";
}

// A well-formed record with an asteroid list far longer than any sector
// keeps (groups past the 99th are dropped unread): a file of some 5 MB.
std::string hugeFile() {
  std::string g = R"("asteroid",15000,16000,9,45,0,1000,72,"asteroid")";
  std::string text = R"({"playerx":30000,"playery":31000,"damage":[0,0,0,0,0,0,0,0,0,0],"enemy":[],"asteroids":[)";
  for (int i = 0; i < 100000; ++i) text += (i ? "," : "") + g;
  return text + "]}";
}

std::map<std::string, std::string> documents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = readAll(e.path());
  return files;
}

int liveOfType(const galactic::ObjList& l, const std::string& type) {
  int n = 0;
  for (auto& o : l)
    if (o && galactic::wordOf(o->type) == type && o->alive() && !o->isdead) ++n;
  return n;
}

}  // namespace

class ScenarioGalacticDamagedInput : public GplayFixture {
protected:
  double credits() { return frame::SettingsView(settings()).credits(); }
  double prestige() { return frame::SettingsView(settings()).prestige(); }
  double freed(int sector) { return frame::SettingsView(settings()).perObject("unlockedSystems", sector); }
  // Enemy ships sector 1 gets when built fresh, from its tables.
  int freshPopulation() {
    const auto* row = gs().content->sectorName(1);
    int n = 0;
    for (int k = 0; k < 6; ++k)
      if (gs().content->enemyClass(row->firstEnemyClass + k)) n += row->enemyCounts[size_t(k)];
    return n;
  }
  // A resource folder like the build's, with `file` in place of `replaced`.
  std::string resourcesWith(const std::string& replaced, const std::string& file) {
    fs::path shipped = eng::resourceDir();
    fs::path res = fs::path(h->documents()).parent_path() /
                   ("res-" + fs::path(h->documents()).filename().string() + "-" + fs::path(file).stem().string());
    fs::remove_all(res);
    fs::create_directories(res / "galaxy");
    for (auto& e : fs::directory_iterator(shipped))
      if (e.path().filename() != "galaxy") fs::create_symlink(e.path(), res / e.path().filename());
    for (auto& e : fs::directory_iterator(shipped / "galaxy"))
      fs::create_symlink(e.path(), res / "galaxy" / e.path().filename());
    fs::remove(res / replaced);
    fs::copy_file(DATA / file, res / replaced);
    return res.string();
  }
};

TEST_F(ScenarioGalacticDamagedInput, DamagedSavedSectorIsKeptAsideAndTheSectorBuiltFreshUnfreedAndUnpaid) {
  struct Case {
    const char* what;
    std::function<std::string()> text;
  };
  const Case cases[] = {
      {"a rotation of 1e39", [] { return dataFile("sector-rotation-1e39.json"); }},
      {"a million enemy groups", millionGroups},
      {"an enemy list that is a table", [] { return dataFile("sector-enemy-not-a-list.json"); }},
      {"positions as texts", [] { return dataFile("sector-wrong-types.json"); }},
      {"a strength of \"NaN\"", [] { return dataFile("sector-nan-text.json"); }},
      {"a 200,000-deep nesting", deepNesting},
      // Each of these read as "every ship destroyed": the sector freed and
      // paid. Only a list empty as written says that.
      {"a lone group of 13 values",
       [] { return withEnemyList(R"("enemy",20000,21000,7,135,0,450,60,35,"normal",40,300,0)"); }},
      {"groups of unknown kinds only",
       [] {
         return withEnemyList(groupOfKind(R"("enemz")") + "," + groupOfKind(R"("Enemy")") + "," +
                              groupOfKind("\"enemy\\u0000\""));
       }},
      {"a kind of a megabyte", [] { return withEnemyList(groupOfKind("\"" + std::string(1 << 20, 'e') + "\"")); }},
      {"a list that lost a group and kept only a platform",
       [] {
         return withEnemyList(groupOfKind(R"("freighter")") + R"(,"platform",24000,25000,3,0,0,1200,0,250,0,10,100,3,1)");
       }},
      {"a second enemy key that is empty",
       [] {
         std::string t = withEnemyList(groupOfKind(R"("enemy")"));
         return t.substr(0, t.size() - 1) + R"(,"enemy":[]})";
       }},
      {"a file far larger than the game writes", hugeFile},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    boot({});
    std::string text = c.text();
    writeSaved("1.json", text);
    std::string stored = readAll(eng::documentPath("1.json"));
    double credits0 = credits(), prestige0 = prestige();
    play();
    h->advance(3000);
    ASSERT_TRUE(galactic::hasSession()) << "galactic play runs";
    EXPECT_EQ(h->currentScene(), "gstartup");
    EXPECT_TRUE(readAll(eng::documentPath("1.json.bad")) == stored) << "the damaged file is kept as it was";
    EXPECT_FALSE(fs::exists(eng::documentPath("1.json")));
    EXPECT_EQ(liveOfType(gs().sector.enemy, "enemy"), freshPopulation()) << "the sector's own population";
    EXPECT_EQ(gs().sector.enemy.size(), size_t(freshPopulation())) << "nothing of the record";
    EXPECT_EQ(gs().sector.totalenemy, freshPopulation());
    EXPECT_FALSE(gs().sector.asteroids.empty()) << "the sector's own asteroid fields";
    EXPECT_EQ(freed(1), 0) << "not freed";
    EXPECT_EQ(credits(), credits0) << "nothing paid";
    EXPECT_EQ(prestige(), prestige0);
  }
}

TEST_F(ScenarioGalacticDamagedInput, WellFormedRecordsRestoreWithTheirToleranceAndFreeOnlyWhenEmpty) {
  // Negative strengths are not damage: they read as 0, and such a ship
  // still has to be shot down.
  struct Case {
    const char* file;
    int ships, platforms;
    bool frees;
  };
  const Case cases[] = {
      {"sector-negative-strengths.json", 2, 1, false},
      {"sector-tolerances.json", 2, 1, false},
      {"sector-all-destroyed.json", 0, 0, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    boot({});
    writeSaved("1.json", dataFile(c.file));
    double credits0 = credits();
    play();
    h->advance(3000);
    ASSERT_TRUE(galactic::hasSession());
    EXPECT_FALSE(fs::exists(eng::documentPath("1.json.bad")));
    EXPECT_EQ(liveOfType(gs().sector.enemy, "enemy"), c.ships);
    EXPECT_EQ(liveOfType(gs().sector.enemy, "platform"), c.platforms);
    EXPECT_EQ(freed(1), c.frees ? 1 : 0);
    EXPECT_EQ(credits() > credits0, c.frees) << "the liberation is paid only for a freed sector";
  }
}

// An emptied sector with a freed flag of 0.5, -1 or 2 was never freed (or,
// read as freed, could be paid again): the flag is set whatever the entry
// held, and only an entry of 0 pays.
TEST_F(ScenarioGalacticDamagedInput, AnEmptiedSectorSetsItsFlagAndPaysOnlyFromZero) {
  struct Case {
    double entry;
    bool pays;
  };
  for (const Case& c : {Case{0, true}, Case{0.5, false}, Case{-1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.entry);
    boot({});
    frame::SettingsKeys(settings()).setPerObject("unlockedSystems", 1, c.entry);
    ASSERT_TRUE(frame::records().save(frame::Record::settings));
    writeSaved("1.json", dataFile("sector-all-destroyed.json"));
    double credits0 = credits(), prestige0 = prestige();
    play();
    h->advance(3000);
    ASSERT_TRUE(galactic::hasSession());
    EXPECT_EQ(freed(1), 1);
    EXPECT_EQ(credits() > credits0, c.pays);
    EXPECT_EQ(prestige() > prestige0, c.pays);
  }
}

// A stored attitude of 3.5 turned a planet hostile (and 1e300 was an
// undefined conversion): only a whole 1 to 4 replaces the table's own.
TEST_F(ScenarioGalacticDamagedInput, AStoredAttitudeOutsideOneToFourLeavesThePlanetsOwn) {
  for (double stored : {3.5, 1e300, -2.0, 7.0}) {
    SCOPED_TRACE(stored);
    boot({});
    enter();
    ASSERT_TRUE(galactic::hasSession());
    const galactic::MapObjectRow* planet = nullptr;
    for (const auto& r : gs().content->tables().sectors)
      if (r.sector == 1 && r.kind == galactic::ObjectKind::planet && r.attitude != 3) planet = &r;
    ASSERT_NE(planet, nullptr);
    frame::SettingsKeys(settings()).setPerObject("hostilityLevel", planet->id, stored);
    galactic::warpToNewSector(1);
    int seen = -1;
    for (auto& o : gs().sector.starbases)
      if (o && o->id == planet->id) seen = o->friendly;
    EXPECT_EQ(seen, planet->attitude);
  }
}

TEST_F(ScenarioGalacticDamagedInput, OlderRecordsTolerancesRestoreAsBefore) {
  writeSaved("1.json", dataFile("sector-tolerances.json"));
  enter();
  ASSERT_TRUE(galactic::hasSession());
  auto& e = gs().sector.enemy;
  ASSERT_EQ(e.size(), 3u) << "the unknown kind skipped, the trailing part ignored";
  EXPECT_EQ(galactic::wordOf(e[0]->type), "enemy");
  EXPECT_EQ(e[0]->friendly, 1) << "a missing attitude";
  EXPECT_EQ(e[0]->planetID, 0) << "a home stored as \"enemy\"";
  EXPECT_EQ(e[1]->friendly, 0);
  EXPECT_EQ(e[1]->planetID, 0) << "a missing home";
  EXPECT_EQ(galactic::wordOf(e[1]->agression), "agressive");
  EXPECT_EQ(galactic::wordOf(e[2]->type), "platform");
  EXPECT_EQ(e[2]->planetID, 1);
  EXPECT_EQ(gs().ship.damage, (std::vector<double>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0})) << "a short damage list";
  ASSERT_EQ(gs().sector.asteroids.size(), 2u);
  EXPECT_EQ(gs().sector.asteroids[1]->metalPercent, 60);
  EXPECT_EQ(gs().ship.player->x, 28000);
  EXPECT_EQ(gs().ship.player->y, 29000);
}

TEST_F(ScenarioGalacticDamagedInput, TablesOrMapThatDoNotLoadLeaveThePlayerAtTheHubWithEveryFileAsItWas) {
  struct Case {
    const char* what;
    const char* replaced;
    const char* file;
    bool table;          // the galaxy's own notice, else the one of any damaged file
    const char* logged;  // what the log names as the fault
  };
  const Case cases[] = {
      {"a table row of the wrong type", "galaxy/sectorNames.json", "sectorNames-wrong-type.json", true,
       "sectorNames row 1"},
      {"a table that breaks the galaxy's rules", "galaxy/sectorNames.json", "sectorNames-negative-count.json", true,
       "sectorNames row 1 field 8"},
      {"a map too wide", "g_map.tmx", "g_map-too-wide.tmx", false, "width"},
      {"a map whose tile set is missing", "g_map.tmx", "g_map-missing-tileset.tmx", false, "background-gone.tsx"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    boot({});
    writeSaved("1.json", dataFile("sector-format.json"));
    eng::setStorageFolders(h->documents(), resourcesWith(c.replaced, c.file));
    auto before = documents(h->documents());
    enter();
    h->runUntil([&] { return h->currentScene() == "shipselect" && !h->rt().scenes().changing(); }, 3000,
                "back at the hub");
    EXPECT_FALSE(galactic::hasSession());
    EXPECT_FALSE(h->rt().scenes().find("gstartup"));
    ASSERT_TRUE(gui::exists("WIN_MESSAGE"));
    EXPECT_EQ(gui::caption("WIN_MESSAGE"), c.table ? NOTICE : frame::damagedFileNotice());
    bool logged = false;
    for (auto& line : eng::consoleLines())
      logged |= (line.find("galactic: play cannot start") != std::string::npos ||
                 line.find("gstartup: the entry stopped") != std::string::npos) &&
                line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged) << "the log names the fault";
    h->advance(6000);
    auto after = documents(h->documents());
    for (auto& [name, bytes] : before) {
      if (name == frame::files::SETTINGS) continue;
      EXPECT_EQ(after[name], bytes) << name << " unchanged";
    }
    for (auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " written";
    // The hub's own load on the way back counts the visit, and only that.
    auto settingsOf = [](const std::string& bytes) {
      auto t = frame::Table::parse(*frame::decipherText(bytes, frame::savedTablePassPhrase()));
      t.erase("timesrun");
      return t;
    };
    EXPECT_EQ(settingsOf(after[frame::files::SETTINGS]), settingsOf(before[frame::files::SETTINGS]));
  }
}

TEST_F(ScenarioGalacticDamagedInput, FromTheModeChoiceTheLoadingNoticeGivesWayToTheHubsNotice) {
  eng::setStorageFolders(h->documents(), resourcesWith("galaxy/sectorNames.json", "sectorNames-wrong-type.json"));
  eng::gotoScene("choose", {"fade", 1});
  h->runUntil([&] { return h->currentScene() == "choose" && !h->rt().scenes().changing(); }, 2000, "the mode choice");
  frame::chooseBattleType(2);
  h->runUntil([&] { return h->currentScene() == "shipselect" && !h->rt().scenes().changing(); }, 3000,
              "back at the hub");
  ASSERT_TRUE(gui::exists("WIN_MESSAGE"));
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), NOTICE) << "not \"Loading Simulation\"";
  EXPECT_FALSE(galactic::hasSession());
}
