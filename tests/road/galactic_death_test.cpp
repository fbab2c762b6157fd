// A pilot lost in galactic play: where the sector has a shipyard the ship
// comes back docked there, whole; where it has none the road leads back to
// the hub and nothing of the lost life is saved. Both deaths are flown into
// the sector's sun.
#include "road/galactic_road.h"

using roadtest::GalacticRoad;

class ScenarioGalacticDeath : public GalacticRoad {
protected:
  // Into the sun, shields down, until the ship is lost.
  void burnInTheSun(const std::function<void()>& onceBurning = [] {}) {
    auto* sun = first("sun");
    ASSERT_TRUE(sun) << "the sector has a sun";
    harness::tapCell(*h, "RBAR", 1);  // shields down: the hull takes the heat sooner
    ASSERT_TRUE(flyUntil(*sun->pos(), [&] { return gs().play.sunCollision; }, 240000)) << "the ship never reached the sun";
    onceBurning();
    h->runUntil([&] { return gs().play.theygotme; }, 240000, "the sun to destroy the ship");
  }
};

TEST_F(ScenarioGalacticDeath, LostBesideAShipyardTheShipComesBackDockedThereWhole) {
  toHub();
  intoGalacticPlay();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(galactic::currentSector(), 1);
  auto* yard = first("shipyard");
  ASSERT_TRUE(yard);
  const double deaths = frame::checkedNumber(frame::app().mySettings, "deaths", 0, 0, 1e9);
  burnInTheSun();
  ASSERT_FALSE(HasFatalFailure());
  h->screenshot("galactic-death-yard.png");
  h->runUntil([&] { return !gs().play.theygotme && gs().ship.docked; }, 10000, "the ship back at the yard");
  h->step(3);
  auto& s = gs();
  EXPECT_EQ(h->currentScene(), "gstartup");
  EXPECT_TRUE(gui::exists("WIN_SHIPYARD"));
  EXPECT_EQ(s.ship.shiphull, s.ship.maxhull);
  EXPECT_EQ(s.ship.energy, s.ship.maxenergy);
  EXPECT_LT(dist(ship(), *yard->pos()), 2) << "docked at the yard";
  EXPECT_EQ(frame::checkedNumber(frame::app().mySettings, "deaths", 0, 0, 1e9), deaths + 1);
  h->screenshot("galactic-respawn.png");
}

TEST_F(ScenarioGalacticDeath, LostWhereNoShipyardIsTheRoadEndsAtTheHubWithNothingSaved) {
  storedSettings([](frame::Table& s) { s["sector"] = 2; });
  toHub();
  intoGalacticPlay();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(galactic::currentSector(), 2);
  ASSERT_FALSE(first("shipyard"));
  const std::string settingsBefore = fileText("st2.json"), sectorBefore = fileText("2.json"),
                    holdBefore = fileText("cg.json");
  // The pilot opens the hold while the ship burns; play goes on behind it.
  burnInTheSun([&] {
    harness::tapCell(*h, "CBAR", 1);
    h->step();
    EXPECT_TRUE(gui::exists("WIN_CARGO"));
  });
  ASSERT_FALSE(HasFatalFailure());
  settle("shipselect", 15000);
  h->advance(1000);
  h->screenshot("galactic-death-hub.png");
  EXPECT_FALSE(galactic::hasSession());
  for (const char* w : {"WIN_CARGO", "WIN_PANEL", "WIN_CHAR", "RBAR", "CBAR"})
    EXPECT_FALSE(gui::exists(w)) << w << " outlived galactic play";
  EXPECT_EQ(fileText("st2.json"), settingsBefore) << "the settings record was saved";
  EXPECT_EQ(fileText("2.json"), sectorBefore) << "the sector was saved";
  EXPECT_EQ(fileText("cg.json"), holdBefore) << "the hold was saved";
  // The hub is the one kept from before play, ready to play again.
  harness::tapCell(*h, "BAR1", 7);
  settle("choose");
}
