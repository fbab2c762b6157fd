// The jobs board and the mission briefing: what the board offers and pays by
// sector, Accept and the briefing over the planet window, the briefing's
// first close that starts the job, its route lines, and how the windows look.
#include <gtest/gtest.h>

#include <set>

#include "galactic/flight/radar.h"
#include "galactic/gstartup.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/panels.h"
#include "gmission_fixture.h"

using namespace galactic;
using gmissiontest::spawnRow;

namespace {
// Checks the route-line calculation on plain data, then drives the jobs board and briefing through
// a running galactic session. The scenarios share one path: start play, unlock the sector and
// select a planet, open the board, accept a row, then close the briefing, which is what places the
// job's objects. They read results from the session state and from widgets found by name, so the
// tests depend on both. The last scenario repeats that path at several screen sizes and saves
// screenshots.
void expectAt(eng::Vec2 v, float x, float y) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
}
}  // namespace

TEST(UnitGalacticBriefing, RouteLinesStartAtTheShipAndTurnHomeAfterTheFirstStep) {
  auto beacon = spawnRow(1000, 1, "beacon", 1), civvy = spawnRow(1000, 1, "civvy", 1),
       cargo = spawnRow(1000, 2, "cargo", 1), player = spawnRow(1000, 1, "player", 0);
  // The expected ends fit a chart scale of world / 130 + 10: x 13000 gives 110 and y 26000 gives
  // 210. The blip is already in chart units and passes through unscaled. Three rows yield two
  // lines, because the civvy row draws none.
  RouteInput in;
  in.blip = {40, 50};
  in.point = {13000, 26000};
  in.second = {26000, 39000};
  auto lines = routeLines({&beacon, &civvy, &cargo}, in);
  ASSERT_EQ(lines.size(), 2u);
  expectAt(lines[0].from, 40, 50);
  expectAt(lines[0].to, 110, 210);
  expectAt(lines[1].from, 110, 210);
  expectAt(lines[1].to, 210, 310);
  // At step 2 a step 1 row leads to the giver, if one is set: 6500 / 130 + 10 = 60 and 1300 / 130
  // + 10 = 20.
  in.step = 2;
  expectAt(routeLines({&beacon}, in)[0].to, 110, 210);  // no giver here: the mission point
  in.giver = eng::Vec2{6500, 1300};
  expectAt(routeLines({&beacon}, in)[0].to, 60, 20);
  EXPECT_TRUE(routeLines({&civvy, &player}, in).empty());
}

class ScenarioGalacticJobs : public gmissiontest::MissionFixture {
protected:
  // Unlocks the sector and selects a planet before opening its window. A failed ASSERT here
  // returns only from this helper, so the calling test still runs on.
  void dock() {
    freeSector();
    ASSERT_GT(selectPlanet(), 0);
    showPlanetWindow();
    ASSERT_TRUE(gui::exists("WIN_PLANET"));
  }
};

TEST_F(ScenarioGalacticJobs, TheBoardOffersTheFiveJobsWithTheirSectorRewards) {
  settings()["sector"] = 3;
  play();
  std::vector<double> rewards;
  std::set<std::string> names;
  for (int opening = 0; opening < 4; ++opening)
    for (const JobOffer& j : jobOffers(*gs().content, 3, h->rt().random())) {
      // Only the first opening is recorded; all four would give 20 rewards instead of the five
      // compared below. Each is a base plus 100 per sector, so 1250 in sector 3 pays 1550.
      if (opening == 0) rewards.push_back(j.reward);
      EXPECT_GT(j.id, 999);
      if (gs().content->missionById(j.id)->type != "assasin") continue;
      const std::string tail = " has been spotted. Locate and terminate.";
      // Guards the unsigned subtraction below from wrapping, and requires a name in front of the
      // fixed ending.
      ASSERT_GT(j.description.size(), tail.size());
      EXPECT_EQ(j.description.substr(j.description.size() - tail.size()), tail);
      names.insert(j.description);
    }
  EXPECT_EQ(rewards, (std::vector<double>{940, 1020, 1124, 1280, 1550}));
  EXPECT_GT(names.size(), 1u) << "a name drawn anew at every opening";
  dock();
  harness::tapWidget(*h, "CMD_MISSIONS");
  ASSERT_TRUE(gui::exists("WIN_JOBS"));
  EXPECT_EQ(gui::rowCount("LST_WEAPONS"), 5);
  EXPECT_FALSE(gui::isEnabled("CMD_ACCEPT"));
}

TEST_F(ScenarioGalacticJobs, AcceptBriefsTheJobAndTheFirstCloseStartsIt) {
  play();
  // Replaces the content of the running session, so it must follow play() and precede the opening
  // of the board. Row 1 is then job 1000.
  useFixtureJobs();
  auto& s = gs();
  dock();
  // Returns the planet dock() already selected, since both take the first live one.
  int place = selectPlanet();
  harness::tapWidget(*h, "CMD_MISSIONS");
  h->step();
  harness::tapRow(*h, "LST_WEAPONS", 1);
  harness::tapWidget(*h, "CMD_ACCEPT");
  EXPECT_EQ(s.mission.missionID, 1000);
  EXPECT_EQ(s.mission.missionPlanetID, place);
  ASSERT_TRUE(gui::exists("WIN_MISSIONS"));
  EXPECT_EQ(gui::caption("WIN_MISSIONS"), "Mission - Sweep");
  EXPECT_EQ(gui::text("TXT_DESC3"), gui::lineBreaks("Clear the beacons.||Bring the pods."));
  EXPECT_TRUE(gui::exists("WIN_PLANET"));
  EXPECT_EQ(s.mission.missionIndex, 1);
  EXPECT_EQ(s.mission.missionSteps, 2);
  EXPECT_NE(s.mission.missionX, 0);
  EXPECT_NE(s.mission.missionY2, 0);
  EXPECT_TRUE(gui::exists("m1"));   // the beacon's nav icon, by its row
  EXPECT_TRUE(gui::exists("m2"));   // the pods'
  EXPECT_FALSE(gui::exists("m3"));  // the way home has none
  h->advance(60);
  EXPECT_FALSE(gui::exists("WIN_JOBS"));
  EXPECT_EQ(live("beacon"), 0) << "nothing is placed before the briefing closes";

  closeWindowMission();
  EXPECT_FALSE(gui::exists("WIN_MISSIONS"));
  EXPECT_FALSE(gui::exists("WIN_PLANET"));
  EXPECT_FALSE(gui::exists("m1"));
  EXPECT_TRUE(s.mission.missionshown);
  EXPECT_EQ(gui::caption("cmd"), "Mission Accepted, Let's go!");
  // The fixture's beacon row has a count of 2, but that is the number of ships tied to the beacon;
  // only one beacon is placed.
  EXPECT_EQ(live("beacon"), 1);
  EXPECT_EQ(live("missionCargo"), 1);

  // Flown away from the planet, the radar shows the briefing again; closing
  // it changes nothing.
  s.ship.docked = false;
  // These three values would show a second start: more objects in the sector, a changed enemy
  // count or a moved mission point.
  double x = s.mission.missionX;
  size_t placed = s.sector.starbases.size();
  int enemies = s.mission.missionStepEnemies;
  chartButtonTouched({});
  ASSERT_TRUE(gui::exists("WIN_MISSIONS"));
  EXPECT_FALSE(gui::exists("WIN_CHART"));
  closeWindowMission();
  EXPECT_EQ(s.sector.starbases.size(), placed);
  EXPECT_EQ(s.mission.missionStepEnemies, enemies);
  EXPECT_EQ(s.mission.missionX, x);

  // A second job waits for this one.
  showWindowJobs();
  EXPECT_FALSE(gui::exists("WIN_JOBS"));
  EXPECT_TRUE(gui::exists("WIN_MESSAGE"));
  EXPECT_EQ(gui::text("WIN_MESSAGE"), "Mission In Progress.");
}

// Every other window of galactic play was closed with it; the board stayed over the hub.
TEST_F(ScenarioGalacticJobs, TheBoardClosesWhenGalacticPlayEnds) {
  play();
  useFixtureJobs();
  freeSector();
  ASSERT_GT(selectPlanet(), 0);
  showWindowJobs();
  ASSERT_TRUE(gui::exists("WIN_JOBS"));
  galactic::removeScene();
  h->advance(100);
  // The session is gone from here on, so the checks use widgets only and must not call gs().
  EXPECT_FALSE(galactic::hasSession());
  EXPECT_FALSE(gui::exists("WIN_JOBS"));
  EXPECT_FALSE(gui::exists("LST_WEAPONS"));
}

TEST_F(ScenarioGalacticJobs, AcceptWithoutAChoiceTakesNoJob) {
  play();
  dock();
  showWindowJobs();
  // Called directly, because the button stays disabled until a row is chosen. The board closes all
  // the same, with missionID left at 0.
  acceptJob();
  EXPECT_EQ(gs().mission.missionID, 0);
  EXPECT_FALSE(gui::exists("WIN_MISSIONS"));
  h->advance(60);
  EXPECT_FALSE(gui::exists("WIN_JOBS"));
}

class ScenarioGalacticJobsShots : public ScenarioGalacticJobs,
                                  public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScenarioGalacticJobsShots, BoardBriefingAndStepAtEachShape) {
  auto [w, hgt] = GetParam();
  playAt(w, hgt);
  // Goes into each screenshot's name, so the sizes don't overwrite one another.
  std::string shape = std::to_string(w) + "x" + std::to_string(hgt);
  dock();
  showWindowJobs();
  h->step(2);
  harness::tapRow(*h, "LST_WEAPONS", 4);
  h->step(2);
  h->screenshot("gmission_jobs_" + shape + ".png");
  harness::tapWidget(*h, "CMD_ACCEPT");
  h->step(4);
  h->screenshot("gmission_briefing_" + shape + ".png");
  // The briefing's icons only show the way: a tap on one changes nothing.
  auto view = gui::bounds("MY_SCROLLVIEW2");
  ASSERT_TRUE(view);
  int nav = gs().play.navPoint, shown = 0;
  // Icons are named by slot, counted from 1. Only those whose centre lies inside the scroll view
  // are tapped, and the count proves that at least one was.
  for (size_t i = 1; i <= gs().sector.starbases.size(); ++i)
    if (auto b = gui::bounds("a" + std::to_string(i)); b && view->contains(b->x + b->w / 2, b->y + b->h / 2)) {
      h->tap(b->x + b->w / 2, b->y + b->h / 2);
      ++shown;
    }
  EXPECT_GT(shown, 0);
  EXPECT_EQ(gs().play.navPoint, nav);
  EXPECT_TRUE(gui::exists("WIN_MISSIONS"));
  // This first close starts the job; without it there would be nothing to find at the mission
  // point.
  closeWindowMission();
  // Flown to the mission point, the step's objects are in sight.
  auto& s = gs();
  // Ends any glide still moving the ship before the new one takes it beside the mission point.
  s.sector.tileMap->stopGlide(s.ship.player);
  s.sector.tileMap->glideTo(s.ship.player, float(s.mission.missionX + 400), float(s.mission.missionY + 250), 1);
  h->step();
  closeCharacterWindow();
  closeCharacterWindow2();
  h->advance(600);
  h->screenshot("gmission_step_" + shape + ".png");
  // Uses the game's own jobs, not the fixture's, so any of the three kinds may make up the first
  // step.
  EXPECT_GT(live("missionCargo") + live("beacon") + live("missionWreck"), 0);
}

// Three sizes are 16:9, with 1138x640 very nearly so; 1024x768 is the 4:3 case.
INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioGalacticJobsShots,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768},
                                           std::pair{1920, 1080}));
