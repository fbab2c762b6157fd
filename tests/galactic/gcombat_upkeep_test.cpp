// The frame loop's upkeep steps: liberation, the training clock, pursuit and encounters.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/tilemap/tilemap.h"
#include "engine/widgets/widgets.h"
#include "frame/file.h"
#include "frame/player_records.h"
#include "galactic/services/console.h"
#include "galactic/travel/warp.h"
#include "galactic/world/lifecycle.h"
#include "galactic/world/upkeep.h"
#include "gcombat_fixture.h"

using gplaytest::CombatFixture;

// The tests set the session and the settings by hand, call one upkeep step directly, and read the
// result back. Each expected number is thus tied to a single step. The steps change shared state,
// so a value meant to be compared is read before the call.
class ScenarioGalacticUpkeep : public CombatFixture {
protected:
  // Builds a new wrapper around settings() on each call, so a test can call it again after a step
  // and read what that step wrote.
  frame::SettingsKeys keys() { return frame::SettingsKeys(settings()); }
};

TEST_F(ScenarioGalacticUpkeep, LiberationRunsOnceAndItsSaveHoldsTheWholeReward) {
  auto& s = gs();
  int sector = galactic::currentSector();
  // 0 marks the sector as not yet freed. The step turns it into 1, and that mark is what stops a
  // second payment further down.
  keys().setPerObject("unlockedSystems", sector, 0);
  // The entry keyed by the sector number belongs to the object with that id.
  keys().setPerObject("hostilityLevel", sector, 3);
  // Both counts are zeroed before the step, as liberation is for a sector with neither enemy ships
  // nor hostile planets left.
  s.sector.totalenemy = 0;
  s.sector.hostilePlanets = 0;
  double credits = keys().credits(), freed = setting("sectorsUnlocked");
  galactic::liberationStep();
  double reward = keys().credits() - credits;
  // The reward varies inside a band of 1000 credits above 1500 per sector: in sector 2 it lies
  // between 3500 and 4500.
  EXPECT_GE(reward, sector * 1500 + 500);
  EXPECT_LE(reward, sector * 1500 + 1500);
  EXPECT_EQ(keys().perObject("unlockedSystems", sector), 1);
  EXPECT_EQ(keys().perObject("hostilityLevel", sector), 3);
  EXPECT_EQ(setting("sectorsUnlocked"), freed + 1);
  // Reading the file back shows the order inside the step: the credits and the unlocked mark must
  // be in the settings before the save is written, or the file would hold less than the session.
  auto saved = frame::loadTable2("st2.json");
  ASSERT_TRUE(saved);
  EXPECT_EQ(frame::SettingsView(*saved).credits(), keys().credits());
  EXPECT_EQ(frame::SettingsView(*saved).perObject("unlockedSystems", sector), 1);
  galactic::liberationStep();
  // Measured from the credits before the first call, so a second payment would make the difference
  // larger than the reward.
  EXPECT_EQ(keys().credits() - credits, reward) << "paid once";
}

// The settings saves of liberation and of a docking request told nothing
// when the file was not written. Only the first write fails here, so a later
// save that succeeds cannot hide the silent one.
TEST_F(ScenarioGalacticUpkeep, ASettingsSaveThatFailsSaysSoOnTheStatusLine) {
  struct Road {
    // Each road prepares its own state inside run, because the loop below shares one session
    // between them.
    const char* what;
    std::function<void()> run;
  } roads[] = {
      {"liberation",
       [&] {
         keys().setPerObject("unlockedSystems", galactic::currentSector(), 0);
         gs().sector.totalenemy = 0;
         gs().sector.hostilePlanets = 0;
         galactic::liberationStep();
       }},
      {"docking request",
       [&] {
         // Empty entries are skipped. The loop does not stop at a match, so with several shipyards
         // the last one ends up selected.
         for (auto& o : gs().sector.starbases)
           if (o && o->type == galactic::Kind::shipyard)
             gs().windows.objectSelect = {galactic::SelectionKind::shipyard, o->id};
         // The docking request is made at a standstill, so speed left from earlier play has no
         // part in the result.
         gs().ship.playerVelX = gs().ship.playerVelY = 0;
         galactic::dockingRequest();
       }},
  };
  for (auto& r : roads) {
    SCOPED_TRACE(r.what);
    int writes = 0;
    // The counter rises only for renames that end in st2.json, because the name is compared before
    // the increment. Other files are renamed for real, and so is a second write of the settings.
    h->rt().storage().renameFile = [&writes](const std::string& from, const std::string& to) {
      if (std::filesystem::path(to).filename() == "st2.json" && ++writes == 1) return false;
      return std::rename(from.c_str(), to.c_str()) == 0;
    };
    // Emptied for each road, so the message left by liberation cannot pass for the one the docking
    // request owes.
    gui::setCaption("cmd", "");
    r.run();
    EXPECT_GE(writes, 1) << "the road saved the settings";
    EXPECT_EQ(gui::caption("cmd"), "Saving failed: your last saved game is kept.");
    // The hook holds a reference to writes, which ends with this pass of the loop, so it must be
    // taken out here.
    h->rt().storage().renameFile = nullptr;
  }
}

TEST_F(ScenarioGalacticUpkeep, TheTrainingBestTimeIsKeptOnlyFromAClockThatRan) {
  auto& s = gs();
  galactic::warpToNewSector(40);
  h->advance(100);
  settings()["bestTrainingTime"] = 0;
  s.sector.totalenemy = 0;
  // A start time of 0 stands for a clock that never ran. With no enemy left the step must then
  // neither store a best time nor mark the training complete.
  s.play.startTime = 0;
  s.mission.trainingTime = 0;
  galactic::trainingClockStep();
  EXPECT_EQ(setting("bestTrainingTime"), 0);
  EXPECT_FALSE(s.mission.traningComplete);

  struct Case {
    double best, taken, kept;
  };
  // A best of 0 means no time is stored yet, so 95 is taken. Against 80 the slower 95 is dropped,
  // and against 120 it replaces the old best.
  for (const Case& c : {Case{0, 95, 95}, Case{80, 95, 80}, Case{120, 95, 95}}) {
    settings()["bestTrainingTime"] = c.best;
    s.mission.traningComplete = false;
    // One enemy left keeps the clock running, so the first step shows the elapsed time. The count
    // then falls to 0 and the second step settles the best time.
    s.sector.totalenemy = 1;
    // The start is moved back on the same system clock the step is checked against, so 95 seconds
    // have passed without any waiting.
    s.play.startTime = eng::rt().systemTimeSeconds() - int64_t(c.taken);
    galactic::trainingClockStep();
    EXPECT_EQ(gui::caption("cmd2"), "Elapsed Time: " + std::to_string(int(c.taken)));
    s.sector.totalenemy = 0;
    galactic::trainingClockStep();
    EXPECT_EQ(setting("bestTrainingTime"), c.kept);
    EXPECT_TRUE(s.mission.traningComplete);
  }
}

TEST_F(ScenarioGalacticUpkeep, PursuitStopsLeashesBreaksOffFleesAndBounces) {
  auto& s = gs();
  s.ship.enemySpeed = 20;
  int sector = galactic::currentSector();
  // The pursuit limit grows with the sector: in sector 2 it is 3600 units. The cases at the limit
  // and one past it show that the limit itself still counts as engaged.
  double limit = 3500 + 50.0 * sector;
  auto me = ship();
  // The home of the leashed case. That ship stands 600 units to the left of the player and so 7600
  // from this planet.
  auto p = addPlanet({me.x + 7000, me.y}, 2, "planet", 781);
  struct Case {
    const char* what;
    eng::Vec2 at;
    int home;
    bool fleeing;
    bool engaged, moving;
    const char* agression;
  };
  // The close ship stays engaged but stands still, the one past the limit loses its contact yet
  // keeps moving, and the leashed one stays engaged while it turns for home.
  for (const Case& c : {Case{"close stop", {me.x + 250, me.y}, 0, false, true, false, "normal"},
                        Case{"at the limit", {float(me.x + limit), me.y}, 0, false, true, true, "normal"},
                        Case{"one past the limit", {float(me.x + limit + 1), me.y}, 0, false, false, true, "normal"},
                        Case{"leashed", {me.x - 600, me.y}, p.slot, false, true, true, "return to base"},
                        Case{"fleeing", {me.x + 1000, me.y}, 0, true, true, true, "chicken"}}) {
    SCOPED_TRACE(c.what);
    auto& e = addShip(c.at, 150, c.home);
    // The leashed ship starts as normal, so that the change to "return to base" has to come from
    // the step. The other cases start with the word they must still have at the end.
    e.agression = galactic::agressionOf(c.agression == std::string("return to base") ? "normal" : c.agression);
    e.originalstrength = 300;
    e.run = c.fleeing;
    // The ship is entered as a contact by hand, so the outcome does not depend on whether
    // something else would have noticed it.
    galactic::addEnemyContact(e.index);
    galactic::contactsStep();
    h->step();
    bool engaged = false;
    for (auto& row : s.sector.contacts) engaged = engaged || row.slot == e.index;
    EXPECT_EQ(engaged, c.engaged);
    // The two speeds are added as absolute values, so movement along either axis counts and
    // opposite signs cannot cancel out.
    EXPECT_EQ(std::abs(e.velX) + std::abs(e.velY) > 0, c.moving);
    EXPECT_EQ(galactic::wordOf(e.agression), c.agression);
    if (!c.engaged) {
      EXPECT_EQ(e.strength, 200) << "a broken-off ship comes back repaired";
    }
    if (c.fleeing) {
      float heading = e.sprite->rotation;
      galactic::contactsStep();
      EXPECT_EQ(e.sprite->rotation, heading) << "the escape heading is taken once";
    }
    // Contact and ship are both removed before the next case, which would otherwise run with the
    // earlier ships still around.
    galactic::removeEnemyContact(e.index);
    galactic::removeObject(e);
    e.isdead = true;
  }

  // At x 550 one step must bounce the ship, seen by its speed of 15 and a changed rotation.
  auto& b = addShip({550, 30000});
  galactic::addEnemyContact(b.index);
  float r0 = b.sprite->rotation;
  galactic::contactsStep();
  EXPECT_NEAR(std::hypot(b.velX, b.velY), 15, 0.01);
  float r1 = b.sprite->rotation;
  EXPECT_NE(r0, r1);
  // Far from the ship it broke off; engaged again, it is stepped once more.
  galactic::addEnemyContact(b.index);
  galactic::contactsStep();
  // A second bounce would set the speed to exactly 15 again; within 2 s the
  // ship only pursues and drifts.
  EXPECT_GT(std::abs(std::hypot(b.velX, b.velY) - 15), 0.005) << "a second bounce waits 2 s";
}

TEST_F(ScenarioGalacticUpkeep, EncountersComeAfterTheIntervalOfThrustWithoutThreat) {
  auto& s = gs();
  frame::SettingsKeys(settings()).setDifficulty("normal");
  int sector = galactic::currentSector();
  // The wait shrinks by a second per sector down to 65: 118 seconds in sector 2, and 65 from
  // sector 55 onwards.
  int interval = std::max(65, 120 - sector);
  int64_t now = eng::rt().systemTimeSeconds();
  size_t ships = s.sector.enemy.size();
  s.ship.acceleration = 1;
  // Exactly the interval is not enough. The encounter needs one second more, which the next
  // setting of eventTime gives.
  s.play.eventTime = now - interval;
  galactic::encountersStep(65);
  EXPECT_EQ(s.sector.enemy.size(), ships) << "not yet past the interval";
  s.play.eventTime = now - interval - 1;
  // 65 is the highest value that still lets an encounter come; 66 blocks it although the time is
  // up.
  galactic::encountersStep(66);
  EXPECT_EQ(s.sector.enemy.size(), ships) << "no encounter under threat";
  galactic::encountersStep(65);
  // Up to sector 6 one ship arrives, beyond it two. The clock then starts again from now.
  EXPECT_EQ(s.sector.enemy.size(), ships + size_t(sector > 6 ? 2 : 1));
  EXPECT_EQ(s.play.eventTime, now);
  s.play.eventTime = now - 500;
  s.ship.acceleration = 0;
  galactic::encountersStep(65);
  EXPECT_EQ(s.play.eventTime, now) << "coasting restarts the clock";
  // Coasting still meets them on hard; a word the settings never write is not hard here.
  struct Case {
    const char* word;
    bool comes;
  };
  // The acceleration is still 0 from the check above, so the difficulty alone decides whether
  // ships come.
  for (const Case& c : {Case{"hard", true}, Case{"insane", false}}) {
    SCOPED_TRACE(c.word);
    frame::SettingsKeys(settings()).setDifficulty(c.word);
    size_t before = s.sector.enemy.size();
    s.play.eventTime = now - interval - 1;
    galactic::encountersStep(65);
    EXPECT_EQ(s.sector.enemy.size() > before, c.comes);
  }
}

TEST_F(ScenarioGalacticUpkeep, MiningTakesTwentyAFrameAndMetalCountsTwice) {
  auto& s = gs();
  struct Case {
    double metal;
    int mined;
  };
  for (const Case& c : {Case{0, 1}, Case{40, 2}}) {
    SCOPED_TRACE(c.metal);
    galactic::SpawnRecord r;
    r.type = galactic::Kind::asteroid;
    r.itemx = ship().x + 9000;
    r.itemy = ship().y;
    r.metalPercent = c.metal;
    r.name = "16~Gold";
    r.commodity = 16;
    r.objTable = galactic::ListId::asteroids;
    galactic::spawn(r);
    auto& a = *s.sector.asteroids.back();
    // Set after the spawn to fix the count of frames: 600 at 20 a frame is 30, so 29 calls leave
    // 20 and the next one finishes the asteroid.
    a.strength = 600;
    // Mining is tied to the asteroid by its index, and 0 means that nothing is being mined.
    s.play.mining = a.index;
    double before = setting("asteroidsMined");
    size_t cargoes = s.sector.cargoes.size();
    for (int f = 0; f < 29; ++f) galactic::miningStep();
    EXPECT_EQ(s.play.mining, a.index) << "still mining after 29 frames";
    galactic::miningStep();
    EXPECT_EQ(s.play.mining, 0);
    EXPECT_FALSE(a.alive());
    EXPECT_EQ(setting("asteroidsMined"), before + c.mined);
    // The asteroid with metal must leave one metal cargo behind. The message names it by the part
    // of "16~Gold" after the tilde.
    if (c.metal > 0) {
      ASSERT_EQ(s.sector.cargoes.size(), cargoes + 1);
      EXPECT_EQ(s.sector.cargoes.back()->type, galactic::Kind::metal);
      EXPECT_EQ(gui::caption("cmd"), "Gold extracted, ready for pickup");
    }
  }
}
