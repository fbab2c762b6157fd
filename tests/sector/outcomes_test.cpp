// The rules behind collisions, hits and docking, called as plain functions.
#include <gtest/gtest.h>

#include "sector/combat/collisions.h"
#include "sector/combat/hits.h"
#include "sector/services/dock.h"

using sector::Kind;
using sector::ShipContact;

// Maps what the ship touched, which fixture of it and the contact's phase to one meaning. Fixture
// 1 is the body and 2 an enemy's wider sensor. The end of a contact matters for a sun and for a
// sensor, which have to be left again, while the other bodies listed act on "began" alone.
TEST(UnitSectorShipContact, EachKindAndFixtureMeansOneThing) {
  struct Case {
    Kind other;
    int element;
    const char* phase;
    ShipContact want;
  };
  const Case cases[] = {
      {Kind::EnemyTorpedo, 1, "began", ShipContact::EnemyTorpedo},
      {Kind::Torpedo, 1, "began", ShipContact::None},  // the ship's own torpedo passes
      {Kind::SpentTorpedo, 1, "began", ShipContact::None},
      {Kind::Sun, 1, "began", ShipContact::SunEntered},
      {Kind::Sun, 1, "ended", ShipContact::SunLeft},
      {Kind::Mine, 1, "began", ShipContact::Mine},
      {Kind::Mine, 1, "ended", ShipContact::None},
      {Kind::Cargo, 1, "began", ShipContact::Pod},
      {Kind::Hole, 1, "began", ShipContact::BlackHole},
      {Kind::Starbase, 1, "began", ShipContact::Dock},
      {Kind::Planet, 1, "began", ShipContact::None},
      {Kind::Commander, 2, "began", ShipContact::SensorEntered},
      {Kind::Behemoth, 2, "ended", ShipContact::SensorLeft},
      {Kind::Wraith, 1, "began", ShipContact::Ram},
      {Kind::Raider, 1, "ended", ShipContact::None},  // leaving a hull is nothing
      {Kind::Raider, 1, "moved", ShipContact::None},
      {Kind::None, 1, "began", ShipContact::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(sector::wordOf(c.other) + " " + std::to_string(c.element) + " " + c.phase);
    EXPECT_EQ(sector::shipContact(c.other, c.element, c.phase), c.want);
  }
}

// Each row is one strike on an enemy, worked out without a map. An enemy dies at zero or below,
// and the strength is not held at zero: a mine takes 1000, so 500 becomes -500. A sun takes 1000
// from the commander but 1500 from the behemoth.
TEST(UnitSectorEnemyHit, DamageRevealAndKillByWhatStrikes) {
  struct Case {
    Kind enemy;
    double strength;
    bool cloaked;
    Kind by;
    double strengthAfter;
    bool decloaks, destroyed;
    sector::KillKind way;
  };
  // Original strength 1000 throughout; a torpedo is worth 95.
  const Case cases[] = {
      {Kind::Raider, 1000, false, Kind::Torpedo, 905, false, false, sector::KillKind::Torpedo},
      {Kind::Raider, 95, false, Kind::Torpedo, 0, false, true, sector::KillKind::Torpedo},
      {Kind::Wraith, 1000, true, Kind::Torpedo, 905, false, false, sector::KillKind::Torpedo},  // 0.905: still hidden
      {Kind::Wraith, 950, true, Kind::Torpedo, 855, true, false, sector::KillKind::Torpedo},
      {Kind::Wraith, 500, true, Kind::Mine, -500, false, true, sector::KillKind::Mine},  // mines never reveal
      {Kind::Commander, 1001, false, Kind::Mine, 1, false, false, sector::KillKind::Mine},
      {Kind::Commander, 1000, false, Kind::Sun, 0, false, true, sector::KillKind::Supernova},
      {Kind::Behemoth, 1400, false, Kind::Sun, -100, false, true, sector::KillKind::Supernova},
      {Kind::Raider, 10, false, Kind::Planet, 10, false, false, sector::KillKind::Torpedo},  // nothing strikes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(sector::wordOf(c.enemy) + " by " + sector::wordOf(c.by) + " at " + std::to_string(c.strength));
    auto h = sector::enemyHit(c.enemy, c.strength, 1000, c.cloaked, c.by, 95);
    EXPECT_DOUBLE_EQ(h.strength, c.strengthAfter);
    EXPECT_EQ(h.decloaks, c.decloaks);
    EXPECT_EQ(h.destroyed, c.destroyed);
    // The way has meaning only for a kill. Rows that destroy nothing, such as the planet's, carry
    // a value just to fill the field.
    if (h.destroyed) {
      EXPECT_EQ(h.way, c.way);
    }
  }
}

TEST(UnitSectorDock, RefillRepairQuestionAndCargoSale) {
  const std::array<double, 10> hurt{3, 2, 0, 1, 0, 9, 9, 9, 9, 9};  // slots 6 to 10 are not repaired here
  const std::array<double, 10> whole{};

  // Slots 1 to 5 add up to 3 + 2 + 0 + 1 + 0 = 6, and 0.9 epochs make 0.15 for each point of
  // damage. A 9 counted from the later slots would add 1.35. The cargo brings 3 x 4 = 12 crystals.
  auto d = sector::dockOutcome(false, false, 40, hurt, 3, 4);
  EXPECT_TRUE(d.docks);
  EXPECT_EQ(d.torpedoes, 40);
  EXPECT_NEAR(d.repairEpochs, 0.9, 1e-12);
  EXPECT_EQ(d.cargoCrystals, 12);

  auto plain = sector::dockOutcome(false, false, 40, whole, 0, 0);
  EXPECT_EQ(plain.repairEpochs, 0) << "no damage, no question";
  EXPECT_EQ(plain.cargoCrystals, 0);

  // Either flag alone is enough to stop the docking. The damage, cargo and 40 torpedoes are those
  // of the first call, so the zeros can come only from the flag.
  for (auto [docked, star] : {std::pair{true, false}, std::pair{false, true}}) {
    auto none = sector::dockOutcome(docked, star, 40, hurt, 3, 4);
    EXPECT_FALSE(none.docks);
    EXPECT_EQ(none.torpedoes, 0);
    EXPECT_EQ(none.cargoCrystals, 0) << "cargo is sold once, on the docking itself";
  }
}
