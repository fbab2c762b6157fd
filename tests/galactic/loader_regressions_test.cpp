// Saved sectors and holds the loaders' fuzzing found faults with, kept as cases.
#include <gtest/gtest.h>

#include "galactic/save/sector_save.h"
#include "galactic/windows/trade_rules.h"

namespace {

frame::Table enemyWithMission(double mission) {
  return frame::Table::parse(R"({"enemy":["enemy",10,20,1,0,)" + frame::Table(mission).dump() +
                             R"(,100,0,0,"normal",0,0,1,0]})");
}

}  // namespace

TEST(UnitGalacticSave, AMissionNumberNoIntHoldsReadsAsNone) {
  struct Case {
    double stored;
    int read;
  };
  for (auto c : {Case{1e20, 0}, Case{-1e20, 0}, Case{3e9, 0}, Case{7, 7}, Case{2.5, 2}}) {
    auto s = galactic::readSectorSave(enemyWithMission(c.stored));
    ASSERT_TRUE(s && s->enemy.size() == 1) << c.stored;
    EXPECT_EQ(s->enemy[0].inMission, c.read) << c.stored;
  }
}

TEST(UnitGalacticHold, AHoldFarOverItsRoomStillReadsAsAPercentage) {
  // One lot of a billion units in a hold of 25: no int holds the percentage.
  frame::Table hold = frame::Table::parse(R"([[3,3,"Water",14,1000000000,280]])");
  EXPECT_EQ(galactic::fillText(galactic::fillRatio(hold, 25)), "Cargo: 4000000000%");
}
