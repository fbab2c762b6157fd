// A galactic sector's lifecycle from the harness: every sector loads, a
// saved sector comes back as it was left, a fresh one gets its rings and
// population, the spawners' waves stop and end with their sector, and a
// failed save keeps the old file.
#include <cmath>
#include <cstdio>

#include "engine/storage.h"
#include "frame/file.h"
#include "galactic/flight/listeners.h"
#include "galactic/world/factory.h"
#include "galactic/travel/warp.h"
#include "galactic/world/lifecycle.h"
#include "galactic/save/sector_save.h"
#include "galactic/world/spawners.h"
#include "gplay_fixture.h"

using gplaytest::GplayFixture;
using galactic::ObjList;

namespace {

// Null slots and objects that are no longer alive or are marked dead are left out, so tests
// compare what is really in play and not the length of the list.
int count(const ObjList& l, const std::string& type) {
  int n = 0;
  for (auto& o : l)
    if (o && o->type == galactic::kindOf(type) && o->alive() && !o->isdead) ++n;
  return n;
}

int liveShips(const ObjList& l) { return count(l, "enemy"); }

}  // namespace

// The helpers work out expected figures from the content rows, not from the loaded sector, so a
// loaded sector is checked against its source. Most need the content tables in place, which the
// tests get by calling play() first.
class ScenarioGalacticSector : public GplayFixture {
protected:
  void warp(int sector) {
    galactic::warpToNewSector(sector);
    h->advance(100);  // the training sector loads 50 ms after the warp
  }
  const galactic::GalaxyContent& content() { return *gs().content; }
  int rowsOf(int sector) {
    int n = 0;
    for (auto* r : content().sectorObjects(sector))
      if (!r->isPlayer()) ++n;
    return n;
  }
  // The first galaxy sector whose planets or bases carry platforms.
  int ringedSector() {
    // The search stops at 39 because sector 40, the training sector, is built fresh on each load
    // and could not show a restore.
    for (int sector = 1; sector <= 39; ++sector)
      for (auto* r : content().sectorObjects(sector))
        if (r->platforms > 0 && (r->kind == galactic::ObjectKind::planet || r->kind == galactic::ObjectKind::base))
          return sector;
    // Zero is no sector number, so callers assert on the result before they warp.
    return 0;
  }
  // Sums the platforms of all four kinds that can carry a ring, while ringedSector() looks only
  // for a planet or base. A negative count adds nothing: rows of 6, -1 and 4 give 10, not 9.
  int ringsOf(int sector) {
    int rings = 0;
    for (auto* r : content().sectorObjects(sector))
      if (r->kind == galactic::ObjectKind::planet || r->kind == galactic::ObjectKind::base ||
          r->kind == galactic::ObjectKind::shipyard || r->kind == galactic::ObjectKind::pirate)
        rings += std::max(0, r->platforms);
    return rings;
  }
  void freeSector(int sector, bool freed) {
    frame::SettingsKeys(settings()).setPerObject("unlockedSystems", sector, freed ? 1 : 0);
  }
};

TEST_F(ScenarioGalacticSector, EverySectorLoadsWithItsObjectsInRowOrder) {
  play();
  ASSERT_TRUE(gs().content);
  for (int sector = 1; sector <= 40; ++sector) {
    SCOPED_TRACE("sector " + std::to_string(sector));
    warp(sector);
    auto& s = gs();
    auto rows = content().sectorObjects(sector);
    // The fixed objects come first, in row order, so saved home slots hold.
    int slot = 1;
    for (auto* r : rows) {
      if (r->isPlayer()) continue;
      // Slots count from 1, and the player's row takes none, so the slot moves on only for rows
      // that become objects. With rows A, player, B, A is looked up at 1 and B at 2.
      auto* o = galactic::at(s.sector.starbases, slot++);
      ASSERT_TRUE(o);
      EXPECT_EQ(o->id, r->id);
      EXPECT_EQ(galactic::wordOf(o->type), r->kindWord);
    }
    // Holes and wrecks share this list with the objects made from rows. They have to come after
    // them, or the slots checked above would shift.
    EXPECT_EQ(count(s.sector.starbases, "hole"), sector == 40 ? 0 : 12);
    EXPECT_EQ(count(s.sector.starbases, "wreck"), 3);
    ASSERT_TRUE(s.ship.player && s.ship.player->position());
    EXPECT_EQ(s.sector.tileMap->followed(), s.ship.player);
    if (sector == 40) {
      EXPECT_EQ(liveShips(s.sector.enemy), 41) << "three rings of training targets";
      EXPECT_EQ(count(s.sector.enemy, "platform"), ringsOf(40)) << "the training sector is always built fresh";
      EXPECT_EQ(s.ship.player->x, 32000);
      EXPECT_EQ(s.ship.player->y, 32000);
    }
  }
}

TEST_F(ScenarioGalacticSector, SavedSectorRestoresItsShipsHitOrNotButNotPassingPirates) {
  play();
  int sector = ringedSector();
  ASSERT_TRUE(sector);
  warp(sector);
  auto& s = gs();
  // These counts are taken before the pirate is spawned, so they are the figures the restored
  // sector must show without it.
  int ships = liveShips(s.sector.enemy), platforms = count(s.sector.enemy, "platform"), turrets = count(s.sector.enemy, "turret");
  int asteroids = count(s.sector.asteroids, "asteroid");
  // Two ships are the least that will do: one to be hit and one to stay untouched.
  ASSERT_GT(ships, 1);
  ASSERT_GT(platforms, 0) << "the start sector rings its planets";
  // One ship hit (a hit starts its pursuit), one pirate passing through.
  galactic::GalacticObject* hit = nullptr;
  for (auto& o : s.sector.enemy)
    if (o->type == galactic::Kind::enemy) {
      hit = o.get();
      break;
    }
  hit->strength -= 17;
  hit->accelerate = true;
  // Strength and position are copied out because the list owns the ship, and the pointer must not
  // be used once the sector has been loaded again.
  double hitStrength = hit->strength;
  auto hitPos = *hit->pos();
  galactic::EnemyRecord pirate;
  pirate.itemx = pirate.itemy = 30000;
  pirate.strength = 50;
  galactic::spawnEnemy(pirate).pirateLaunch = true;
  std::vector<std::pair<int, int>> homes;  // turret home slot -> that object's id
  for (auto& o : s.sector.enemy)
    if (o->type == galactic::Kind::turret) homes.push_back({o->planetID, galactic::at(s.sector.starbases, o->planetID)->id});
  ASSERT_TRUE(galactic::saveGameData());

  // Warping to the sector the ship is already in loads it again, this time from the record just
  // saved.
  warp(sector);
  auto& r = gs();
  EXPECT_EQ(liveShips(r.sector.enemy), ships) << "the hit ship is kept, the pirate is not";
  EXPECT_EQ(count(r.sector.enemy, "platform"), platforms) << "no second ring around a restored planet";
  EXPECT_EQ(count(r.sector.enemy, "turret"), turrets);
  EXPECT_EQ(count(r.sector.asteroids, "asteroid"), asteroids);
  bool found = false;
  // A restored ship is a new object, so it is recognised by its place, to within one unit on each
  // axis. It was saved while accelerating, yet must come back with no sideways speed.
  for (auto& o : r.sector.enemy)
    if (o->type == galactic::Kind::enemy && std::abs(o->pos()->x - hitPos.x) < 1 &&
        std::abs(o->pos()->y - hitPos.y) < 1) {
      found = true;
      EXPECT_DOUBLE_EQ(o->strength, hitStrength);
      EXPECT_EQ(o->velX, 0);
    }
  EXPECT_TRUE(found) << "the hit ship at its saved place";
  size_t i = 0;
  // The nth turret now is matched with the nth recorded before the save, which holds only while
  // saving keeps their order. The size check stops a surplus turret from reading past the end of
  // the recorded homes.
  for (auto& o : r.sector.enemy)
    if (o->type == galactic::Kind::turret && i < homes.size()) {
      EXPECT_EQ(o->planetID, homes[i].first);
      EXPECT_EQ(galactic::at(r.sector.starbases, o->planetID)->id, homes[i].second);
      ++i;
    }
}

TEST_F(ScenarioGalacticSector, RestoredHomeSlotMustHoldAPlanetOrBaseOfTheSector) {
  play();
  auto& s = gs();
  int planetSlot = 0, holeSlot = 0;
  for (auto& o : s.sector.starbases) {
    if (!planetSlot && o->type == galactic::Kind::planet) planetSlot = o->index;
    if (!holeSlot && o->type == galactic::Kind::hole) holeSlot = o->index;
  }
  ASSERT_TRUE(planetSlot && holeSlot);
  galactic::SectorSave save;
  save.playerx = 20000;
  save.playery = 21000;
  // One home is good, one is a real slot of the wrong kind, and 999 lies far past the end of the
  // list.
  for (int home : {planetSlot, holeSlot, 999})
    save.enemy.push_back({"turret", 10000, 10000, 3, 0, 0, 900, 0, 100, "", 10, 100, 3, home});
  ASSERT_TRUE(frame::saveTable2(galactic::toTable(save), "1.json"));
  warp(1);
  auto& r = gs();
  // A bad home costs a turret its home, not its existence: all three are restored, and the last
  // two get slot 0, meaning none.
  ASSERT_EQ(count(r.sector.enemy, "turret"), 3);
  EXPECT_EQ(r.sector.enemy[0]->planetID, planetSlot);
  EXPECT_EQ(r.sector.enemy[1]->planetID, 0);
  EXPECT_EQ(r.sector.enemy[2]->planetID, 0);
  EXPECT_EQ(r.ship.player->x, 20000) << "the saved position";
  EXPECT_EQ(r.ship.player->y, 21000);
}

// The kinds and attitudes of the saved ships are read into the game's own
// terms and must be written back as the same words, value for value.
TEST_F(ScenarioGalacticSector, RestoredShipsAreWrittenBackWordForWord) {
  play();
  auto& s = gs();
  int planetSlot = 0;
  for (auto& o : s.sector.starbases)
    if (!planetSlot && o->type == galactic::Kind::planet) planetSlot = o->index;
  ASSERT_TRUE(planetSlot);
  galactic::SectorSave save;
  save.playerx = 20000;
  save.playery = 21000;
  double x = 50000;
  // These words are compared as text after the round trip, so their spelling here is part of the
  // saved form. Each ship stands 900 further on, from 50900 to 54500.
  for (const char* agression : {"agressive", "normal", "chicken", "training", "return to base"})
    save.enemy.push_back({"enemy", x += 900, 52000, 2, 45, 0, 300, 40, 25, agression, 12, 150, 3, 0});
  save.enemy.push_back({"platform", 56000, 56000, 3, 0, 0, 900, 0, 100, "", 10, 100, 3, planetSlot});
  save.enemy.push_back({"turret", 57000, 57000, 3, 0, 0, 900, 0, 100, "", 10, 100, 3, planetSlot});
  save.asteroids.push_back({58000, 58000, 4, 0, 60, 1300, 72, "16~Gold"});
  frame::Table written = galactic::toTable(save);
  // A group of a kind this build does not know is skipped, and nothing after it shifts.
  frame::Table file = written;
  // The list is flat, with 14 values to a ship. Skipping the stranger must pass over all 14;
  // dropping only its word would make the next read begin at 51000 and shift every ship behind it.
  file["enemy"] = frame::Table::parse(R"(["frigate", 51000, 53000, 1, 0, 0, 500, 0, 0, 0, 0, 0, 3, 0])");
  for (auto& v : written["enemy"]) file["enemy"].push_back(v);
  ASSERT_TRUE(frame::saveTable2(file, "1.json"));
  warp(1);
  EXPECT_EQ(gs().sector.enemy.size(), save.enemy.size()) << "the stranger is skipped";
  ASSERT_FALSE(gs().sector.asteroids.empty());
  EXPECT_EQ(gs().sector.asteroids[0]->commodity, 16) << "the ore's commodity comes from its saved name";
  ASSERT_TRUE(galactic::saveGameData());
  auto back = frame::loadTable2("1.json");
  ASSERT_TRUE(back);
  // The comparison is with the table made before the stranger was added, so a save must also leave
  // that group out. Comparing text catches a change in how a value is written.
  EXPECT_EQ((*back)["enemy"].dump(), written["enemy"].dump());
  EXPECT_EQ((*back)["asteroids"][8], "16~Gold");
  EXPECT_EQ((*back)["asteroids"][5], 60);
}

TEST_F(ScenarioGalacticSector, FreshSectorGetsRingsAndOnlyAnUnfreedOneItsPopulation) {
  play();
  int sector = ringedSector();
  ASSERT_TRUE(sector);
  auto* names = content().sectorName(sector);
  int population = 0;
  // A sector names up to six enemy classes in a row, and a count whose class is missing from the
  // content adds no ships to the expected figure.
  for (int k = 0; k < 6; ++k)
    if (content().enemyClass(names->firstEnemyClass + k)) population += names->enemyCounts[size_t(k)];
  int rings = ringsOf(sector);
  struct Case {
    bool freed;
    int ships, platforms;
  };
  for (Case c : {Case{false, population, rings}, Case{true, 0, rings}}) {
    // Without the file the sector has to be built anew; a leftover record could be restored
    // instead. The result is ignored because there may be nothing to remove.
    std::remove(eng::documentPath(galactic::sectorFileName(sector)).c_str());
    // The flag has to be set before the warp, since the population is settled while the sector
    // loads.
    freeSector(sector, c.freed);
    warp(sector);
    EXPECT_EQ(liveShips(gs().sector.enemy), c.ships) << "freed " << c.freed;
    EXPECT_EQ(count(gs().sector.enemy, "platform"), c.platforms) << "freed " << c.freed;
  }
  // The training sector's record is written but never read back.
  warp(40);
  // Taking one enemy object away makes the saved record differ from a fresh build, so the counts
  // below mean something.
  galactic::removeObject(*gs().sector.enemy.back());
  ASSERT_TRUE(galactic::saveGameData());
  EXPECT_TRUE(frame::loadTable2("40.json"));
  warp(40);
  EXPECT_EQ(liveShips(gs().sector.enemy), 41);
  EXPECT_EQ(count(gs().sector.enemy, "platform"), ringsOf(40));
}

TEST_F(ScenarioGalacticSector, ArrivalThroughAGateStartsBesideTheGateBack) {
  play();
  for (auto& row : content().tables().sectors) {
    if (!row.isGate() || row.sector == 40) continue;
    warp(row.id);  // the sector left is the one the gate leads back to
    warp(row.sector);
    auto p = *gs().ship.player->position();
    // The limit applies to each axis by itself, so the ship may arrive anywhere in a square
    // reaching 300 units from the gate.
    EXPECT_LE(std::abs(p.x - row.mapX()), 300);
    EXPECT_LE(std::abs(p.y - row.mapY()), 300);
    return;
  }
  // Reached only when no row qualifies, because the first suitable gate ends the test.
  FAIL() << "no sector has a gate";
}

TEST_F(ScenarioGalacticSector, DefenderWavesStopOnPauseAndEndWithTheSector) {
  play();
  // The waves alone: with the frame loop off no pursuit or break-off moves the defenders.
  galactic::stopListeners();
  int planet = 0;
  for (auto& o : gs().sector.starbases)
    if (o->type == galactic::Kind::planet) {
      planet = o->index;
      break;
    }
  ASSERT_TRUE(planet);
  auto defenders = [&] {
    int n = 0;
    for (auto& o : gs().sector.enemy)
      if (o->type == galactic::Kind::enemy && o->planetID == planet && o->alive()) ++n;
    return n;
  };
  galactic::spawnPlanetaryDefense(planet, 4, 1);
  h->advance(4100);
  EXPECT_EQ(defenders(), 1);
  EXPECT_FALSE(gs().sector.enemy.back()->inMission.has_value()) << "a defender carries no mission mark";
  // The pause lasts about as long as the first wave took to come, so a wave falls due inside it.
  // The 12000 ms afterwards would show any wave that resumed.
  gs().play.pausemap = true;
  h->advance(4000);
  gs().play.pausemap = false;
  h->advance(12000);
  EXPECT_EQ(defenders(), 1) << "a pause ends the waves for good";
  EXPECT_EQ(gs().play.spawnEnemyTimer, 0u);

  // Waves of a sector that is left never reach the next one.
  galactic::spawnPlanetaryDefense(planet, 4, 1);
  h->advance(4100);
  EXPECT_EQ(defenders(), 2);
  warp(2);
  // Taken after the warp, so it covers only the new sector's own ships. The 16000 ms wait is about
  // four times what the first wave needed.
  int before = gs().sector.totalenemy;
  h->advance(16000);
  EXPECT_EQ(gs().sector.totalenemy, before);

  // A wave whose planet has gone spawns nothing.
  int home = 0;
  for (auto& o : gs().sector.starbases)
    if (o->type == galactic::Kind::planet || o->type == galactic::Kind::base) {
      home = o->index;
      break;
    }
  ASSERT_TRUE(home);
  galactic::spawnPlanetaryDefense(home, 2, 1);
  // The planet or base goes after the waves are ordered but before the first is due, so the wave
  // itself has to notice the loss.
  galactic::removeObject(*galactic::at(gs().sector.starbases, home));
  h->advance(9000);
  EXPECT_EQ(gs().sector.totalenemy, before);
}

TEST_F(ScenarioGalacticSector, FailedSaveSaysSoAndKeepsTheOldFile) {
  play();
  ASSERT_TRUE(galactic::saveGameData());
  auto before = eng::readFile(eng::documentPath("1.json"));
  // Without this check, two failed reads would compare equal at the end and the test would pass
  // with no file at all.
  ASSERT_TRUE(before);
  // Moving the ship makes the new record differ from the old one; otherwise an overwritten file
  // could look untouched.
  gs().ship.player->x += 5000;
  // The fault strikes after the temporary file is written, before the rename.
  h->rt().storage().renameFile = [](const std::string&, const std::string&) { return false; };
  bool ok = galactic::saveGameData();
  // The fault is lifted straight after the one save, before any check, so it cannot reach later
  // file work.
  h->rt().storage().renameFile = nullptr;
  EXPECT_FALSE(ok);
  EXPECT_EQ(gui::caption("cmd"), "Saving failed: your last saved game is kept.");
  EXPECT_EQ(eng::readFile(eng::documentPath("1.json")), before);
}

TEST_F(ScenarioGalacticSector, FirstStartWelcomesAndRemembersIt) {
  settings()["welcome"] = false;
  enter();
  EXPECT_TRUE(gui::exists("WIN_CHAR"));
  EXPECT_TRUE(h->soundPlayed("sounds/welcome.mp3"));
  // The welcome panel announces itself over the entry line.
  EXPECT_EQ(gui::caption("cmd"), "Incoming Message.");
  h->advance(100);
  // Read from the file and not from the live settings, to show that the mark outlasts the run.
  auto stored = frame::loadTable2("st2.json");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["welcome"], true);
}

TEST_F(ScenarioGalacticSector, StoredSectorOutOfRangeStartsInSectorOne) {
  settings()["sector"] = 95;
  enter();
  EXPECT_EQ(settings()["sector"], 1);
  EXPECT_EQ(galactic::currentSector(), 1);
  // The player's row makes no object in this list, so when it comes first the list must begin with
  // the second row.
  EXPECT_EQ(gs().sector.starbases.front()->id, content().sectorObjects(1).front()->isPlayer()
                                            ? content().sectorObjects(1)[1]->id
                                            : content().sectorObjects(1).front()->id);
}
