// HUD actions: the battle computer's volleys and drain, shields, and the
// death ray.
#include "sector/sector_fixture.h"

#include "frame/records.h"
#include "harness/widget_harness.h"
#include "sector/combat/deathray.h"
#include "sector/combat/explosions.h"
#include "sector/services/hud.h"
#include "sector/services/repair.h"

using sectortest::SectorFixture;

namespace {
// Crystals live in the player's settings and not in the sector state, so the tests set them and
// read them back there.
double crystals() { return frame::numKey(frame::app().mySettings, "crystals"); }
}  // namespace

// Shared by the HUD tests and, through inheritance, by the death ray's. Each test sets the stores
// that an action checks, calls the action directly and reads the state, the status line or the
// notice.
class ScenarioSectorServicesHud : public SectorFixture {
protected:
  // Puts enemy slot i beside the ship.
  void nearShip(int i, float dx) {
    // Slots count from 1, as in autoarray, while the enemy vector counts from 0. The caller must
    // name a slot that exists.
    auto pp = *st().player->position();
    sector::res()->tileMap->placeOnMap(st().enemy[size_t(i - 1)]->sprite, sector::layer1(), pp.x + dx, pp.y, 120, 120);
  }
};

TEST_F(ScenarioSectorServicesHud, BattleComputerFiresTheOtherWeaponAndAKillDropsEveryEntry) {
  play(3);
  auto& s = st();
  frame::app().mySettings["crystals"] = 10;
  s.battletime = 2;
  nearShip(1, 200);
  nearShip(2, 250);
  auto& e = *s.enemy[0];
  e.strength = 300;
  // Entries are enemy slots and are worked through from the end. Slot 1 is hit first and dies, its
  // second entry is dropped unfired, and the volley stops before slot 2.
  s.autoarray = {2, 1, 1};
  sector::swapBattleComp();
  ASSERT_TRUE(s.battleComputer);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "BATTLE COMPUTER ENGAGED FOR .2 EPOCHS");
  int torps = s.torpedoes;
  double energy = s.energy;
  sector::autofire();  // torpedoes selected: lances
  EXPECT_EQ(s.chooseweapon, 2);
  EXPECT_EQ(s.torpedoes, torps);
  EXPECT_TRUE(e.isdead);
  EXPECT_EQ(s.autoarray, std::vector<int>{2}) << "both entries of the kill, no other";
  EXPECT_FALSE(s.enemy[1]->isdead);
  EXPECT_DOUBLE_EQ(energy - s.energy, 10) << "one shot: the dead enemy's second entry ends the volley";
  // The sector decides what kind slot 1 holds, so the expected count follows the enemy's kind.
  EXPECT_EQ(s.raidersdestroyed, e.kind == sector::Kind::Raider ? 1 : 0);
  // With lances now selected the computer switches to torpedoes, and the slot 2 entry left over
  // from the first volley takes one.
  s.weapons = 2;
  sector::autofire();  // lances selected: torpedoes
  EXPECT_EQ(s.torpedoes, torps - 1);
  sector::swapBattleComp();
  EXPECT_FALSE(s.battleComputer);
  EXPECT_TRUE(s.autoarray.empty());
}

TEST_F(ScenarioSectorServicesHud, BattleComputerRefusalsAndItsDrainStopAtZeroCrystals) {
  play(3);
  auto& s = st();
  s.battletime = 2;
  // Each refusal breaks a single condition: first too few crystals with enough charge, then enough
  // crystals with a charge of only 0.5.
  frame::app().mySettings["crystals"] = 1.5;
  sector::swapBattleComp();
  EXPECT_FALSE(s.battleComputer);
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "NOT ENOUGH QUANTIUM TO POWER BATTLE COMPUTER!!!");
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  frame::app().mySettings["crystals"] = 5;
  s.battletime = 0.5;
  sector::swapBattleComp();
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "BATTLE COMPUTER IS RECHARGING!");
  h->advance(550);
  EXPECT_FALSE(s.tapfirst);

  s.battletime = 2;
  sector::swapBattleComp();
  ASSERT_TRUE(s.battleComputer);
  frame::app().mySettings["crystals"] = 0.3;
  // A clock step takes 0.5 of the charge: 2, 1.5, 1, 0.5. The computer stays on at exactly 1 and
  // goes off at 0.5, even though the crystals ran out on the first step.
  sector::battleComputerClockStep();
  EXPECT_DOUBLE_EQ(s.battletime, 1.5);
  EXPECT_EQ(crystals(), 0) << "the drain never takes crystals below zero";
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "BATTLE COMPUTER ACTIVE FOR .015 EPOCHS");
  sector::battleComputerClockStep();
  EXPECT_TRUE(s.battleComputer) << "one unit of charge left";
  sector::battleComputerClockStep();
  EXPECT_FALSE(s.battleComputer) << "below one unit of charge";
}

TEST_F(ScenarioSectorServicesHud, ShieldsRiseAboveThreeHundredOnly) {
  play(1);
  auto& s = st();
  s.shields = 200;
  sector::swapshields();
  EXPECT_FALSE(s.shieldsup);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "Shields Lowered");
  s.shields = 301;
  sector::swapshields();
  EXPECT_TRUE(s.shieldsup);
  EXPECT_EQ(gui::icon("btnSwapShields"), 98);
  s.shields = 40;
  sector::swapshields();
  EXPECT_FALSE(s.shieldsup);
  EXPECT_EQ(gui::icon("btnSwapShields"), 99);
}

TEST_F(ScenarioSectorServicesHud, HelperAtSeventyShowsLeftHandedAndLeavesWhenSpent) {
  play(1);
  auto& s = st();
  frame::app().mySettings["crystals"] = 100;
  sector::callforHelp();
  ASSERT_TRUE(s.helpership);
  h->advance(550);
  nearShip(1, 200);
  s.autoarray = {1};
  // The remark belongs to the shot fired with 70 left, so the count reads 69 afterwards.
  s.helperTorpedoes = 70;
  sector::helperfire();
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "That was Left Handed!");
  EXPECT_EQ(s.helperTorpedoes, 69);
  s.helperTorpedoes = 0;
  // Firing with none left sends the helper away. The flag and the timer are cleared within the
  // call, while the helper itself is looked for only 600 ms later.
  sector::helperfire();
  EXPECT_FALSE(s.helpership);
  EXPECT_EQ(s.helperTimer, 0u);
  h->advance(600);
  EXPECT_FALSE(s.helper);
}

// The costs fit 500 + 50 for each unit of the argument: 550 for 1 and 1150 for 13. Reach is tested
// on each axis by itself and must stay under 620, so a corner at (619.9, -619.9) counts although
// it is about 877 away.
TEST(UnitSectorServicesDeathray, CostAndReach) {
  EXPECT_EQ(sector::deathrayEnergyCost(1), 550);
  EXPECT_EQ(sector::deathrayEnergyCost(13), 1150);
  EXPECT_TRUE(sector::inDeathrayReach(619.9, -619.9));
  EXPECT_FALSE(sector::inDeathrayReach(620, 0));
  EXPECT_FALSE(sector::inDeathrayReach(0, -620));
}

class ScenarioSectorServicesDeathray : public ScenarioSectorServicesHud {
protected:
  // Seeds the generator so the ray's draw comes out as wanted.
  void rollNext(bool survive) {
    // Tries seeds 1, 2, 3 and so on until the first draw is the wanted one, where 2 or more means
    // survival. The ray must make the next draw, so call this right before firing.
    auto& rnd = h->rt().random();
    for (uint64_t k = 1;; ++k) {
      rnd.seed(k);
      bool ok = rnd.range(1, 4) >= 2;
      if (ok == survive) {
        // The trial draw has already moved the generator on, so the same seed is set again to let
        // the ray repeat it.
        rnd.seed(k);
        return;
      }
    }
  }
};

TEST_F(ScenarioSectorServicesDeathray, RefusedBeforePlayStarts) {
  frame::app().mySettings["crystals"] = 100;
  // enter stops short of starting play, unlike play in the other tests, and the refusal must cost
  // no crystals.
  enter(3);
  sector::deathRayGui();
  EXPECT_FALSE(st().deathrays);
  EXPECT_EQ(crystals(), 100);
}

TEST_F(ScenarioSectorServicesDeathray, ASurvivedRayPaysStrikesWithinReachAndLeavesEnergyAtAHundred) {
  play(3);
  auto& s = st();
  // Crystals and energy are both set to the smallest amounts accepted; the refusal test shows 24
  // and 549 failing. Paying 550 out of 550 would leave nothing, yet a survived ray leaves 100.
  frame::app().mySettings["crystals"] = 25;
  s.energy = sector::deathrayEnergyCost(1);
  s.exploded = true;
  nearShip(1, 300);
  nearShip(2, 620);
  int left = s.raidersleft;
  rollNext(true);
  sector::deathRayGui();
  EXPECT_TRUE(s.deathrays);
  EXPECT_EQ(crystals(), 0);
  EXPECT_DOUBLE_EQ(s.energy, 100);
  EXPECT_TRUE(s.enemy[0]->isdead);
  EXPECT_FALSE(s.enemy[1]->isdead) << "620 on one axis is outside";
  EXPECT_EQ(s.raidersleft, left - 1);
  EXPECT_FALSE(s.exploded) << "a survived ray clears the explosion mark";
  frame::app().mySettings["crystals"] = 100;
  sector::deathRayGui();
  EXPECT_EQ(crystals(), 100) << "a second press during the ray does nothing";
  h->advance(500);
  EXPECT_FALSE(s.deathrays);
  EXPECT_FALSE(s.dr);
  EXPECT_FALSE(s.pausemap);
}

TEST_F(ScenarioSectorServicesDeathray, RefusalsWithTooFewCrystalsOrDocked) {
  play(3);
  auto& s = st();
  frame::app().mySettings["crystals"] = 24;
  sector::deathRayGui();
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "NOT ENOUGH QUANTIUM TO POWER THE DEATHRAY!!!");
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  frame::app().mySettings["crystals"] = 50;
  s.docked = true;
  sector::deathRayGui();
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "I CAN SEE THE HEADLINES NOW...THEY USED THE DEATHRAY WHILE DOCKED!!!");
  EXPECT_FALSE(s.deathrays);
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  s.docked = false;
  // One short of the cost of 550. This refusal appears on the status line and not as a notice, so
  // there is no OK to press afterwards.
  s.energy = 549;
  sector::deathRayGui();
  EXPECT_FALSE(s.deathrays);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "NOT ENOUGH ENERGY TO CHARGE THE DEATHRAY!!!");
}

TEST_F(ScenarioSectorServicesDeathray, ARayThatDestroysTheShipSpendsItForTheMission) {
  play(3);
  auto& s = st();
  frame::app().mySettings["crystals"] = 100;
  rollNext(false);
  sector::deathRayGui();
  EXPECT_TRUE(s.deathbyray);
  EXPECT_TRUE(s.exploded);
  EXPECT_EQ(s.energy, 0);
  h->advance(500);
  EXPECT_TRUE(s.pausemap);
  EXPECT_EQ(sector::res()->frameHandler, 0u);
  // Energy is given back so that the refusal below can come only from the ray already spent in
  // this mission.
  s.energy = 5000;
  sector::deathray(1000, 1000, false);
  EXPECT_FALSE(s.deathrays) << "no further ray this mission";
}
