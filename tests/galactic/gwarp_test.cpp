// The warp drive and the jumpgates: the travel table, the energy threshold,
// the refusals, one warp at a time, and arrival beside the gate back.
#include <cmath>
#include <optional>

#include "engine/widgets/widgets.h"
#include "galactic/world/lifecycle.h"
#include "galactic/travel/warp.h"
#include "galactic/travel/warp.h"
#include "galactic/world/objects.h"
#include "gplay_fixture.h"

using gplaytest::GplayFixture;

// Each case pairs a ship number with the travel time expected for it, and the cost checks below
// pass the same 4000 as third argument, so only the sectors vary between them.
TEST(UnitGalacticWarp, TravelTimeAndCost) {
  struct Case {
    int ship;
    double ms;
  };
  for (Case c : {Case{1, 1200}, {2, 1150}, {10, 350}, {19, 50}, {20, 10}, {26, 10}, {29, 10}})
    EXPECT_EQ(galactic::warpTravelMs(c.ship), c.ms) << "ship " << c.ship;
  // With no target sector the warp is a hop inside the current one, at a flat 1000 here.
  EXPECT_EQ(galactic::warpCost(3, std::nullopt, 4000), 1000);
  // The cost follows the distance between sector numbers: 3 to 7 is 4 steps at 1000 each, and the
  // reverse trip below costs the same because the sign is dropped.
  EXPECT_EQ(galactic::warpCost(3, 7, 4000), 4000);
  EXPECT_EQ(galactic::warpCost(7, 3, 4000), 4000);
}

class ScenarioGalacticWarp : public GplayFixture {
protected:
  // Every phase of the animation plus the longest glide, with room to spare.
  void finishWarp() { h->advance(1000 + 600 + 250 + 1200 + 400); }
  // Finds the live gate whose id is the wanted destination sector, skipping empty slots, and gives
  // nullptr when there is none. The pointer is borrowed from the current sector's list, so look
  // the gate up again after a sector change.
  galactic::GalacticObject* gateTo(int id) {
    for (auto& o : gs().sector.starbases)
      if (o && o->type == galactic::Kind::wormhole && o->id == id && o->alive()) return o.get();
    return nullptr;
  }
  // A sector with a gate to another sector that has a gate leading back.
  std::pair<int, int> pairedSectors() {
    auto& c = *gs().content;
    // The first match wins. Both ends must lie in 1 to 39, which keeps sector 40 out, and a gate
    // leading to its own sector does not count.
    for (int a = 1; a <= 39; ++a)
      for (auto* r : c.sectorObjects(a))
        if (r->isGate() && r->id >= 1 && r->id <= 39 && r->id != a)
          for (auto* back : c.sectorObjects(r->id))
            if (back->isGate() && back->id == a) return {a, r->id};
    return {0, 0};
  }
};

TEST_F(ScenarioGalacticWarp, HopNeedsMoreThanCostLessFourHundred) {
  play();
  auto& s = gs();
  s.ship.maxenergy = 4000;
  // The cost is 1000, so the threshold is 1000 - 400 = 600, and exactly 600 is still refused.
  s.ship.energy = 600;
  auto x = s.ship.player->x, y = s.ship.player->y;
  EXPECT_FALSE(galactic::engageWarp(x + 500, y + 500));
  EXPECT_EQ(gui::caption("cmd"), "NOT ENOUGH ENERGY TO ENGAGE WARP DRIVE");
  EXPECT_EQ(s.ship.energy, 600);
  EXPECT_FALSE(s.ship.warpdrive.value_or(false));

  s.ship.energy = 601;
  ASSERT_TRUE(galactic::engageWarp(x + 500, y + 500));
  // The whole cost is taken at once, before any time passes: 601 - 1000 = -399, so energy may go
  // below zero.
  EXPECT_DOUBLE_EQ(s.ship.energy, -399);
  EXPECT_TRUE(s.ship.warpdrive.value_or(false));
  // A second order while the first runs is refused and spends nothing.
  s.ship.energy = 5000;
  // With 5000 energy on board, the running warp is what refuses this order.
  EXPECT_FALSE(galactic::engageWarp(x, y));
  EXPECT_EQ(s.ship.energy, 5000);

  finishWarp();
  EXPECT_FALSE(s.ship.warpdrive.value_or(false));
  EXPECT_FLOAT_EQ(s.ship.player->alpha, 1);
  EXPECT_GE(s.ship.player->x, x + 500 - 1024 - 1);
  EXPECT_LE(s.ship.player->x, x + 500 + 1);
  // The range checked above runs from x - 525 to x + 501 and so includes the starting point; this
  // line proves that the ship moved.
  EXPECT_NE(std::round(s.ship.player->x * 10), std::round(x * 10));
  EXPECT_TRUE(s.sector.world->hasBody(*s.ship.player));
  EXPECT_EQ(s.sector.tileMap->followed(), s.ship.player);
}

TEST_F(ScenarioGalacticWarp, RefusedWhileDockedOrDestroyed) {
  play();
  auto& s = gs();
  // Ample energy keeps the threshold from causing either refusal.
  s.ship.energy = s.ship.maxenergy = 100000;
  s.ship.docked = true;
  EXPECT_FALSE(galactic::engageWarp(1000, 1000));
  EXPECT_TRUE(gui::exists("WIN_MESSAGE"));
  EXPECT_EQ(s.ship.energy, 100000);
  // Undocking first leaves the destroyed flag as the sole ground for the second refusal.
  s.ship.docked = false;
  s.play.theygotme = true;
  EXPECT_FALSE(galactic::engageWarp(1000, 1000));
  EXPECT_EQ(s.ship.energy, 100000);
}

TEST_F(ScenarioGalacticWarp, SectorWarpArrivesBesideTheGateBack) {
  play();
  auto [from, to] = pairedSectors();
  ASSERT_GT(from, 0) << "no pair of sectors with gates both ways";
  galactic::warpToNewSector(from);
  h->step();
  auto& s = gs();
  // Sectors 1 to 39 lie at most 38 apart, so 40000 covers the dearest trip of 38000.
  s.ship.energy = s.ship.maxenergy = 1000.0 * 40;
  ASSERT_TRUE(galactic::engageWarp(1000, 1000, to));
  EXPECT_DOUBLE_EQ(s.ship.energy, 40000 - 1000.0 * std::abs(from - to));
  finishWarp();
  h->advance(200);
  EXPECT_EQ(galactic::currentSector(), to);
  EXPECT_EQ(s.sector.jumpedFrom, from);
  EXPECT_TRUE(s.play.listening);
  // The gate is looked up only after arrival, because it belongs to the new sector's list.
  auto* back = gateTo(from);
  ASSERT_NE(back, nullptr);
  // Nearness is tested on each axis separately, so the ship may stand anywhere in a square around
  // the gate.
  EXPECT_LE(std::abs(s.ship.player->x - back->sprite->x), 300.5f);
  EXPECT_LE(std::abs(s.ship.player->y - back->sprite->y), 300.5f);
}

TEST_F(ScenarioGalacticWarp, GateTapRefusalsAndJump) {
  play();
  auto [from, to] = pairedSectors();
  ASSERT_GT(from, 0);
  galactic::warpToNewSector(from);
  h->step();
  auto& s = gs();
  auto* gate = gateTo(to);
  ASSERT_NE(gate, nullptr);
  eng::TouchEvent tap;
  tap.phase = eng::TouchPhase::Began;

  // A gate this faint counts as offline, and the tap is answered with a message alone.
  gate->sprite->alpha = 0.1f;
  s.windows.objectSelect = {galactic::SelectionKind::jumpgate, to};
  galactic::onTapWormhole(*gate, tap);
  EXPECT_EQ(gui::caption("cmd"), "Jumpgate is Offline!");

  gate->sprite->alpha = 1;
  gui::setIcon("lblStatus", 66);
  galactic::onTapWormhole(*gate, tap);
  EXPECT_EQ(gui::caption("cmd"), "Jumpgate disabled under enemy threat.");
  // The wait is as long as the one after the accepted tap below, so a jump that was merely delayed
  // would show here.
  h->advance(300);
  EXPECT_EQ(galactic::currentSector(), from);

  gui::setIcon("lblStatus", 65);
  galactic::onTapWormhole(*gate, tap);
  h->advance(300);
  EXPECT_EQ(galactic::currentSector(), to);
  EXPECT_EQ(gs().sector.jumpedFrom, from);
}

TEST_F(ScenarioGalacticWarp, TrainingSectorLoadsLaterAndOutOfRangeIsRefused) {
  play();
  int before = galactic::currentSector();
  // An out-of-range number changes nothing: the sector stays and the game keeps listening.
  galactic::warpToNewSector(41);
  EXPECT_EQ(galactic::currentSector(), before);
  EXPECT_TRUE(gs().play.listening);
  galactic::warpToNewSector(40);
  // Listening stops as soon as the warp is accepted and resumes once the new sector has loaded, so
  // the sector number is read only after the wait.
  EXPECT_FALSE(gs().play.listening);
  h->advance(100);
  EXPECT_EQ(galactic::currentSector(), 40);
  EXPECT_TRUE(gs().play.listening);
}
