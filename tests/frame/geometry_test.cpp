// Distances, bearings, turns, the orbit circle and display rounding.
#include <gtest/gtest.h>

#include "engine/format.h"
#include "frame/geometry.h"

using namespace frame;

TEST(UnitFrameGeometry, DistancesAndMissingValues) {
  EXPECT_DOUBLE_EQ(frame::lengthOf(0, 0, 3, 4), 5);
  // A missing coordinate gives a length of 0, not an empty result, so callers can't tell it from
  // two points that coincide.
  EXPECT_DOUBLE_EQ(frame::lengthOf(std::nullopt, 0, 3, 4), 0);
  EXPECT_DOUBLE_EQ(frame::lengthOf(0, 0, 3, std::nullopt), 0);
  EXPECT_DOUBLE_EQ(frame::distanceBetween(0, 3, 0, 4), 5);  // x values first
  // Read as x 0 and 0, y 3 and 4, this gives 1. The argument order of lengthOf would give 5.
  EXPECT_DOUBLE_EQ(frame::distanceBetween(0, 0, 3, 4), 1);
}

TEST(UnitFrameGeometry, ExtrudeBeyondShortOfAndOnTheTarget) {
  struct Case { double x1, y1, x2, y2, len, ex, ey; };
  // The length counts from the first point, not past the second: 25 along a line of 10 ends at x
  // 25, and 4 stops short at x 4. Coinciding points have no direction, so the point itself comes
  // back.
  for (auto c : {Case{0, 0, 10, 0, 25, 25, 0}, Case{0, 0, 10, 0, 4, 4, 0}, Case{5, 5, 5, 5, 100, 5, 5},
                 Case{0, 0, 0, -10, 3, 0, -3}}) {
    auto [x, y] = frame::extrudeToLen(c.x1, c.y1, c.x2, c.y2, c.len);
    EXPECT_DOUBLE_EQ(*x, c.ex);
    EXPECT_DOUBLE_EQ(*y, c.ey);
  }
  auto [mx, my] = frame::extrudeToLen(std::nullopt, 1, 2, 3, 10);
  EXPECT_FALSE(mx);
  EXPECT_DOUBLE_EQ(*my, 1);
}

TEST(UnitFrameGeometry, BearingsAndTurns) {
  EXPECT_DOUBLE_EQ(frame::getImageRotation(0, 0, 0, 1), 90);
  EXPECT_DOUBLE_EQ(frame::getImageRotation(0, 0, -1, 0), 180);
  EXPECT_DOUBLE_EQ(frame::getImageRotation(0, 0, 0, -1), -90);
  EXPECT_DOUBLE_EQ(frame::getImageRotation(0, std::nullopt, 0, -1), 0);
  struct Turn { double a, b, d; };
  // The result is a - b with a full turn taken off or added: 170 - (-170) = 340 becomes -20. For
  // 600 and 0 one turn comes off and 240 is left, so the result can exceed 180.
  for (auto t : {Turn{170, -170, -20}, Turn{-170, 170, 20}, Turn{190, -170, 0}, Turn{600, 0, 240}})
    EXPECT_DOUBLE_EQ(*frame::smallestAngleDiff(t.a, t.b), t.d) << t.a << " vs " << t.b;
  EXPECT_FALSE(frame::smallestAngleDiff(std::nullopt, 10));
  EXPECT_DOUBLE_EQ(frame::angleBetweenPoints(0, 0, 0, -1), 270);
  EXPECT_DOUBLE_EQ(frame::angleOf({0, 0}), 0);
  EXPECT_DOUBLE_EQ(frame::angleOf({-1, 0}), 180);
}

TEST(UnitFrameGeometry, OrbitCircleRunsFromBelowTheCentre) {
  auto pts = frame::makeCircle({400, 400}, {1000, 1000}, 0, 360);
  // The 181 points lie 2 degrees apart with both ends included, so the first and last coincide and
  // index 45 is a quarter turn.
  ASSERT_EQ(pts.size(), 181u);
  struct At { size_t i; double x, y; };
  for (auto a : {At{0, 1000, 1400}, At{45, 1400, 1000}, At{90, 1000, 600}, At{135, 600, 1000}, At{180, 1000, 1400}}) {
    EXPECT_NEAR(pts[a.i].x, a.x, 1e-9);
    EXPECT_NEAR(pts[a.i].y, a.y, 1e-9);
  }
}

TEST(UnitFrameGeometry, RoundingAndShortestText) {
  EXPECT_DOUBLE_EQ(frame::round(2260.4567, 2), 2260.46);
  EXPECT_EQ(eng::formatNumber(frame::round(2261, 2)), "2261");
  EXPECT_DOUBLE_EQ(frame::round(7.6), 8);
  EXPECT_EQ(eng::formatNumber(frame::round(2260.1, 2)), "2260.1");
  EXPECT_EQ(eng::formatNumber(7000), "7000");
  EXPECT_EQ(eng::formatNumber(1.2), "1.2");
  EXPECT_EQ(eng::formatNumber(-0.0), "0");
  EXPECT_EQ(eng::formatNumber(1.0 / 3), "0.33333333333333");
}
