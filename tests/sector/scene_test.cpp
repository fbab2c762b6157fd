// The sector play scene as a player meets it: entering a mission, the
// battlefield on screen, leaving for the hub and coming back.
#include "sector/sector_fixture.h"

#include "harness/widget_harness.h"
#include "sector/operations.h"

using sectortest::SectorFixture;

class GoldenSectorBattlefield : public SectorFixture {};

TEST_F(GoldenSectorBattlefield, MissionOneAndSeventySix) {
  for (int m : {1, 76}) {
    enter(m);
    h->advance(2500);
    h->screenshot("sector-mission-" + std::to_string(m) + ".png");
    sector::removeScene();
    h->advance(100);
  }
}
