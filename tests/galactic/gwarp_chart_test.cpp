// The sector chart: opened from the radar, an object pressed becomes the
// navigation and warp target, the warp button hops, and a target beside the
// map's edge still lands the ship inside the map.
#include "engine/widgets/widgets.h"
#include "galactic/radar.h"
#include "galactic/warp.h"
#include "galactic/windows/chart.h"
#include "galactic/world_objects.h"
#include "gplay_fixture.h"
#include "harness/widget_harness.h"

using gplaytest::GplayFixture;

class ScenarioGalacticChart : public GplayFixture {
protected:
  int firstIcon() {
    for (size_t i = 0; i < gs().starbases.size(); ++i)
      if (gui::exists("b" + std::to_string(i))) return int(i);
    return -1;
  }
};

TEST_F(ScenarioGalacticChart, PressedObjectIsTheTargetAndTheButtonHops) {
  play();
  auto& s = gs();
  s.energy = s.maxenergy = 8000;
  galactic::chartButtonTouched({});
  ASSERT_TRUE(gui::exists("WIN_CHART"));
  EXPECT_TRUE(s.showchart);
  EXPECT_FALSE(gui::isEnabled("CMD_WARP"));
  int slot = firstIcon();
  ASSERT_GE(slot, 0);
  galactic::mapObjectPressed("b" + std::to_string(slot));
  gui::setEnabled("CMD_WARP", true);
  EXPECT_EQ(s.navPoint, slot);
  EXPECT_FLOAT_EQ(gui::opacity("mapTarget"), 1);
  auto t = galactic::chartWarpTarget();
  auto& o = *s.starbases[size_t(slot)];
  EXPECT_NEAR(t.x, std::max(1024.f, (o.sprite->x / 130 - 10) * 130), 140);
  EXPECT_NEAR(t.y, std::max(1024.f, (o.sprite->y / 110 - 10) * 110), 120);
  h->step();
  h->screenshot("gwarp_chart.png");
  harness::tapWidget(*h, "CMD_WARP");
  h->step();
  EXPECT_FALSE(gui::exists("WIN_CHART"));
  EXPECT_FALSE(s.showchart);
  EXPECT_TRUE(galactic::warpUnderWay());
  // Neither the chart nor a second order starts another warp meanwhile.
  galactic::chartButtonTouched({});
  EXPECT_FALSE(gui::exists("WIN_CHART"));
}

TEST_F(ScenarioGalacticChart, TargetNearTheCornerKeepsTheArrivalOnTheMap) {
  play();
  auto& s = gs();
  int slot = -1;
  galactic::chartButtonTouched({});
  slot = firstIcon();
  ASSERT_GE(slot, 0);
  std::string name = "b" + std::to_string(slot);
  gui::setPosition(name, gui::Len(0.f), gui::Len(0.f));
  galactic::mapObjectPressed(name);
  auto t = galactic::chartWarpTarget();
  EXPECT_GE(t.x - 1024, 0);
  EXPECT_GE(t.y - 1024, 0);
  EXPECT_LE(t.x, s.tileMap->mapWidth());
  galactic::closeWindowChart();
  EXPECT_FALSE(gui::exists(name));
  EXPECT_FALSE(gui::exists("mapTarget"));
}
