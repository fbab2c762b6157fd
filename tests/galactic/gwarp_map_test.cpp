// The galactic map: reachable sectors from the freed ones, the choice of a
// destination, the energy notice, and the warp to the chosen sector.
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "galactic/warp.h"
#include "galactic/windows/galaxy_map.h"
#include "gplay_fixture.h"
#include "harness/widget_harness.h"

using gplaytest::GplayFixture;

class ScenarioGalacticMap : public GplayFixture {};

TEST_F(ScenarioGalacticMap, ReachableSectorWarpsAndShortEnergyIsTold) {
  play();
  auto& s = gs();
  int here = galactic::currentSector();
  auto freed = nlohmann::json::array();
  for (int i = 0; i < 40; ++i) freed.push_back(0);
  freed[size_t(here - 1)] = 1;
  settings()["unlockedSystems"] = freed;
  galactic::showGalacticMap();
  h->step();
  ASSERT_TRUE(gui::exists("WIN_MAP"));
  h->screenshot("gwarp_map.png");
  int next = here < 39 ? here + 1 : here - 1;
  int far = here > 20 ? 1 : 39;
  EXPECT_EQ(gui::icon("s" + std::to_string(next)), 116);
  EXPECT_EQ(gui::icon("s" + std::to_string(far)), 117);

  galactic::sectorLabelPressed(far);
  EXPECT_FALSE(gui::isEnabled("CMD_WARP"));
  galactic::sectorLabelPressed(next);
  EXPECT_EQ(gui::icon("s" + std::to_string(next)), 115);
  EXPECT_TRUE(gui::isEnabled("CMD_WARP"));

  s.energy = 1399;  // 1000 for one sector leaves less than 400
  harness::tapWidget(*h, "CMD_WARP");
  EXPECT_TRUE(gui::exists("WIN_MESSAGE"));
  EXPECT_TRUE(gui::exists("WIN_MAP"));
  EXPECT_FALSE(galactic::warpUnderWay());
  gui::destroy("WIN_MESSAGE");
  s.smessage = false;

  s.energy = 5000;
  harness::tapWidget(*h, "CMD_WARP");
  EXPECT_FALSE(gui::exists("WIN_MAP"));
  EXPECT_TRUE(galactic::warpUnderWay());
  h->advance(1000 + 600 + 250 + 1200 + 500);
  EXPECT_EQ(galactic::currentSector(), next);
  EXPECT_DOUBLE_EQ(s.energy, 4000);
}
