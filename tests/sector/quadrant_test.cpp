// Quadrant arithmetic, charting at the edges, the warp's figures and its
// arrival point, and a warp flown from the chart.
#include "sector/sector_fixture.h"

#include "harness/widget_harness.h"
#include "sector/windows/chart.h"
#include "sector/world/quadrants.h"

using sectortest::SectorFixture;

// Checks the 8 by 8 quadrant grid, whose quadrants are 2048 units wide, and the warp that crosses
// it. The plain tests call the sector functions directly with fixed figures or a seeded generator,
// so a failure repeats exactly. The scenarios run the same arithmetic through play: the chart
// picks a quadrant, the warp charges energy and epoch, and the arrival is converted back with
// quadrantOf. A quadrant includes its far edge, so 2048 is still quadrant 1 and 2049 is 2, while
// 17000 is held at 8 and -5 at 1.
TEST(UnitSectorServicesQuadrant, QuadrantOfAPositionIsClampedToTheGrid) {
  const std::pair<double, int> cases[] = {{0, 1}, {1, 1}, {2048, 1}, {2049, 2}, {16384, 8}, {17000, 8}, {-5, 1}};
  for (auto [p, q] : cases) EXPECT_EQ(sector::quadrantOf(p), q) << p;
}

// The block is three by three around the ship's quadrant. A corner keeps 2 x 2 = 4 cells, an edge
// 2 x 3 = 6 and the interior all 9.
TEST(UnitSectorServicesQuadrant, ChartingClipsTheBlockAtTheEdges) {
  struct Case {
    int qx, qy, charted;
  };
  for (Case c : {Case{1, 1, 4}, Case{8, 4, 6}, Case{8, 8, 4}, Case{4, 4, 9}}) {
    std::array<std::array<int, 8>, 8> chart{};
    sector::chartAround(chart, c.qx, c.qy);
    int n = 0;
    for (auto& col : chart)
      for (int v : col) n += v;
    EXPECT_EQ(n, c.charted) << c.qx << "," << c.qy;
    // Quadrants count from 1 and the array from 0, column first, so quadrant (8, 4) is
    // chart[7][3].
    EXPECT_EQ(chart[size_t(c.qx - 1)][size_t(c.qy - 1)], 1);
  }
  std::array<std::array<int, 8>, 8> chart{};
  sector::chartAround(chart, 8, 4);
  // From column 8 the block reaches only columns 7 and 8, indexes 6 and 7. A mark at index 5 would
  // mean it spread too far.
  for (int r = 0; r < 8; ++r) EXPECT_EQ(chart[5][size_t(r)], 0) << "column 6 stays uncharted";
}

TEST(UnitSectorServicesQuadrant, WarpCostsAndGlideTimes) {
  EXPECT_DOUBLE_EQ(sector::warpEpochCost(0), 0.21);
  EXPECT_DOUBLE_EQ(sector::warpEpochCost(1), 0.32);
  EXPECT_DOUBLE_EQ(sector::warpEpochCost(2), 0.43);
  // The first steps add 0.11 each, but a straight line would give 0.76 here; the cost expected is
  // 0.54.
  EXPECT_DOUBLE_EQ(sector::warpEpochCost(5), 0.54);
  EXPECT_EQ(sector::warpGlideTime(1), 2000);
  EXPECT_EQ(sector::warpGlideTime(12), 50);
  EXPECT_EQ(sector::warpGlideTime(13), 25);
  EXPECT_EQ(sector::warpGlideTime(20), 10);
}

TEST(UnitSectorServicesQuadrant, WarpArrivalStaysInTheFarHalfAndOffTheRim) {
  eng::Random rnd;
  rnd.seed(7);
  for (int i = 0; i < 500; ++i) {
    // The first two arguments are the quadrant's far edges, so its far half starts 1024 short of
    // them, at 15360. The rim test is 16384 - 200 = 16184 and fails a point only when both axes
    // pass it.
    auto p = sector::warpArrival(8 * 2048, 8 * 2048, {{16000, 16000}}, rnd);
    EXPECT_GE(p.x, 7 * 2048 + 1024);
    EXPECT_GE(p.y, 7 * 2048 + 1024);
    EXPECT_FALSE(p.x > 16184 && p.y > 16184) << p.x << "," << p.y;
  }
  // A point beyond the rim on one axis only is rejected only near some sprite on the other.
  bool sawRimX = false;
  for (int i = 0; i < 2000; ++i) {
    auto p = sector::warpArrival(8 * 2048, 4 * 2048, {{9000, 7000}}, rnd);
    sawRimX |= p.x > 16184;
    if (p.x > 16184) {
      EXPECT_FALSE(p.y > 6850 && p.y < 7150);
    }
  }
  // Without this the loop could pass with no draw beyond 16184, and would not show that passing
  // the rim on one axis is allowed.
  EXPECT_TRUE(sawRimX);
}

TEST(UnitSectorServicesQuadrant, CrowdedArrivalTakesTheQuadrantCentre) {
  eng::Random rnd;
  rnd.seed(3);
  std::vector<eng::Vec2> crowd;
  // Sprites stand 100 apart from 5044 to 6244 in x and 2996 to 4196 in y. That covers the whole
  // far half, so no draw finds room and the centre (5120, 3072) is the answer.
  for (float x = 3 * 2048 - 1100; x <= 3 * 2048 + 100; x += 100)
    for (float y = 2 * 2048 - 1100; y <= 2 * 2048 + 100; y += 100) crowd.push_back({x, y});
  auto p = sector::warpArrival(3 * 2048, 2 * 2048, crowd, rnd);
  EXPECT_EQ(p.x, 2.5 * 2048);
  EXPECT_EQ(p.y, 1.5 * 2048);
}

class ScenarioSectorServicesWarp : public SectorFixture {};

TEST_F(ScenarioSectorServicesWarp, WarpFromTheChartArrivesInTheChosenQuadrant) {
  play(3);
  auto& s = st();
  s.energy = 401;
  sector::showWindowChart();
  // Picks a column the ship is not in, so that the arrival check cannot pass without a move.
  int c = sector::quadrantOf(s.player->position()->x) == 8 ? 1 : 8, r = 8;
  auto b = harness::widgetBounds(*h, std::string{'c', char('0' + c), char('0' + r)});
  ASSERT_TRUE(b);
  h->tap(b->x + b->w / 2, b->y + b->h / 2);
  ASSERT_TRUE(harness::widgetEnabled(*h, "CMD_WARP"));
  double epoch = s.epoch;
  harness::tapWidget(*h, "CMD_WARP");
  EXPECT_FALSE(gui::exists("WIN_CHART"));
  EXPECT_TRUE(s.warpdrive);
  EXPECT_TRUE(s.showchart) << "kept until the ship has turned";
  // The warp takes 350 energy: 401 - 350 = 51.
  EXPECT_DOUBLE_EQ(s.energy, 51);
  EXPECT_NEAR(s.epoch - epoch, 0.21, 1e-9);
  h->runUntil([&] { return !s.warpdrive; }, 6000, "the warp's arrival");
  EXPECT_FALSE(s.showchart);
  auto p = *s.player->position();
  EXPECT_EQ(sector::quadrantOf(p.x), c);
  EXPECT_EQ(sector::quadrantOf(p.y), r);
  EXPECT_FALSE(p.x > 16184 && p.y > 16184);
  EXPECT_EQ(s.qx, c);
  EXPECT_FALSE(s.tapfirst);
}

// Both refusals must leave the ship's state as it was and the chart open. The limit is strict: 400
// is refused, while the test above flies with 401.
TEST_F(ScenarioSectorServicesWarp, WarpRefusedWhileDockedOrAtFourHundredEnergy) {
  play(3);
  auto& s = st();
  sector::showWindowChart();
  sector::setDestination(8, 8);
  s.docked = true;
  sector::engageWarp();
  EXPECT_TRUE(gui::exists("WIN_CHART"));
  EXPECT_TRUE(gui::caption("WIN_MESSAGE").find("Engaging the Warp Drive while docked") != std::string::npos);
  EXPECT_TRUE(s.docked);
  harness::tapWidget(*h, "WIN_MESSAGE:1");
  s.docked = false;
  s.orbiting = true;
  s.energy = 400;
  s.tapfirst = true;
  // The refusal has to come before the orbit is given up, otherwise the ship would lose its orbit
  // without warping.
  sector::engageWarp();
  EXPECT_TRUE(s.orbiting) << "the ship keeps its orbit";
  EXPECT_FALSE(s.warpdrive);
  EXPECT_TRUE(gui::exists("WIN_CHART"));
  EXPECT_DOUBLE_EQ(s.energy, 400);
  // Position 0 means the caption starts with this text; more may follow it.
  EXPECT_EQ(harness::widgetCaption(*h, "cmd").rfind("NOT ENOUGH ENERGY TO ENGAGE WARP DRIVE", 0), 0u);
  // The refusal must still release the tap lock set above, or later taps could stay blocked.
  h->advance(550);
  EXPECT_FALSE(s.tapfirst);
}
