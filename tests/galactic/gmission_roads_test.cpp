// A job never outlives its sector: every road out of the sector fails it
// while its objects can still be cleared, the lost pod's failure belongs to
// the job, and a gate tap mid-warp is refused like a second warp.
#include <gtest/gtest.h>

#include "frame/file.h"
#include "frame/records.h"
#include "galactic/combat/engagement.h"
#include "galactic/save/sector_save.h"
#include "galactic/services/console.h"
#include "galactic/travel/warp.h"
#include "galactic/world/lifecycle.h"
#include "galactic/pickups/lesser.h"
#include "galactic/travel/warp.h"
#include "gmission_fixture.h"

using namespace galactic;

namespace {

enum class Road { gate, warp, training };

class ScenarioJobRoads : public gmissiontest::MissionFixture {
protected:
  void SetUp() override {
    MissionFixture::SetUp();
    play();
    useFixtureJobs();
  }
  // Every phase of the warp's animation plus the longest glide.
  void finishWarp() { h->advance(1000 + 600 + 250 + 1200 + 400); }
  GalacticObject* anyGate() {
    for (auto& o : gs().sector.starbases)
      if (o && o->type == Kind::wormhole && o->alive() && o->id >= 1 && o->id <= 40 && o->id != currentSector())
        return o.get();
    return nullptr;
  }
  // A lit gate, peace and the gate selected: a tap jumps.
  void readyGate(GalacticObject& gate) {
    gate.sprite->alpha = 1;
    gui::setIcon("lblStatus", 65);
    gs().windows.objectSelect = {galactic::SelectionKind::jumpgate, gate.id};
  }
  bool tapGate(GalacticObject& gate) {
    eng::TouchEvent tap;
    tap.phase = eng::TouchPhase::Began;
    return onTapWormhole(gate, tap);
  }
  void leave(Road road) {
    auto& s = gs();
    s.ship.docked = false;
    if (road == Road::gate) {
      GalacticObject* gate = anyGate();
      ASSERT_NE(gate, nullptr) << "the start sector has no gate";
      readyGate(*gate);
      tapGate(*gate);
      h->advance(300);
    } else if (road == Road::warp) {
      s.ship.energy = s.ship.maxenergy = 1e6;
      ASSERT_TRUE(engageWarp(1000, 1000, currentSector() == 2 ? 3 : 2));
      finishWarp();
      h->advance(200);
    } else {
      warpToNewSector(40);
      h->advance(200);
    }
  }
  // Mission ships still marked in a sector's saved file.
  int savedMissionShips(int sector) {
    auto t = frame::loadTable2(sectorFileName(sector));
    if (!t) return -1;
    auto save = readSectorSave(*t);
    if (!save) return -1;
    int n = 0;
    for (auto& g : save->enemy) n += g.inMission > 0;
    return n;
  }
  // The pod rule meets one of the player's torpedoes.
  void shootPod(GalacticObject& pod) {
    auto shot = launchProjectile(Kind::torpedo, *pod.pos(), 0, 0, 0, 36, 16).obj;
    eng::physics::CollisionEvent e;
    e.phase = "began";
    e.self = pod.sprite;
    e.other = shot;
    e.selfElement = e.otherElement = 1;
    oncargoCollision(pod, e);
  }
  GalacticObject* missionPod() {
    for (auto& o : gs().sector.starbases)
      if (o && o->type == Kind::missionCargo && o->alive()) return o.get();
    return nullptr;
  }
  double reputation() { return frame::numKey(settings(), "reputation"); }
};

class ScenarioJobRoadsEach : public ScenarioJobRoads, public ::testing::WithParamInterface<Road> {};

}  // namespace

// Leaving kept the job with its objects gone: docking, the board and random
// encounters stayed shut until the player died, and the old sector was saved
// with the job's ships still marked.
TEST_P(ScenarioJobRoadsEach, LeavingTheSectorFailsTheRunningJob) {
  auto& s = gs();
  int from = currentSector();
  takeJob(1000);
  ASSERT_EQ(s.mission.missionID, 1000);
  createEnemy(2, 1);
  settings()["reputation"] = 40;
  leave(GetParam());
  ASSERT_NE(currentSector(), from) << "the road did not leave the sector";
  EXPECT_EQ(s.mission.missionID, 0);
  EXPECT_EQ(s.mission.missionIndex, 0);
  EXPECT_EQ(s.mission.missionStep, 0);
  EXPECT_FALSE(s.mission.missionshown);
  EXPECT_EQ(reputation(), 39);
  EXPECT_EQ(savedMissionShips(from), 0) << "the sector left is saved without the job's ships";
  ASSERT_TRUE(frame::records().reload(frame::Record::settings));
  EXPECT_EQ(reputation(), 39) << "the failure is saved";
  s.ship.docked = false;
  s.ship.playerVelX = s.ship.playerVelY = 0;
  dockingRequest();
  EXPECT_NE(gui::caption("cmd"), "Docking not available while in a mission.");
}

INSTANTIATE_TEST_SUITE_P(Roads, ScenarioJobRoadsEach, ::testing::Values(Road::gate, Road::warp, Road::training));

// The pod's failure ran on the sector's clock: a gate jump inside its 2 s
// cancelled it and stranded the job; now the jump fails the job at once and
// the timer never runs again, in this sector or another, for this job or the next.
TEST_F(ScenarioJobRoads, ALostPodFailsTheJobOnceWhicheverComesFirst) {
  auto& s = gs();
  settings()["reputation"] = 40;
  takeJob(1000);
  GalacticObject* pod = missionPod();
  ASSERT_NE(pod, nullptr);
  shootPod(*pod);
  shootPod(*pod);  // a second hit before the 2 s fails nothing twice
  h->advance(1000);
  EXPECT_EQ(s.mission.missionID, 1000);
  h->advance(1100);
  EXPECT_EQ(s.mission.missionID, 0);
  EXPECT_EQ(reputation(), 39);
  h->advance(3000);
  EXPECT_EQ(reputation(), 39);

  // A gate jump inside the 2 s.
  takeJob(1000);
  pod = missionPod();
  ASSERT_NE(pod, nullptr);
  shootPod(*pod);
  h->advance(500);
  s.ship.docked = false;
  GalacticObject* gate = anyGate();
  ASSERT_NE(gate, nullptr);
  readyGate(*gate);
  tapGate(*gate);
  h->advance(300);
  EXPECT_EQ(s.mission.missionID, 0) << "the change of sector failed the job";
  EXPECT_EQ(reputation(), 38);

  // A job taken soon after is not failed by the old timer.
  warpToNewSector(1);
  h->advance(100);
  takeJob(1000);
  h->advance(3000);
  EXPECT_EQ(s.mission.missionID, 1000);
  EXPECT_EQ(reputation(), 38);

  // Completion and death end the timer too.
  for (bool death : {false, true}) {
    SCOPED_TRACE(death ? "death" : "completion");
    if (s.mission.missionID == 0) takeJob(1000);
    pod = missionPod();
    ASSERT_NE(pod, nullptr);
    shootPod(*pod);
    if (death) theendding();
    else missionComplete();
    double rep = reputation();
    ASSERT_EQ(s.mission.missionID, 0);
    if (death) {
      h->advance(4500);
      s.play.theend = s.play.theygotme = false;
    }
    takeJob(1000);
    h->advance(2500);
    EXPECT_EQ(s.mission.missionID, 1000) << "the next job runs on";
    EXPECT_EQ(reputation(), rep);
  }
}

// The tap jumped during the warp's animation, leaving the ship in the gate's
// sector with the warp's energy spent.
TEST_F(ScenarioJobRoads, AGateTapDuringAWarpIsRefused) {
  auto& s = gs();
  int from = currentSector();
  GalacticObject* gate = anyGate();
  ASSERT_NE(gate, nullptr);
  s.ship.docked = false;
  s.ship.energy = s.ship.maxenergy = 8000;
  ASSERT_TRUE(engageWarp(s.ship.player->x + 500, s.ship.player->y + 500));
  h->advance(200);
  readyGate(*gate);
  tapGate(*gate);
  h->advance(300);
  EXPECT_EQ(currentSector(), from);
  finishWarp();
  EXPECT_EQ(currentSector(), from);
  EXPECT_FALSE(s.ship.warpdrive.value_or(false));
  EXPECT_TRUE(s.sector.world->hasBody(*s.ship.player));
  // After the warp the same tap jumps.
  int to = gate->id;
  readyGate(*gate);
  tapGate(*gate);
  h->advance(300);
  EXPECT_EQ(currentSector(), to);
}
