#include <gtest/gtest.h>

#include "sector/state.h"

TEST(UnitSectorState, SecondMissionStartsCleanButKeepsTheEndFlag) {
  sector::SectorState s;
  s.raidersdestroyed = 7;
  s.showchart = true;
  s.autoarray = {3, 4};
  s.epoch = 2301.5;
  s.pausemap = false;
  s.theend = true;
  sector::startValues(s);
  EXPECT_EQ(s.raidersdestroyed, 0);
  EXPECT_FALSE(s.showchart);
  EXPECT_TRUE(s.autoarray.empty());
  EXPECT_DOUBLE_EQ(s.epoch, 2260);
  EXPECT_TRUE(s.pausemap);  // nothing acts before the set-up lifts the pause
  EXPECT_TRUE(s.theend);
  EXPECT_EQ(s.weapons, 1);
  EXPECT_DOUBLE_EQ(s.playerRange, 400);
}
