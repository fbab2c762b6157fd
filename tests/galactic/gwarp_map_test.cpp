// The galactic map: reachable sectors from the freed ones, the choice of a
// destination, the energy notice, and the warp to the chosen sector.
#include <set>

#include "engine/display.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "galactic/travel/warp.h"
#include "galactic/windows/galaxy_map.h"
#include "gplay_fixture.h"
#include "harness/widget_harness.h"
#include "screens_fixture.h"

using gplaytest::GplayFixture;

class ScenarioGalacticMap : public GplayFixture {};

// With a freed flag of 0.5 the next sector showed as reachable while the
// enemies remained: only an entry of 1 frees a sector.
TEST_F(ScenarioGalacticMap, OnlyAFlagOfOneMakesTheNextSectorReachable) {
  play();
  int here = galactic::currentSector();
  int next = here < 39 ? here + 1 : here - 1;
  for (nlohmann::json entry : {nlohmann::json(0.5), nlohmann::json(2), nlohmann::json(-1), nlohmann::json(true)}) {
    SCOPED_TRACE(entry.dump());
    auto freed = nlohmann::json::array();
    for (int i = 0; i < 40; ++i) freed.push_back(0);
    freed[size_t(here - 1)] = entry;
    settings()["unlockedSystems"] = freed;
    galactic::showGalacticMap();
    h->step();
    ASSERT_TRUE(gui::exists("WIN_MAP"));
    EXPECT_EQ(gui::icon("s" + std::to_string(next)), 117);
    gui::destroy("WIN_MAP");
  }
}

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

  s.ship.energy = 1399;  // 1000 for one sector leaves less than 400
  harness::tapWidget(*h, "CMD_WARP");
  EXPECT_TRUE(gui::exists("WIN_MESSAGE"));
  EXPECT_TRUE(gui::exists("WIN_MAP"));
  EXPECT_FALSE(galactic::warpUnderWay());
  gui::destroy("WIN_MESSAGE");
  s.windows.smessage = false;

  s.ship.energy = 5000;
  harness::tapWidget(*h, "CMD_WARP");
  EXPECT_FALSE(gui::exists("WIN_MAP"));
  EXPECT_TRUE(galactic::warpUnderWay());
  h->advance(1000 + 600 + 250 + 1200 + 500);
  EXPECT_EQ(galactic::currentSector(), next);
  EXPECT_DOUBLE_EQ(s.ship.energy, 4000);
}

namespace {
int countLines(const eng::DisplayObject& o, std::vector<const eng::Line*>& out) {
  if (auto* l = dynamic_cast<const eng::Line*>(&o)) out.push_back(l);
  if (o.isGroup())
    for (auto& c : static_cast<const eng::Group&>(o).children()) countLines(*c, out);
  return int(out.size());
}
}  // namespace

// Routes join each reachable sector to the one before it; with nothing freed
// there are none and nothing can be chosen.
TEST_F(ScenarioGalacticMap, RoutesJoinTheReachableSectors) {
  play();
  struct Case {
    std::vector<int> freed;
    int lines;
  };
  for (const Case& c : {Case{{}, 0}, Case{{1}, 1}, Case{{1, 2}, 2}}) {
    SCOPED_TRACE(c.lines);
    auto freed = nlohmann::json::array();
    for (int i = 0; i < 40; ++i) freed.push_back(0);
    for (int f : c.freed) freed[size_t(f - 1)] = 1;
    settings()["unlockedSystems"] = freed;
    galactic::showGalacticMap();
    auto ship = h->rt().stage().findByName("labelship");
    ASSERT_TRUE(ship);
    std::vector<const eng::Line*> lines;
    EXPECT_EQ(countLines(*ship->parent(), lines), c.lines);
    if (c.freed.empty()) {
      for (int i = 1; i <= 39; ++i) EXPECT_EQ(gui::icon("s" + std::to_string(i)), 117) << i;
      galactic::sectorLabelPressed(2);
      EXPECT_FALSE(gui::isEnabled("CMD_WARP"));
    } else {
      // The first route runs from sector 1's icon to sector 2's.
      auto a = galactic::routeJoint("s1"), b = galactic::routeJoint("s2");
      auto s1 = gui::position("s1");
      ASSERT_TRUE(a && b && s1 && !lines.empty());
      EXPECT_GT(a->x, s1->x);
      const eng::Line& l = *lines.front();
      EXPECT_FLOAT_EQ(l.x, a->x);
      EXPECT_FLOAT_EQ(l.y, a->y);
      ASSERT_FALSE(l.points.empty());
      EXPECT_FLOAT_EQ(l.x + l.points.back().x, b->x);
      EXPECT_FLOAT_EQ(l.y + l.points.back().y, b->y);
    }
    galactic::closeWindowMap();
    EXPECT_FALSE(h->rt().stage().findByName("labelship"));
  }
}

class ScenarioGalacticMapShots : public ScenarioGalacticMap, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScenarioGalacticMapShots, MapAtEachShape) {
  auto [w, hgt] = GetParam();
  playAt(w, hgt);
  auto freed = nlohmann::json::array();
  for (int i = 0; i < 40; ++i) freed.push_back(i < 6 ? 1 : 0);
  settings()["unlockedSystems"] = freed;
  galactic::showGalacticMap();
  h->step();
  h->screenshot("gwarp_map_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioGalacticMapShots,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768},
                                           std::pair{1920, 1080}));

// A tap where a sector's label is drawn chooses it, whichever labels overlap
// there, at each shape and at both ends of the view's scroll; the chosen
// sector is then reached by the warp.
class ScenarioGalacticMapTaps : public screenstest::ScreensFixture,
                                public ::testing::WithParamInterface<screenstest::Shape> {};

TEST_P(ScenarioGalacticMapTaps, ATapOnALabelChoosesItsSector) {
  playAs(GetParam());
  auto& s = gs();
  int here = galactic::currentSector();
  // Every sector reachable: each tap must choose the very label tapped.
  auto freed = nlohmann::json::array();
  for (int i = 0; i < 40; ++i) freed.push_back(1);
  settings()["unlockedSystems"] = freed;
  galactic::showGalacticMap();
  h->step();
  auto view = gui::bounds("MY_SCROLLVIEW");
  ASSERT_TRUE(view);
  gui::setScrollPosition("MY_SCROLLVIEW", 1e6f, 1e6f);
  auto last = gui::scrollPosition("MY_SCROLLVIEW");
  std::set<int> tapped;
  // Both ends of the scroll, and its middle for the labels neither shows;
  // at each, every label in view by its name's middle, then by its dot (the
  // icon at its left), where a neighbour's name may lie over it.
  for (float part : {0.f, 1.f, 0.5f})
    for (bool byDot : {false, true}) {
      gui::setScrollPosition("MY_SCROLLVIEW", last.x * part, last.y * part);
      h->step();
      for (int i = 1; i <= 39; ++i) {
        auto b = gui::bounds("s" + std::to_string(i));
        ASSERT_TRUE(b) << i;
        float x = byDot ? b->x + b->h / 2 : b->x + b->w / 2, y = b->y + b->h / 2;
        if (!view->contains(b->x + b->w / 2, y) || !view->contains(x, y)) continue;
        SCOPED_TRACE("sector " + std::to_string(i) + (byDot ? " by its dot" : " by its name") + " at " +
                     std::to_string(part) + " of the scroll");
        h->tap(x, y);
        tapped.insert(i);
        EXPECT_EQ(galactic::chosenSector(), i);
        EXPECT_EQ(gui::isEnabled("CMD_WARP"), i != here);
        if (i != here) {
          EXPECT_EQ(gui::icon("s" + std::to_string(i)), 115);
        }
      }
    }
  EXPECT_EQ(tapped.size(), 39u) << "some labels were never in view";

  // A locked label takes no choice.
  freed = nlohmann::json::array();
  for (int i = 0; i < 40; ++i) freed.push_back(0);
  freed[size_t(here - 1)] = 1;
  settings()["unlockedSystems"] = freed;
  galactic::closeWindowMap();
  galactic::showGalacticMap();
  h->step();
  int next = here < 39 ? here + 1 : here - 1, far = here > 20 ? 1 : 39;
  auto centre = [](int i) {
    auto b = gui::bounds("s" + std::to_string(i));
    return eng::Vec2{b->x + b->w / 2, b->y + b->h / 2};
  };
  for (int i : {far, next}) {
    // Bring the label into the middle of the view, as a player would drag it.
    auto c = centre(i);
    auto at = gui::scrollPosition("MY_SCROLLVIEW");
    gui::setScrollPosition("MY_SCROLLVIEW", at.x + c.x - (view->x + view->w / 2), at.y + c.y - (view->y + view->h / 2));
    h->step();
    c = centre(i);
    ASSERT_TRUE(view->contains(c.x, c.y)) << i;
    h->tap(c.x, c.y);
  }
  EXPECT_EQ(galactic::chosenSector(), next);
  ASSERT_TRUE(gui::isEnabled("CMD_WARP"));
  s.ship.energy = 5000;
  harness::tapWidget(*h, "CMD_WARP");
  EXPECT_TRUE(galactic::warpUnderWay());
  h->advance(1000 + 600 + 250 + 1200 + 500);
  EXPECT_EQ(galactic::currentSector(), next);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioGalacticMapTaps, ::testing::ValuesIn(screenstest::SHAPES),
                         [](const auto& i) { return screenstest::shapeName(i.param); });
