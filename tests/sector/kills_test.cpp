// The kill tally: one table for every way an enemy dies.
#include <gtest/gtest.h>

#include "sector/combat/kills.h"

using sector::Kind;
using sector::KillCounts;
using sector::KillKind;

// Checks the tally as a plain function: from the same starting counts, each row gives a kind and a
// way of dying and lists the counts, crystals and status text expected. A behemoth empties the
// number left and counts as a raider, while a starbase only lowers the number left. A fleet
// commander yields a crystal to a torpedo or the battle computer, but none to a lance or the death
// ray.
TEST(UnitSectorKillTally, CountersCrystalsAndStatusByKindAndWay) {
  struct Case {
    Kind kind;
    KillKind how;
    KillCounts after;
    int crystals;
    const char* status;
  };
  // Start: 5 left, one of each already destroyed.
  const KillCounts start{5, 1, 1, 1, 1};
  const Case cases[] = {
      {Kind::Raider, KillKind::Torpedo, {4, 2, 1, 1, 1}, 0, "Enemy Destroyed"},
      {Kind::Raider, KillKind::BattleComputer, {4, 2, 1, 1, 1}, 0, ""},
      {Kind::Commander, KillKind::BattleComputer, {4, 1, 2, 1, 1}, 0, "Commander Destroyed"},
      {Kind::FleetCommander, KillKind::BattleComputer, {4, 1, 1, 2, 1}, 1, "Incredible!: Fleet Commander Destroyed"},
      {Kind::FleetCommander, KillKind::Torpedo, {4, 1, 1, 2, 1}, 1, "Incredible!: Fleet Commander Destroyed"},
      {Kind::FleetCommander, KillKind::Lance, {4, 1, 1, 2, 1}, 0, "Incredible!: Fleet Commander Destroyed"},
      {Kind::FleetCommander, KillKind::DeathRay, {4, 1, 1, 2, 1}, 0, ""},
      {Kind::Commander, KillKind::DeathRay, {4, 1, 2, 1, 1}, 0, ""},
      {Kind::Wraith, KillKind::Mine, {4, 1, 1, 1, 2}, 0, ""},
      {Kind::Behemoth, KillKind::BattleComputer, {0, 2, 1, 1, 1}, 0, ""},
      {Kind::Behemoth, KillKind::DeathRay, {0, 2, 1, 1, 1}, 0, ""},
      {Kind::Starbase, KillKind::Torpedo, {4, 1, 1, 1, 1}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(sector::wordOf(c.kind) + " way " + std::to_string(int(c.how)));
    auto t = sector::tallyKill(start, c.kind, c.how);
    EXPECT_EQ(t.counts, c.after);
    EXPECT_EQ(t.crystals, c.crystals);
    EXPECT_EQ(t.status, c.status);
  }
}

TEST(UnitSectorKinds, WordsRoundTripAndUnknownWordsAreNone) {
  for (const char* w : {"raider", "commander", "fleetcommander", "wraith", "behemoth", "starbase", "planet", "sun",
                        "hole", "mine", "cargo", "torpedo", "ktorpedo", "done", "player", "helper"}) {
    EXPECT_NE(sector::kindOf(w), Kind::None) << w;
    EXPECT_EQ(sector::wordOf(sector::kindOf(w)), w);
  }
  // Matching is case-sensitive.
  EXPECT_EQ(sector::kindOf("Raider"), Kind::None);
  EXPECT_EQ(sector::kindOf(""), Kind::None);
}
