// Ship upgrades: the level price, its credit boundary, and the levels'
// effect on the figures shown and flown.
#include <gtest/gtest.h>

#include "engine/widgets/widgets.h"
#include "frame/records.h"
#include "galactic/windows/upgrades.h"
#include "galactic/windows/upgrades_rules.h"
#include "gplay_fixture.h"

using namespace galactic;

TEST(UnitUpgradeRules, PriceAndCreditBoundary) {
  struct Case {
    int ship;
    double level, factor;
    int kind;
    double price;
  };
  // The rows fit a sum of 500 per ship number, 25 per kind, 150 per level and 150 times the
  // factor. Ship 1, level 0, factor 0.25, kind 7 gives 500 + 175 + 0 + 37.5 = 712.5, and one level
  // more adds 150 for 862.5.
  for (const Case& c : {Case{1, 0, 25, 1, 4275}, Case{1, 0, 2, 4, 900}, Case{1, 0, 0.1, 6, 665},
                        Case{1, 0, 0.25, 7, 712.5}, Case{1, 1, 0.25, 7, 862.5}, Case{3, 4, 1, 10, 2500}}) {
    EXPECT_DOUBLE_EQ(upgradePrice(c.ship, c.level, c.factor, c.kind), c.price) << c.kind << " at " << c.level;
  }
  // Unlike a ship purchase, an upgrade needs more credits than its price; an equal sum is refused.
  EXPECT_FALSE(upgradeAffordable(712.5, 712.5));
  EXPECT_TRUE(upgradeAffordable(713, 712.5));
  // 1000 - 712.5 is 287.5, and the balance is cut down to whole credits.
  EXPECT_EQ(creditsAfterUpgrade(1000, 712.5), 287);
}

// A level the record cannot hold reads as 0, the fresh row's level, both for
// the window's line and for the figures flown.
TEST(UnitUpgradeRules, MalformedLevelsReadAsZero) {
  frame::Table row = frame::defaultGalacticRow(1);
  // A gain of 100 for a level makes the level that was read plain in the figure: level 3 gives
  // base + 300.
  frame::setField(row, frame::gship::gainField(1), 100);
  double base = frame::numField(row, upgradeBaseField(1));
  // Whole numbers up to 5 are taken as they are. A 6 is not cut back to 5 but reads as 0, as do a
  // fraction, text, null and a negative number.
  const std::vector<std::pair<frame::Table, int>> cases = {
      {3, 3}, {5, 5}, {6, 0}, {-1, 0}, {2.5, 0}, {"2", 0}, {nullptr, 0}, {1e300, 0}};
  for (const auto& [stored, level] : cases) {
    SCOPED_TRACE(stored.dump());
    frame::setField(row, frame::gship::levelField(1), stored);
    EXPECT_EQ(upgradeLevel(row, 1), level);
    EXPECT_EQ(upgradeFigure(row, 1), base + 100 * level);
    EXPECT_EQ(shipFigures(row, 1, nullptr, nullptr, frame::Difficulty::Normal, 1).maxenergy, base + 100 * level);
  }
}

// A gain or a price factor below 0 reads as 0: no level weakens the ship,
// and no price falls under the ship's own share.
TEST(UnitUpgradeRules, GainsAndPriceFactorsBelowZeroReadAsZero) {
  frame::Table row = frame::defaultGalacticRow(1);
  // Two levels, so a gain of 40 must show as base + 80 and a gain read as 0 must leave the base.
  frame::setField(row, frame::gship::levelField(3), 2);
  double base = frame::numField(row, upgradeBaseField(3));
  struct Case {
    frame::Table stored;
    double read;
  };
  // The number 40 is read but the text "40" is not converted, and 2e9 lies too high to be
  // accepted, so it reads as 0 like the negative values.
  for (const Case& c : {Case{40, 40}, Case{0, 0}, Case{-40, 0}, Case{-1e9, 0}, Case{"40", 0}, Case{2e9, 0}}) {
    SCOPED_TRACE(c.stored.dump());
    frame::setField(row, frame::gship::gainField(3), c.stored);
    frame::setField(row, frame::gship::priceFactorField(3), c.stored);
    EXPECT_EQ(upgradeGain(row, 3), c.read);
    EXPECT_EQ(upgradePriceFactor(row, 3), c.read);
    EXPECT_EQ(upgradeFigure(row, 3), base + 2 * c.read);
    EXPECT_EQ(shipFigures(row, 1, nullptr, nullptr, frame::Difficulty::Normal, 1).maxhull, base + 2 * c.read);
  }
}

namespace {

class ScenarioUpgrades : public gplaytest::GplayFixture {
protected:
  // Looks the row up anew at each call and returns it by reference, so writes reach the fleet in
  // memory and follow the ship being flown.
  frame::Table& ship() { return frame::app().myGShips[size_t(currentShipIndex() - 1)]; }
  double credits() { return frame::numKey(settings(), "credits"); }
};

}  // namespace

TEST_F(ScenarioUpgrades, LevelsChangeTheLinesAndTheFlownShip) {
  play();
  ASSERT_EQ(currentShipIndex(), 1);
  // Enough for the first level of kind 7 at 712.5. The 287 left cannot pay the 862.5 asked for the
  // second, so the next attempt must be refused without a charge.
  settings()["credits"] = 1000;
  showWindowShipUpgrades();
  ASSERT_TRUE(gui::exists("WIN_SHIP_UPGRADES"));
  EXPECT_EQ(gui::caption("lblSpeed"), "Max Impulse (260)");
  buyUpgrade("b7");
  EXPECT_EQ(credits(), 287);
  EXPECT_EQ(frame::numField(ship(), frame::gship::levelField(7)), 1);
  buyUpgrade("b7");  // 862.5 now: refused
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Not enough credits.");
  EXPECT_EQ(credits(), 287);
  settings()["credits"] = 1e6;
  buyUpgrade("b5");
  EXPECT_EQ(gui::caption("lblSpeed"), "Max Impulse (26.5)");
  // Read before the purchase and compared after the window closes, when the flown ship must carry
  // exactly one level's gain more.
  double cargoBefore = gs().ship.maxcargo;
  buyUpgrade("b10");
  closeWindowShipUpgrades();
  EXPECT_FALSE(gui::exists("WIN_SHIP_UPGRADES"));
  EXPECT_EQ(gs().ship.maxcargo, cargoBefore + frame::numField(ship(), frame::gship::gainField(10)));
  auto disk = frame::PlayerRecords::fresh(frame::Record::galacticFleet);
  ASSERT_TRUE(disk);
  EXPECT_EQ(frame::numField((*disk)[0], frame::gship::levelField(10)), 1);
  showWindowShipUpgrades();
  EXPECT_EQ(gui::caption("lblSpeed"), "Max Impulse (270)");
}

TEST_F(ScenarioUpgrades, TheTopLevelIsCompleteAndSellsNoMore) {
  play();
  settings()["credits"] = 1e7;
  // Kind 2 starts one level below the top and kind 3 at the top, which shows both captions:
  // "complete" when the window opens on a full line, "fully upgraded" when the last level is
  // bought while it is open.
  frame::setField(ship(), frame::gship::levelField(2), 4);
  frame::setField(ship(), frame::gship::levelField(3), 5);
  showWindowShipUpgrades();
  EXPECT_EQ(gui::caption("uc3"), "complete");
  buyUpgrade("b2");
  EXPECT_EQ(gui::caption("uc2"), "fully upgraded");
  double left = credits();
  // Credits are plentiful here, so it is the level that stops both purchases: no charge, and no
  // sixth level.
  buyUpgrade("b2");
  buyUpgrade("b3");
  EXPECT_EQ(credits(), left);
  EXPECT_EQ(frame::numField(ship(), frame::gship::levelField(2)), 5);
}

TEST_F(ScenarioUpgrades, APriceFactorBelowZeroNeverPaysThePlayer) {
  play();
  settings()["credits"] = 1000;
  // The factor must read as 0, which leaves a price of 500 + 25 = 525 and 475 credits. Used as
  // stored, it would make the price hugely negative and the purchase would add credits.
  frame::setField(ship(), frame::gship::priceFactorField(1), -1e9);
  showWindowShipUpgrades();
  buyUpgrade("b1");
  EXPECT_EQ(credits(), 1000 - upgradePrice(1, 0, 0, 1));
  EXPECT_EQ(frame::numField(ship(), frame::gship::levelField(1)), 1);
}

// A failed save left the level bought in memory (and on disk when only the
// credits' save failed), so the next save kept it unpaid.
TEST_F(ScenarioUpgrades, APurchaseThatCannotBeSavedChangesNothing) {
  // A purchase touches two files, the credits and the fleet; each is blocked in turn, after a new
  // boot.
  for (const char* blocked : {frame::files::SETTINGS, frame::files::GALACTIC_FLEET}) {
    SCOPED_TRACE(blocked);
    boot({});
    play();
    settings()["credits"] = 1e6;
    // Puts the fleet on disk before anything is blocked, so there is a known content for the file
    // to be compared with.
    ASSERT_TRUE(frame::records().save(frame::Record::galacticFleet));
    showWindowShipUpgrades();
    // A copy taken before the purchase, to hold against both the fleet in memory and the file.
    frame::Table fleet = frame::app().myGShips;
    blockSaves(blocked);
    buyUpgrade("b7");
    EXPECT_EQ(gui::caption("WIN_MESSAGE"), "The purchase could not be saved. Nothing was charged.");
    EXPECT_EQ(credits(), 1e6);
    EXPECT_EQ(frame::app().myGShips, fleet);
    // With the settings blocked, the fleet's file can still be written, so it could keep a level
    // that was not paid for. It must match the copy taken before.
    if (std::string(blocked) == frame::files::SETTINGS) {
      auto disk = frame::PlayerRecords::fresh(frame::Record::galacticFleet);
      ASSERT_TRUE(disk);
      EXPECT_EQ(*disk, fleet) << "the fleet's file is written back";
    }
  }
}

class ScenarioUpgradesShots : public ScenarioUpgrades,
                              public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScenarioUpgradesShots, UpgradesAtEachShape) {
  auto [w, hgt] = GetParam();
  playAt(w, hgt);
  // Set before the window opens, so the picture shows a line at the top level beside one that is
  // partly upgraded.
  frame::setField(ship(), frame::gship::levelField(3), 5);
  frame::setField(ship(), frame::gship::levelField(1), 2);
  showWindowShipUpgrades();
  h->step(2);
  h->screenshot("upgrades_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioUpgradesShots,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768}));
