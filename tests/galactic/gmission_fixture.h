#pragma once
// A galactic visit with jobs of its own: fixture rows for the missions table
// and its step rows, a giving planet, and the board's operations to start one.
#include <memory>
#include <vector>

#include "engine/widgets/widgets.h"
#include "frame/player_records.h"
#include "galactic/content/galaxy_content.h"
#include "galactic/missions/running.h"
#include "galactic/world/spawners.h"
#include "galactic/windows/briefing.h"
#include "galactic/windows/jobs.h"
#include "gplay_fixture.h"
#include "harness/widget_harness.h"

namespace gmissiontest {

using galactic::MissionRow;
using galactic::MissionSpawnRow;

inline MissionSpawnRow spawnRow(int mission, int step, const std::string& kind, int count, int enemyClass = 1,
                                const std::string& message = "") {
  MissionSpawnRow r;
  r.mission = mission;
  r.step = step;
  r.label = kind + " " + std::to_string(step);
  r.kind = kind;
  r.radius = 300;
  r.count = count;
  r.enemyClass = enemyClass;
  r.frame = kind == "missionCargo" ? 0 : 54;
  r.message = message;
  return r;
}

class MissionFixture : public gplaytest::GplayFixture {
protected:
  // Two jobs: 1000 (two steps: a beacon and pods, then the way home) and
  // 1002 (one step of capped counts); 5 is never offered.
  void useFixtureJobs() {
    galactic::GalaxyTables t = gs().content->tables();
    t.missions = {
        {1000, 640, 2, "patrol", false, "Sweep", "Clear the beacons.||Bring the pods.", "Well flown."},
        {5, 9000, 1, "escort", false, "Hidden", "Never offered.", "-"},
        {1002, 900, 1, "escort", false, "Crowd", "Many at once.", "Done."},
    };
    t.missionSpawns = {
        spawnRow(1000, 1, "beacon", 2, 1, "Beacon clear"),
        spawnRow(1000, 1, "missionCargo", 1, 0, "Pods aboard"),
        spawnRow(1000, 2, "planet", 0),
        spawnRow(1002, 1, "beacon", 5, 1),
        spawnRow(1002, 1, "missionCargo", 5, 0),
    };
    gs().content = std::make_shared<const galactic::GalaxyContent>(std::move(t));
  }
  // The first planet on the map; selects it as the docked place.
  int selectPlanet() {
    for (auto& o : gs().sector.starbases)
      if (o && o->type == galactic::Kind::planet && o->alive()) {
        gs().windows.objectSelect = {galactic::SelectionKind::planet, o->id};
        return o->id;
      }
    return 0;
  }
  void freeSector() { frame::SettingsKeys(settings()).setPerObject("unlockedSystems", galactic::currentSector(), 1); }
  // Takes a job on the board as a player does and leaves the briefing once.
  void takeJob(int id, bool closeBriefing = true) {
    freeSector();
    ASSERT_GT(selectPlanet(), 0);
    galactic::showWindowJobs();
    ASSERT_TRUE(gui::exists("WIN_JOBS"));
    int place = 0;
    int n = 0;
    for (auto& m : gs().content->tables().missions)
      if (m.offered()) {
        ++n;
        if (m.id == id) place = n;
      }
    ASSERT_GT(place, 0);
    h->step();
    harness::tapRow(*h, "LST_WEAPONS", place);
    harness::tapWidget(*h, "CMD_ACCEPT");
    h->advance(100);
    ASSERT_TRUE(gui::exists("WIN_MISSIONS"));
    if (closeBriefing) galactic::closeWindowMission();
  }
  // Live objects of a kind in starbases.
  int live(const std::string& kind) {
    int n = 0;
    for (auto& o : gs().sector.starbases)
      if (o && o->type == galactic::kindOf(kind) && o->alive()) ++n;
    return n;
  }
  // Every slot names its own object.
  void expectSlotsStable() {
    for (size_t i = 0; i < gs().sector.starbases.size(); ++i)
      if (gs().sector.starbases[i]) {
        EXPECT_EQ(gs().sector.starbases[i]->index, int(i) + 1) << "slot " << i + 1;
      }
  }
};

}  // namespace gmissiontest
