#pragma once
// Quadrant arithmetic, the warp's figures and arrival point, and the counts
// the two chart grids show, as plain rules a test can call without a window.
#include <array>
#include <vector>

#include "engine/geometry.h"
#include "engine/random.h"
#include "frame/geometry.h"

namespace sector {

// Draws of the warp's arrival point before it takes the quadrant's centre.
constexpr int MAX_WARP_DRAWS = 1000;

// The quadrant column (or row) of a map position: ceil(p / 2048) within 1..8.
int quadrantOf(double position);
// Charts the 3 x 3 block around quadrant (qx, qy), clipped to the grid.
void chartAround(std::array<std::array<int, 8>, 8>& chart, int qx, int qy);
// The warp's glide time in ms for a warp rating.
double warpGlideTime(double rating);
// The warp's epoch cost for the engine damage (slot 1).
double warpEpochCost(double engineDamage);
// A free arrival point in the half of the quadrant towards its far corner
// (farX, farY in map units), clear of every sprite by 150 on some axis and of
// the map's 100-unit rim; the quadrant's centre after MAX_WARP_DRAWS draws.
frame::Point warpArrival(int farX, int farY, const std::vector<eng::Vec2>& sprites, eng::Random& rnd);

// What the map holds per quadrant, [column - 1][row - 1], and the ship's quadrant.
struct ChartCounts {
  std::array<std::array<int, 8>, 8> enemies{}, starbases{}, planets{};
  int shipX = 0, shipY = 0;
};
ChartCounts chartCounts();

void setquadrant();
void setDestination(int c, int r);
// The chosen destination's outline: a light blue that stands out from the
// chart's dark blue window and from its red and green fills.
inline constexpr eng::Color CHART_MARKER{0.35f, 0.8f, 1, 1};
void engageWarp();
void buildChart();
void buildChart2();

}  // namespace sector
