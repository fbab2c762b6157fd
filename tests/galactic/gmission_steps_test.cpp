// Galactic missions: the counts a step row places, the steps a job runs
// through and the slots its clean-ups leave, the pay, the failure, the map
// cleared at the start, and which kills count for the running job.
#include <gtest/gtest.h>

#include "frame/records.h"
#include "galactic/services/console.h"
#include "galactic/world/factory.h"
#include "galactic/missions/score.h"
#include "galactic/windows/panels.h"
#include "gmission_fixture.h"

using namespace galactic;
using gmissiontest::spawnRow;

TEST(UnitGalacticMissions, StepRowCountsAreCappedThenRiseWithTheSector) {
  struct Case {
    const char* kind;
    int count, sector, placed;
  };
  for (const Case& c : {Case{"beacon", 5, 1, 3}, Case{"beacon", 5, 21, 5}, Case{"beacon", 2, 11, 3},
                        Case{"collider", 1, 10, 1}, Case{"pirate", 3, 20, 4}, Case{"missionCargo", 5, 21, 3},
                        Case{"civvy", 2, 30, 2}}) {
    EXPECT_EQ(missionRowCount(spawnRow(1000, 1, c.kind, c.count), c.sector), c.placed)
        << c.kind << " " << c.count << " in sector " << c.sector;
  }
}

TEST(UnitGalacticMissions, RewardIsBasePlusAHundredPerSectorAndATenthInPrestige) {
  auto r = missionReward(640, 12);
  EXPECT_EQ(r.credits, 1840);
  EXPECT_EQ(r.xp, 184);
  EXPECT_EQ(missionReward(1250, 3).credits, 1550);
}

class ScenarioGalacticMission : public gmissiontest::MissionFixture {
protected:
  void SetUp() override {
    MissionFixture::SetUp();
    play();
    useFixtureJobs();
    settings()["difficulty"] = "normal";
  }
  double credits() { return frame::numKey(settings(), "credits"); }
};

TEST_F(ScenarioGalacticMission, StepsRunFromTheRowsAndEverySlotKeepsItsObject) {
  auto& s = gs();
  takeJob(1000);
  ASSERT_EQ(s.mission.missionStep, 1);
  EXPECT_EQ(s.mission.missionSteps, 2);
  EXPECT_EQ(s.mission.missionStepEnemies, 2);
  EXPECT_EQ(s.mission.missionStepItems, 1);
  ASSERT_EQ(live("beacon"), 1);
  ASSERT_EQ(live("missionCargo"), 1);
  GalacticObject* pod = at(s.sector.starbases, s.play.navPoint);
  ASSERT_NE(pod, nullptr);
  EXPECT_EQ(pod->type, galactic::Kind::missionCargo);  // the step's last nav object is the target
  int beaconSlot = s.play.navPoint - 1;
  GalacticObject* beacon = at(s.sector.starbases, beaconSlot);
  ASSERT_EQ(beacon->type, galactic::Kind::beacon);
  EXPECT_EQ(beacon->enemy, 2);
  EXPECT_EQ(beacon->enemyType, 1);
  EXPECT_EQ(beacon->id, 1);
  EXPECT_EQ(beacon->realname, "beacon 1");
  auto p = *beacon->pos();
  EXPECT_NEAR(p.x, s.mission.missionX, 1);
  EXPECT_NEAR(p.y, s.mission.missionY, 1);

  // The beacon's ambush, all shot down: the pod still waits, so the step holds.
  createEnemy(2, 1);
  deathRayDead();
  EXPECT_EQ(s.mission.missionStepEnemies, 0);
  EXPECT_EQ(s.mission.missionStep, 1);

  missionItemCollected();
  EXPECT_EQ(s.mission.missionStep, 2);
  EXPECT_EQ(s.mission.missionStepMessage, "Pods aboard");  // the step's last row speaks
  EXPECT_FALSE(beacon->alive());
  EXPECT_EQ(at(s.sector.starbases, beaconSlot), beacon) << "a cleared beacon keeps its slot";
  EXPECT_EQ(live("beacon"), 0);
  expectSlotsStable();
  // Step 2 ends at home: the nav target is the giving planet.
  GalacticObject* home = at(s.sector.starbases, s.play.navPoint);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->type, galactic::Kind::planet);
  EXPECT_EQ(home->id, s.mission.missionPlanetID);

  double before = credits();
  missionGiverReached();
  EXPECT_EQ(s.mission.missionID, 0);
  EXPECT_EQ(live("beacon") + live("missionCargo"), 0);
  EXPECT_GT(credits(), before);
  expectSlotsStable();
}

TEST_F(ScenarioGalacticMission, CountsAreCappedInAHighSector) {
  settings()["sector"] = 21;
  takeJob(1002);
  auto& s = gs();
  EXPECT_EQ(s.mission.missionStepEnemies, 5);
  EXPECT_EQ(s.mission.missionStepItems, 3);
  EXPECT_EQ(live("missionCargo"), 3);
  for (auto& o : s.sector.starbases)
    if (o && o->type == galactic::Kind::missionCargo && o->alive()) {
      EXPECT_LE(std::abs(o->pos()->x - s.mission.missionX), 700);
      EXPECT_LE(std::abs(o->pos()->y - s.mission.missionY), 700);
    }
}

// The pay arrives at once and the panel names what arrived, also when the
// job ends while play is paused (the panel then waits for play).
TEST_F(ScenarioGalacticMission, CompletionPaysTheRewardAtOnceEvenWhilePaused) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    settings()["sector"] = 12;
    settings()["reputation"] = 50;
    takeJob(1000);
    auto& s = gs();
    int place = s.mission.missionPlanetID;
    frame::SettingsKeys k(settings());
    double jobs = k.perObject("missionComplete", place), done = frame::numKey(settings(), "missionsCompleted");
    double c0 = credits(), p0 = frame::numKey(settings(), "prestige");
    s.mission.missionStep = s.mission.missionSteps;
    closeCharacterWindow();
    closeCharacterWindow2();
    s.play.pausemap = paused;
    missionGiverReached();
    EXPECT_EQ(credits() - c0, 1840);
    EXPECT_EQ(frame::numKey(settings(), "prestige") - p0, awardFor(184, 1840, frame::Difficulty::Normal).prestige);
    EXPECT_EQ(k.perObject("missionComplete", place), jobs + 1);
    EXPECT_EQ(frame::numKey(settings(), "missionsCompleted"), done + 1);
    EXPECT_EQ(frame::numKey(settings(), "reputation"), 51);
    EXPECT_EQ(s.mission.missionID, 0);
    EXPECT_FALSE(s.mission.missionshown);
    // The saved record holds the pay too.
    ASSERT_TRUE(frame::records().reload(frame::Record::settings));
    EXPECT_EQ(credits() - c0, 1840);
    if (paused) {
      h->advance(500);
      EXPECT_FALSE(gui::exists("WIN_CHAR"));
      s.play.pausemap = false;
      h->advance(300);
    }
    ASSERT_TRUE(gui::exists("WIN_CHAR"));
    EXPECT_EQ(gui::text("TXT_MESSAGE"), "Well flown. A reward of 1840 credits has been transferred to your account!");
    closeCharacterWindow();
  }
}

TEST_F(ScenarioGalacticMission, ReputationStaysWithinOneAndAHundred) {
  struct Case {
    bool complete;
    double before, after;
  };
  for (const Case& c : {Case{true, 100, 100}, Case{true, 99, 100}, Case{false, 1, 1}, Case{false, 2, 1}}) {
    settings()["reputation"] = c.before;
    takeJob(1000);
    gs().mission.missionStep = gs().mission.missionSteps;
    c.complete ? missionGiverReached() : missionFailed();
    EXPECT_EQ(frame::numKey(settings(), "reputation"), c.after) << (c.complete ? "complete" : "fail") << c.before;
    closeCharacterWindow();
  }
}

TEST_F(ScenarioGalacticMission, FailureTakesTheJobsObjectsAndShipsAway) {
  auto& s = gs();
  takeJob(1000);
  createEnemy(2, 1);
  int total = s.sector.totalenemy;
  missionFailed();
  EXPECT_EQ(s.mission.missionID, 0);
  EXPECT_EQ(s.mission.missionStep, 0);
  EXPECT_FALSE(s.mission.missionshown);
  EXPECT_EQ(s.play.navPoint, 0);
  EXPECT_EQ(live("beacon") + live("missionCargo"), 0);
  EXPECT_EQ(s.sector.totalenemy, total - 2);
  for (auto& o : s.sector.enemy) EXPECT_FALSE(o->alive());
  EXPECT_TRUE(s.sector.contacts.empty());
  // A second call finds no job: it only clears.
  settings()["reputation"] = 40;
  missionFailed();
  EXPECT_EQ(frame::numKey(settings(), "reputation"), 40);
  EXPECT_EQ(s.sector.totalenemy, total - 2);
}

TEST_F(ScenarioGalacticMission, TheFirstBriefingCloseClearsEveryEnemyFromTheMap) {
  auto& s = gs();
  // The sector's own population goes first, so the fixture is exactly three ships.
  for (auto& o : s.sector.enemy)
    if (o->alive()) removeObject(*o), o->isdead = true;
  s.sector.totalenemy = 0;
  createEnemy(5, 1);
  for (int i : {1, 2}) {
    auto& o = *s.sector.enemy[s.sector.enemy.size() - size_t(i)];
    o.isdead = true;
    removeObject(o);
    --s.sector.totalenemy;
  }
  ASSERT_EQ(s.sector.totalenemy, 3);
  ASSERT_GT(selectPlanet(), 0);
  GalacticObject* planet = nullptr;
  for (auto& o : s.sector.starbases)
    if (o->type == galactic::Kind::planet && o->alive()) {
      planet = o.get();
      break;
    }
  int defenders = planet->defenders, platforms = planet->platforms;
  spawnPlatforms(planet->pos()->x, planet->pos()->y, planet->index, 3, 2);  // 2 turrets on 2 platforms
  takeJob(1000);
  EXPECT_EQ(s.sector.totalenemy, 0);
  for (auto& o : s.sector.enemy) EXPECT_FALSE(o->alive()) << galactic::wordOf(o->type) << " " << o->index;
  EXPECT_EQ(s.sector.enemywithfocus, 0);
  EXPECT_EQ(planet->defenders, defenders);
  EXPECT_EQ(planet->platforms, platforms);
}

TEST_F(ScenarioGalacticMission, OnlyShipsOfTheRunningJobAdvanceIt) {
  auto& s = gs();
  takeJob(1000);
  ASSERT_EQ(s.mission.missionStepEnemies, 2);
  createEnemy(2, 1);
  // One carries the mark of a job flown before, as a restored sector may.
  s.sector.enemy.back()->inMission = s.mission.missionID + 7;
  deathRayDead();
  EXPECT_EQ(s.mission.missionStepEnemies, 1);
  createEnemy(1, 1);
  deathRayDead();
  EXPECT_EQ(s.mission.missionStepEnemies, 0);
  EXPECT_EQ(s.mission.missionStep, 1) << "the pod is still out there";
}

TEST_F(ScenarioGalacticMission, EscortJobsAreKnownByTheirType) {
  EXPECT_FALSE(escortMissionRunning());
  takeJob(1002);
  EXPECT_TRUE(escortMissionRunning());
  missionFailed();
  takeJob(1000);
  EXPECT_FALSE(escortMissionRunning());
}

// A destroyed pirate base and the way home end a step without a message and
// without looking at what else the step still counts; at the last step they pay.
TEST_F(ScenarioGalacticMission, BaseKillsAndTheWayHomeAdvanceOrPay) {
  struct Case {
    bool base;
    int step;
    bool paid;
  };
  for (const Case& c : {Case{true, 1, false}, Case{true, 2, true}, Case{false, 1, false}, Case{false, 2, true}}) {
    SCOPED_TRACE(std::string(c.base ? "base" : "home") + " at step " + std::to_string(c.step));
    takeJob(1000);
    auto& s = gs();
    s.mission.missionStep = c.step;
    s.mission.missionStepMessage.clear();
    c.base ? missionBaseDestroyed() : missionGiverReached();
    if (c.paid) {
      EXPECT_EQ(s.mission.missionID, 0);
    } else {
      EXPECT_EQ(s.mission.missionStep, c.step + 1);
      EXPECT_EQ(s.mission.missionStepMessage, "");
      missionFailed();
    }
    closeCharacterWindow();
  }
}
