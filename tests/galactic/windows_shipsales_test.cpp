// Ship sales: the browser's range, buying at the credit boundary, selling
// down to the last ship, and the flown ship rebuilt where it lay.
#include <gtest/gtest.h>

#include "engine/widgets/widgets.h"
#include "frame/records.h"
#include "galactic/session.h"
#include "galactic/windows/shipsales.h"
#include "galactic/windows/shipsales_rules.h"
#include "gplay_fixture.h"
#include "sector/startup.h"

using namespace galactic;
using frame::Table;

TEST(UnitShipSalesRules, BrowsingWrapsWithinTheSectorFleet) {
  struct Case {
    int row, step, to;
  };
  // Rows count from 1 to 20 and wrap at both ends: one step back from 1 gives 20, and one step on
  // from 20 gives 1.
  for (const Case& c : {Case{1, -1, 20}, Case{20, 1, 1}, Case{5, 1, 6}, Case{5, -1, 4}}) {
    EXPECT_EQ(browseShip(c.row, c.step), c.to) << c.row << " " << c.step;
  }
  // Credits equal to the price are enough, and one credit less is not. The sale offer below is a
  // quarter of the price, so 10000 brings 2500.
  EXPECT_TRUE(shipAffordable(10000, 10000));
  EXPECT_FALSE(shipAffordable(9999, 10000));
  EXPECT_EQ(saleOffer(10000), 2500);
}

TEST(UnitShipSalesRules, TheLastOwnedShipCannotBeSold) {
  // Builds a fleet of 29 rows, all marked "no", then marks the listed ones "yes". Row numbers
  // count from 1, so row r lies at index r - 1.
  auto fleetOwning = [](std::initializer_list<int> rows) {
    Table fleet = Table::array();
    for (int r = 1; r <= 29; ++r) {
      Table row = Table::array();
      frame::setField(row, frame::gship::OWNED, "no");
      fleet.push_back(row);
    }
    for (int r : rows) frame::setField(fleet[size_t(r - 1)], frame::gship::OWNED, "yes");
    return fleet;
  };
  EXPECT_FALSE(shipSellable(fleetOwning({1}), 1));
  EXPECT_FALSE(shipSellable(fleetOwning({1, 25}), 1));  // rows past 20 are never flown
  EXPECT_TRUE(shipSellable(fleetOwning({1, 7}), 1));
  // Two ships are owned, so the last-ship rule does not apply; row 3 is refused because it is not
  // owned itself.
  EXPECT_FALSE(shipSellable(fleetOwning({1, 7}), 3));
  // The sold row 7 is still marked owned when the question is asked, and the answer is 12, not the
  // first owned row 3. With nothing owned, the sold row's own number comes back.
  EXPECT_EQ(flownAfterSale(fleetOwning({3, 7, 12}), 7), 12);
  EXPECT_EQ(flownAfterSale(fleetOwning({}), 7), 7);
}

namespace {

class ScenarioShipSales : public gplaytest::GplayFixture {
protected:
  // Takes a ship number from 1 and returns the live row in memory, so tests can change the fleet
  // through it as well as read it.
  Table& row(int r) { return frame::app().myGShips[size_t(r - 1)]; }
  bool owned(int r) { return frame::textField(row(r), frame::gship::OWNED) == "yes"; }
  double credits() { return frame::numKey(settings(), "credits"); }
};

}  // namespace

TEST_F(ScenarioShipSales, BuyAtExactCreditsThenSellBackToTheFirstShip) {
  play();
  showWindowShipSales();
  ASSERT_TRUE(gui::exists("WIN_SHIP_SALES"));
  // The browser opens on ship 1: one step back wraps to 20, one step on returns to 1, and the next
  // reaches ship 2.
  browseShips(-1);
  EXPECT_EQ(shipCounter(), 20);
  browseShips(1);
  browseShips(1);
  ASSERT_EQ(shipCounter(), 2);
  ASSERT_FALSE(owned(2));
  double price = frame::numField(row(2), frame::gship::PRICE);
  // Exactly the price, the lowest sum that still buys; the purchase must leave 0.
  settings()["credits"] = price;
  shipSalesMenuPress(2);
  EXPECT_EQ(credits(), 0);
  EXPECT_TRUE(owned(2));
  EXPECT_EQ(frame::app().shipselect, 2);
  EXPECT_EQ(frame::numKey(settings(), "currentship"), 2);
  // Reads the fleet's record from disk instead of memory, to show that the purchase was saved.
  // Index 1 is ship 2.
  auto disk = frame::PlayerRecords::fresh(frame::Record::galacticFleet);
  ASSERT_TRUE(disk);
  EXPECT_EQ(frame::textField((*disk)[1], frame::gship::OWNED), "yes");

  sellShip();
  EXPECT_FALSE(owned(2));
  // The purchase left 0 credits, so the balance is now the sale offer alone, a quarter of the
  // price.
  EXPECT_EQ(credits(), price / 4);
  EXPECT_EQ(frame::app().shipselect, 1);
  // Now ship 1 is the only one: SELL is refused and nothing changes.
  browseShips(-1);
  ASSERT_EQ(shipCounter(), 1);
  gui::destroy("WIN_MESSAGE");
  shipSalesMenuPress(3);
  EXPECT_FALSE(gui::exists("WIN_RESPONSE"));
  // Calls the sale directly, past the menu and its question, so the rule about the last ship must
  // hold here too.
  sellShip();
  EXPECT_TRUE(owned(1));
}

// One index serves both fleets: each fleet flies the chosen row only where it
// owns it, and reading never rewrites the stored choice.
TEST_F(ScenarioShipSales, EachFleetFliesOnlyARowItOwns) {
  play();
  // The rest depends on this: if the sector fleet owned row 3, its fallback to row 1 could not be
  // seen.
  ASSERT_FALSE(frame::shipOwned(frame::rowAt(frame::app().myShips, 3)));
  showWindowShipSales();
  browseShips(1);
  browseShips(1);
  ASSERT_EQ(shipCounter(), 3);
  settings()["credits"] = frame::numField(row(3), frame::gship::PRICE);
  buyShip();
  ASSERT_TRUE(owned(3));
  EXPECT_EQ(currentShipIndex(), 3);
  EXPECT_EQ(sector::currentShip(), 1) << "no free sector ship";
  EXPECT_EQ(frame::numKey(settings(), "currentship"), 3);

  // A stored choice the galactic fleet does not own flies its first owned row.
  frame::app().shipselect = 9;
  EXPECT_EQ(currentShipIndex(), 1);
  // With row 1 gone, the first owned row is 3. The stored choice stays 9 and the saved one stays
  // 3, so the fallback is worked out at each reading and not written back.
  frame::setField(row(1), frame::gship::OWNED, "no");
  EXPECT_EQ(currentShipIndex(), 3);
  EXPECT_EQ(frame::app().shipselect, 9);
  EXPECT_EQ(frame::numKey(settings(), "currentship"), 3);
}

TEST_F(ScenarioShipSales, TooFewCreditsBuyNothing) {
  play();
  showWindowShipSales();
  browseShips(1);
  double price = frame::numField(row(2), frame::gship::PRICE);
  // One credit short, the other side of the boundary from the exact purchase above. The credits
  // must stay as they are and a notice must appear.
  settings()["credits"] = price - 1;
  buyShip();
  EXPECT_FALSE(owned(2));
  EXPECT_EQ(credits(), price - 1);
  EXPECT_TRUE(gui::exists("WIN_MESSAGE"));
}

TEST_F(ScenarioShipSales, ClosingRebuildsTheShipWhereItLay) {
  play();
  auto old = gs().ship.player;
  ASSERT_TRUE(old);
  // Gives the old ship a scale and rotation that can be recognised, so the checks below can tell
  // whether they were carried over to the new object.
  old->setScale(0.25f, 0.25f);
  old->rotation = 37;
  float x = old->x, y = old->y;
  // Nearly empty shields, so the full value after closing must come from the rebuild.
  gs().ship.shields = 1;
  showWindowShipSales();
  browseShips(1);  // a slide under way when the window closes
  shipSalesMenuPress(1);
  EXPECT_FALSE(gui::exists("WIN_SHIP_SALES"));
  ASSERT_TRUE(gs().ship.player);
  EXPECT_NE(gs().ship.player, old);
  EXPECT_FLOAT_EQ(gs().ship.player->x, x);
  EXPECT_FLOAT_EQ(gs().ship.player->y, y);
  EXPECT_FLOAT_EQ(gs().ship.player->xScale, 0.25f);
  EXPECT_FLOAT_EQ(gs().ship.player->rotation, 37);
  EXPECT_EQ(gs().ship.shields, gs().ship.maxshields);
  // Lets time run on after the window has gone, with the slide begun before closing still pending.
  // Browsing to ship 2 bought nothing, so the current ship is still 1.
  h->advance(1000);
  EXPECT_EQ(frame::numKey(settings(), "currentship"), 1);
}

class ScenarioShipSalesShots : public ScenarioShipSales,
                               public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScenarioShipSalesShots, SalesAtEachShape) {
  auto [w, hgt] = GetParam();
  playAt(w, hgt);
  showWindowShipSales();
  browseShips(1);
  // Gives the slide started by the browse step time to run before the picture is taken.
  h->advance(800);
  h->screenshot("shipsales_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
}

// Two wide shapes of about 16:9 and one of 4:3.
INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioShipSalesShots,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768}));
