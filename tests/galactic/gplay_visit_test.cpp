// What one visit of galactic play leaves for the next: nothing of its windows'
// working values or of the frame loop, while the death ray's re-arm time is
// kept for the whole run.
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/records.h"
#include "galactic/flight/radar.h"
#include "galactic/windows/chart.h"
#include "galactic/windows/galaxy_map.h"
#include "galactic/windows/shipsales.h"
#include "galactic/windows/weapons.h"
#include "gplay_fixture.h"

using gplaytest::GplayFixture;

namespace {

class ScenarioGalacticVisit : public GplayFixture {
protected:
  // Past the rating prompt's visit, whose native alert outlives the scene.
  void SetUp() override {
    GplayFixture::SetUp();
    settings()["timesrun"] = 10;
    frame::PlayerRecords(frame::app()).save(frame::Record::settings);
  }
  void leave() {
    galactic::removeScene();
    h->advance(3100);
    ASSERT_FALSE(galactic::hasSession());
  }
  int firstChartIcon() {
    for (size_t i = 1; i <= gs().sector.starbases.size(); ++i)
      if (gui::exists("b" + std::to_string(i))) return int(i);
    return -1;
  }
};

}  // namespace

TEST_F(ScenarioGalacticVisit, WindowsAndFrameLoopStartFreshWhileTheDeathRayKeepsItsTime) {
  play();
  h->step(2);
  auto held = frame::app().galacticDeathRayStart;
  ASSERT_TRUE(held) << "the first half-rate frame takes the re-arm time";

  // A visit's worth of working values, each set the way a player sets it.
  galactic::chartButtonTouched({});
  int icon = firstChartIcon();
  ASSERT_GT(icon, 0);
  galactic::mapObjectPressed("b" + std::to_string(icon));
  ASSERT_NE(galactic::chartWarpTarget().x, 0.f);
  galactic::closeWindowChart();

  int here = galactic::currentSector();
  int next = here < 39 ? here + 1 : here - 1;
  frame::Table freed = frame::Table::array();
  for (int i = 1; i <= 40; ++i) freed.push_back(i == here ? 1 : 0);
  settings()["unlockedSystems"] = freed;  // the neighbour is reachable from here
  galactic::showGalacticMap();
  galactic::sectorLabelPressed(next);
  galactic::closeWindowMap();
  ASSERT_EQ(galactic::chosenSector(), next);

  galactic::showWindowShipSales();
  galactic::browseShips(1);
  galactic::browseShips(1);
  int browsed = galactic::shipCounter();
  ASSERT_NE(browsed, 1);
  galactic::closeWindowShipSales();

  galactic::showWindowShipWeapons();
  galactic::showWeapons(2);
  galactic::chooseWeapon(1);
  ASSERT_EQ(gs().windows.weapons.weaponType, 2);
  galactic::closeWindowShip();
  h->step(2);

  leave();
  h->advance(30000);  // a later entry's clock; the re-arm time must not follow it
  play();
  h->step(2);

  EXPECT_EQ(galactic::chartWarpTarget().x, 0.f) << "the chart's warp target";
  EXPECT_EQ(galactic::chartWarpTarget().y, 0.f) << "the chart's warp target";
  EXPECT_EQ(galactic::chosenSector(), 0) << "the galactic map's destination";
  EXPECT_EQ(galactic::shipCounter(), 1) << "ship sales' browse position";
  auto& w = gs().windows;
  EXPECT_EQ(w.weapons.weaponType, 1);
  EXPECT_EQ(w.weapons.itemNum, 0);
  EXPECT_TRUE(w.chart.icons.empty());
  EXPECT_TRUE(w.galaxyMap.selectedSector.empty());
  EXPECT_EQ(w.trade.trade.itemNum, -1);
  EXPECT_EQ(w.docking.totalCost, 0);
  EXPECT_TRUE(w.jobs.ids.empty());
  EXPECT_EQ(frame::app().galacticDeathRayStart, held) << "the death ray's re-arm time is the run's";
}
