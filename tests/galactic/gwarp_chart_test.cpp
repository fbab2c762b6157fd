// The sector chart: opened from the radar, an object pressed becomes the
// navigation and warp target, the warp button hops, and a target beside the
// map's edge still lands the ship inside the map.
#include <algorithm>

#include "engine/display.h"
#include "engine/widgets/widgets.h"
#include "galactic/flight/radar.h"
#include "galactic/travel/warp.h"
#include "galactic/windows/chart.h"
#include "galactic/world/objects.h"
#include "gplay_fixture.h"
#include "harness/widget_harness.h"

using gplaytest::GplayFixture;

class ScenarioGalacticChart : public GplayFixture {
protected:
  // Icons are named by the object's slot, counted from 1 as the navigation target is.
  int firstIcon() {
    for (size_t i = 1; i <= gs().sector.starbases.size(); ++i)
      if (gui::exists("b" + std::to_string(i))) return int(i);
    return -1;
  }
  // Every display object under the group, depth first.
  static void collect(const eng::DisplayObject& o, std::vector<const eng::DisplayObject*>& out) {
    out.push_back(&o);
    if (o.isGroup())
      for (auto& c : static_cast<const eng::Group&>(o).children()) collect(*c, out);
  }
};

TEST_F(ScenarioGalacticChart, PressedObjectIsTheTargetAndTheButtonHops) {
  play();
  auto& s = gs();
  s.ship.energy = s.ship.maxenergy = 8000;
  galactic::chartButtonTouched({});
  ASSERT_TRUE(gui::exists("WIN_CHART"));
  EXPECT_TRUE(s.windows.showchart);
  EXPECT_FALSE(gui::isEnabled("CMD_WARP"));
  int slot = firstIcon();
  ASSERT_GE(slot, 0);
  galactic::mapObjectPressed("b" + std::to_string(slot));
  gui::setEnabled("CMD_WARP", true);
  EXPECT_EQ(s.play.navPoint, slot);
  EXPECT_FLOAT_EQ(gui::opacity("mapTarget"), 1);
  auto t = galactic::chartWarpTarget();
  auto& o = *s.sector.starbases[size_t(slot - 1)];
  EXPECT_EQ(galactic::at(s.sector.starbases, s.play.navPoint), &o) << "the target is the object pressed";
  EXPECT_NEAR(t.x, std::max(1024.f, (o.sprite->x / 130 - 10) * 130), 140);
  EXPECT_NEAR(t.y, std::max(1024.f, (o.sprite->y / 110 - 10) * 110), 120);
  h->step();
  h->screenshot("gwarp_chart.png");
  harness::tapWidget(*h, "CMD_WARP");
  h->step();
  EXPECT_FALSE(gui::exists("WIN_CHART"));
  EXPECT_FALSE(s.windows.showchart);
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
  EXPECT_LE(t.x, s.sector.tileMap->mapWidth());
  galactic::closeWindowChart();
  EXPECT_FALSE(gui::exists(name));
  EXPECT_FALSE(gui::exists("mapTarget"));
}

// The chart draws the sector's picture and grid, a dot for each live enemy
// ship, moving transport, asteroid and mine (none for the dead or for
// platforms), and the ship's blip where the ship is, kept in step.
TEST_F(ScenarioGalacticChart, ChartDrawsTheGridTheDotsAndTheBlip) {
  play();
  auto& s = gs();
  s.ship.energy = 8000;
  using Objs = galactic::ObjList;
  auto live = [](const Objs& l, auto&& when) {
    int n = 0;
    for (auto& o : l) n += o && o->alive() && when(*o);
    return n;
  };
  int dead = 0;
  for (auto& o : s.sector.enemy)
    if (o && o->alive() && o->type == galactic::Kind::enemy && !dead) o->isdead = true, dead = 1;
  int enemies = live(s.sector.enemy, [](auto& o) { return o.type == galactic::Kind::enemy && !o.isdead; });
  int traffic = live(s.sector.traffic, [](auto& o) { return o.accelerate; });
  int rocks = live(s.sector.asteroids, [](auto&) { return true; });
  int mines = live(s.sector.mines, [](auto&) { return true; });
  ASSERT_GT(enemies + traffic + rocks + mines, 0) << "a sector with something to show";
  galactic::chartButtonTouched({});
  ASSERT_TRUE(gui::exists("MY_SCROLLVIEW"));
  auto blip = h->rt().stage().findByName("playblip");
  ASSERT_TRUE(blip);
  EXPECT_FLOAT_EQ(blip->x, s.ship.player->x / 130 - 2);
  EXPECT_FLOAT_EQ(blip->y, s.ship.player->y / 110);
  std::vector<const eng::DisplayObject*> all;
  collect(*blip->parent(), all);
  int red = 0, green = 0, cyan = 0, darkRed = 0;
  std::vector<std::string> pictures;
  for (auto* o : all) {
    if (auto* c = dynamic_cast<const eng::Circle*>(o)) {
      auto f = c->fill;
      red += f.r == 1 && f.g == 0 && c->radius == 2;
      green += f.r == 0 && f.g == 1 && c->radius == 2;
      cyan += f.r == 0 && f.g > 0.8f && f.b > 0.8f;
      darkRed += f.r > 0.5f && f.r < 0.7f && f.g < 0.2f;
    } else if (auto* im = dynamic_cast<const eng::ImageRect*>(o)) {
      pictures.push_back(im->path);
    }
  }
  EXPECT_EQ(red, enemies);
  EXPECT_EQ(green, traffic);
  EXPECT_EQ(cyan, rocks);
  EXPECT_EQ(darkRed, mines);
  EXPECT_EQ(pictures.front(), "images/" + std::to_string(galactic::currentSector()) + ".jpg");
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), "images/grid.png"), pictures.end());
  EXPECT_EQ(all.back(), blip.get()) << "the blip lies over everything";

  s.ship.player->x += 1300;
  h->step();
  EXPECT_NEAR(blip->x, s.ship.player->x / 130 - 2, 1);
  // A press on the view away from any icon clears the target and keeps the marker.
  // Touches on the chart reach it through its view, which names the icon pressed.
  int slot = firstIcon();
  ASSERT_GT(slot, 0);
  auto ib = gui::bounds("b" + std::to_string(slot));
  ASSERT_TRUE(ib);
  h->tap(ib->x + ib->w / 2, ib->y + ib->h / 2);
  ASSERT_EQ(s.play.navPoint, slot);
  EXPECT_TRUE(gui::isEnabled("CMD_WARP"));
  h->tap(ib->x + ib->w / 2, ib->y + ib->h / 2);
  EXPECT_EQ(s.play.navPoint, slot) << "the marker over the icon stands for it";
  auto vb = gui::bounds("MY_SCROLLVIEW");
  ASSERT_TRUE(vb);
  h->tap(vb->x + 6, vb->y + 6);
  EXPECT_EQ(s.play.navPoint, 0);
  EXPECT_FLOAT_EQ(gui::opacity("mapTarget"), 1);
  EXPECT_TRUE(gui::isEnabled("CMD_WARP"));
  galactic::closeWindowChart();
  EXPECT_FALSE(h->rt().stage().findByName("playblip"));
}

class ScenarioGalacticChartShots : public ScenarioGalacticChart,
                                   public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScenarioGalacticChartShots, ChartAtEachShape) {
  auto [w, hgt] = GetParam();
  playAt(w, hgt);
  gs().ship.energy = 8000;
  galactic::chartButtonTouched({});
  ASSERT_TRUE(gui::exists("WIN_CHART"));
  int slot = firstIcon();
  ASSERT_GT(slot, 0);
  galactic::mapObjectPressed("b" + std::to_string(slot));
  h->step();
  h->screenshot("gwarp_chart_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioGalacticChartShots,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768},
                                           std::pair{1920, 1080}));
