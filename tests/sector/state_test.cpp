#include <gtest/gtest.h>

#include "sector/state.h"

TEST(UnitSectorState, SecondMissionStartsCleanButKeepsTheEndFlag) {
  sector::SectorState first;
  first.raidersdestroyed = 7;
  first.showchart = true;
  first.autoarray = {3, 4};
  first.epoch = 2301.5;
  first.pausemap = false;
  first.theend = true;
  frame::AppState kept;
  sector::keepForNextMission(first, kept);
  // The next mission's session, made by the next load step.
  sector::SectorState s = first;
  sector::startValues(s, kept);
  EXPECT_EQ(s.raidersdestroyed, 0);
  EXPECT_FALSE(s.showchart);
  EXPECT_TRUE(s.autoarray.empty());
  EXPECT_DOUBLE_EQ(s.epoch, 2260);
  EXPECT_TRUE(s.pausemap);  // nothing acts before the set-up lifts the pause
  EXPECT_TRUE(s.theend);
  EXPECT_EQ(s.weapons, 1);
  EXPECT_DOUBLE_EQ(s.playerRange, 400);
}
