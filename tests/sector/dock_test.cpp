// Docking with everything it does in its order, the orbit approach and a
// mining lap, and the repairs the docking offers.
#include "sector/sector_fixture.h"

#include "frame/file.h"
#include "frame/records.h"
#include "harness/widget_harness.h"
#include "sector/services/dock.h"
#include "sector/services/hud.h"
#include "sector/services/repair.h"

using sectortest::SectorFixture;

namespace {
// Calls docking, planet taps and repairs directly, then reads the sector state, the captions and
// the records for their effects. Much of what these calls start finishes later, such as a closing
// window, a notice or a glide, so the tests advance the clock between the call and the check. The
// crystals are read from the settings in memory, not from the file, and are compared as a
// difference from a value taken before the action.
double crystals() { return frame::numKey(frame::app().mySettings, "crystals"); }

// A touch event as the planet's, star's or mine's listener receives it.
eng::TouchEvent touchOn(const sector::ObjPtr& o, eng::TouchPhase phase = eng::TouchPhase::Began) {
  eng::TouchEvent e;
  e.phase = phase;
  // A plain pointer to the sprite, so the object has to outlive the event.
  e.target = o->sprite.get();
  return e;
}
}  // namespace

class ScenarioSectorServicesDock : public SectorFixture {
protected:
  // Counts over the sounds recorded so far, so a test clears the plays just before the action it
  // measures.
  int plays(const std::string& path) {
    int n = 0;
    for (auto& p : h->sounds()) n += p.path == path;
    return n;
  }
};

TEST_F(ScenarioSectorServicesDock, DockingStopsRefillsAsksForRepairsAndSellsTheCargoLater) {
  play(1);
  auto& s = st();
  // Slots 0 and 2 hold three points together, which at 0.15 epochs a point make the 0.45 in the
  // question below. The 3 in slot 7 must add nothing to it.
  s.damage[0] = 2;
  s.damage[2] = 1;
  s.damage[7] = 3;
  s.usedcargospace = 3;
  s.torpedoes = 0;
  s.shieldsup = true;
  // This is a toggle, so the assertion after it makes sure that the computer is on and docking has
  // something to switch off.
  sector::swapBattleComp();
  ASSERT_TRUE(s.battleComputer);
  double before = crystals();
  h->rt().audio().clearPlays();

  sector::letsDock();
  EXPECT_TRUE(s.docked);
  EXPECT_FALSE(s.battleComputer);
  EXPECT_FALSE(s.shieldsup);
  EXPECT_EQ(s.docktime, 0);
  const auto& row = frame::rowAt(frame::app().myShips, 1);
  // A full load is the sum of two columns of the ship's row, the second one ten places further on.
  // The count was set to 0 above so that the refill shows.
  int full = int(frame::numField(row, frame::ship::TORPEDOES) + frame::numField(row, frame::ship::TORPEDOES + 10));
  EXPECT_EQ(s.torpedoes, full);
  EXPECT_EQ(harness::widgetCaption(*h, "lblTorps"), std::to_string(full));
  EXPECT_NE(s.sbsound, 0);
  ASSERT_TRUE(gui::exists("WIN_REPAIR"));
  EXPECT_EQ(gui::caption("WIN_REPAIR"), "It will take 0.45 epochs to repair damage, proceed " +
                                            frame::rankTitle(1) + "?");
  EXPECT_TRUE(s.pausemap);
  // The pods are sold at once and saved; the notice waits for the question.
  double sold = crystals() - before;
  // Three pods share one price from 1 to 4 crystals, so only these four sums are possible.
  EXPECT_TRUE(sold == 3 || sold == 6 || sold == 9 || sold == 12) << sold;
  EXPECT_EQ(s.usedcargospace, 0);
  // The file must already agree with memory while the repair question is still open.
  EXPECT_EQ(frame::numKey(*frame::loadTable2("st2.json"), "crystals"), crystals());
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));

  // The second listener of the same contact finds the ship docked.
  int torps = s.torpedoes;
  // A value that is neither empty nor full: a second docking would refill it and so give itself
  // away.
  s.torpedoes = 1;
  sector::letsDock();
  EXPECT_EQ(s.torpedoes, 1);
  s.torpedoes = torps;

  h->advance(600);
  // Taken after the wait, right before the answer, so that the differences below hold only the
  // repair.
  double epoch = s.epoch, timeleft = s.timeleft;
  harness::tapWidget(*h, "WIN_REPAIR:1");
  // The answer does not release the map at once; that comes with the 450 ms that follow.
  EXPECT_TRUE(s.pausemap);
  h->advance(450);
  EXPECT_FALSE(s.pausemap);
  EXPECT_NEAR(s.epoch - epoch, 0.45, 1e-9);
  EXPECT_NEAR(timeleft - s.timeleft, 0.45, 1e-9);
  EXPECT_EQ(s.damage[0] + s.damage[2], 0);
  EXPECT_EQ(s.damage[7], 3) << "slots 6 to 10 are not repaired";
  h->advance(3200);
  EXPECT_EQ(gui::caption("WIN_MESSAGE"),
            "Cargo sold for " + std::to_string(int(sold)) + " Quantium Crystals");
}

TEST_F(ScenarioSectorServicesDock, DockingAfterAStarOnlyStopsTheShip) {
  play(1);
  auto& s = st();
  s.starcollision = true;
  // Left at zero so that a refill would show if the docking went ahead after all.
  s.torpedoes = 0;
  sector::letsDock();
  EXPECT_FALSE(s.docked);
  EXPECT_EQ(s.torpedoes, 0);
  h->advance(650);
  EXPECT_FALSE(s.tapfirst);
}

TEST_F(ScenarioSectorServicesDock, DockingSendsTheHelperAway) {
  play(1);
  auto& s = st();
  // More than enough for the helper's price, so the call is not refused for lack of crystals.
  frame::app().mySettings["crystals"] = 100;
  sector::callforHelp();
  ASSERT_TRUE(s.helpership);
  h->rt().audio().clearPlays();
  sector::letsDock();
  // The flag, the picture and the timer are separate, and all three have to be cleared, or part of
  // the helper would outlast the docking.
  EXPECT_FALSE(s.helpership);
  EXPECT_FALSE(s.helper);
  EXPECT_EQ(s.helperTimer, 0u);
  EXPECT_EQ(plays("sounds/quickwarp.mp3"), 1);
}

TEST_F(ScenarioSectorServicesDock, PlanetApproachOrbitAndAMiningLap) {
  play(2);
  auto& s = st();
  auto planet = s.planets.front();
  ASSERT_EQ(planet->kind, sector::Kind::Planet);
  planet->crystals = 3;
  auto pp = *planet->pos();
  // The ship 1200 below the planet.
  sector::res()->tileMap->placeOnMap(s.player, sector::layer1(), pp.x, pp.y + 1200, 120, 120);
  // Set by hand to show that the tap itself undocks the ship.
  s.docked = true;
  double energy = s.energy, epoch = s.epoch, before = crystals();
  EXPECT_TRUE(sector::onTapPlanet(touchOn(planet)));
  EXPECT_FALSE(s.docked);
  EXPECT_EQ(s.planet, planet->index);
  EXPECT_TRUE(s.planettapped);
  EXPECT_DOUBLE_EQ(energy - s.energy, 100);
  EXPECT_NEAR(s.epoch - epoch, 0.04, 1e-9);
  // The later events of the press find the approach under way.
  EXPECT_TRUE(sector::onTapPlanet(touchOn(planet, eng::TouchPhase::Ended)));
  EXPECT_TRUE(s.planettapped);
  h->advance(2500);
  EXPECT_TRUE(s.orbiting);
  EXPECT_FALSE(s.planettapped);
  EXPECT_NE(s.orbitsound, 0);
  auto at = *s.player->position();
  EXPECT_NEAR(at.x, pp.x, 2);
  // The orbit is entered 400 from the planet's centre on the side the ship came from, so the glide
  // covers 800 of the 1200.
  EXPECT_NEAR(at.y, pp.y + 400, 2);
  // A full lap of 181 points mines the deposit.
  h->runUntil([&] { return planet->crystals == 0; }, 20000, "a mining lap");
  EXPECT_EQ(crystals() - before, 3);
}

TEST_F(ScenarioSectorServicesDock, PlanetTapThatStartsNoApproachClearsItsFlag) {
  play(2);
  auto& s = st();
  auto planet = s.planets.front();
  auto pp = *planet->pos();
  // At 1600 the tap still picks the planet and undocks the ship but starts no glide, while 1200 in
  // the test before was near enough.
  sector::res()->tileMap->placeOnMap(s.player, sector::layer1(), pp.x, pp.y + 1600, 120, 120);
  double energy = s.energy;
  s.docked = true;
  EXPECT_TRUE(sector::onTapPlanet(touchOn(planet)));
  EXPECT_FALSE(s.docked);
  EXPECT_EQ(s.planet, planet->index);
  EXPECT_FALSE(s.planettapped) << "no approach: tap-to-move and the tractor beam go on";
  EXPECT_DOUBLE_EQ(s.energy, energy);
  // Gliding for another reason: no approach either.
  sector::res()->tileMap->placeOnMap(s.player, sector::layer1(), pp.x, pp.y + 1000, 120, 120);
  // The distance of 1000 would do, so the glide already running is what holds the approach back.
  sector::res()->tileMap->glideTo(s.player, pp.x, pp.y + 900, 1000);
  sector::onTapPlanet(touchOn(planet));
  EXPECT_FALSE(s.planettapped);
  EXPECT_FALSE(s.orbiting);
}

TEST_F(ScenarioSectorServicesDock, StarAndMineTapsFireNothingWhileDocked) {
  play(5);
  auto& s = st();
  s.docked = true;
  int torps = s.torpedoes;
  sector::onTapStar(touchOn(s.suns.front()));
  EXPECT_TRUE(sector::onTapMine(touchOn(s.mines.front())));
  EXPECT_EQ(s.torpedoes, torps);
  // The tap is marked even though nothing was fired, and the mark clears by itself within the 550
  // ms.
  EXPECT_TRUE(s.tapfirst);
  h->advance(550);
  EXPECT_FALSE(s.tapfirst);
  s.docked = false;
  sector::onTapStar(touchOn(s.suns.front()));
  EXPECT_EQ(s.torpedoes, torps - 1);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "I have a really bad feeling about this!");
  // With this weapon the mine is destroyed for energy instead of a torpedo. The cost is 10 + 5 + 4
  // = 19, taken from a full store, since the torpedo at the star used none.
  s.weapons = 2;
  auto mine = s.mines.front();
  sector::onTapMine(touchOn(mine));
  EXPECT_FALSE(mine->alive());
  EXPECT_DOUBLE_EQ(s.energy, s.maxenergy - (10 + 5 * 1 + 4 * 1));
}

TEST(UnitSectorServicesRepair, HelperLoadsPricesAndLimitsByMission) {
  // Pairs of mission and load, chosen around the steps: 11 still gives 40 and 12 gives 45, while
  // mission 20 has a step of its own with 48.
  const std::pair<int, int> loads[] = {{1, 25}, {2, 25}, {3, 30}, {5, 30}, {6, 40}, {11, 40}, {12, 45},
                                       {19, 45}, {20, 48}, {21, 50}, {26, 50}, {27, 60}, {32, 60}, {36, 70}, {76, 70}};
  for (auto [m, n] : loads) EXPECT_EQ(sector::helperTorpedoLoad(m), n) << "mission " << m;
  EXPECT_EQ(sector::helpCallPrice(9), 24);
  EXPECT_EQ(sector::helpCallPrice(10), 25);
  // Mission 9 answers with 2 as the second argument and refuses with 3; mission 10 moves that
  // limit to 4.
  EXPECT_TRUE(sector::helpCallAnswered(9, 2, 0));
  EXPECT_FALSE(sector::helpCallAnswered(9, 3, 50));
  EXPECT_TRUE(sector::helpCallAnswered(10, 4, 2));
  EXPECT_FALSE(sector::helpCallAnswered(10, 5, 20));
  EXPECT_FALSE(sector::helpCallAnswered(10, 0, 1)) << "only the boss left";
  // Only the first five slots count: 3 + 2 + 0 + 1 + 0 is 6 points at 0.15 each. The nines must
  // not change the price.
  EXPECT_NEAR(sector::repairPrice({3, 2, 0, 1, 0, 9, 9, 9, 9, 9}), 0.9, 1e-12);
}

class ScenarioSectorServicesRepair : public SectorFixture {};

TEST_F(ScenarioSectorServicesRepair, RepairNeverTakesTimeBelowZeroAndCostsNothingWithoutDamage) {
  play(1);
  auto& s = st();
  s.damage = {3, 2, 0, 1, 0, 1, 0, 0, 0, 0};
  // Less than the 0.9 the repair takes, so the time left stops at zero while the clock still moves
  // on by the full 0.9.
  s.timeleft = 0.5;
  double epoch = s.epoch;
  sector::letsRepairDamge();
  EXPECT_EQ(s.timeleft, 0);
  EXPECT_NEAR(s.epoch - epoch, 0.9, 1e-9);
  // The first five slots are repaired by now, and the point left in the sixth costs nothing.
  sector::letsRepairDamge();
  EXPECT_NEAR(s.epoch - epoch, 0.9, 1e-9);
}

TEST_F(ScenarioSectorServicesRepair, HelperCallCostsCrystalsAndComesWithItsLoad) {
  frame::app().mySettings["crystals"] = 16;
  // Entered without waiting for play, so that the first call comes while the map is still paused.
  enter(1);
  auto& s = st();
  sector::callforHelp();
  EXPECT_FALSE(s.helpership) << "refused until play has started";
  EXPECT_EQ(crystals(), 16);
  h->runUntil([&] { return !s.pausemap; }, 4000, "play to start");
  // Set again so that the purse holds exactly the price for mission 1 when play has begun, and the
  // call leaves 0.
  frame::app().mySettings["crystals"] = 16;
  sector::callforHelp();
  ASSERT_TRUE(s.helpership);
  EXPECT_EQ(crystals(), 0);
  EXPECT_EQ(s.callsforhelp, 1);
  EXPECT_EQ(s.helperTorpedoes, 25);
  h->advance(600);
  auto hp = *s.helper->position(), pp = *s.player->position();
  // After 600 ms the helper stands 96 to the left of the ship and 96 above it.
  EXPECT_NEAR(hp.x, pp.x - 96, 1);
  EXPECT_NEAR(hp.y, pp.y - 96, 1);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "Time to kick some ass " + frame::rankTitle(1) + "!!!");
  sector::callforHelp();
  EXPECT_EQ(s.callsforhelp, 1) << "one helper at a time";
}
