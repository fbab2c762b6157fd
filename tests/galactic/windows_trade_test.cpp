// The hold and the trade window: merging, selling down, jettison, the
// tariff, and a trade that moves exactly the total it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/records.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/trade.h"
#include "galactic/world/ship_figures.h"
#include "galactic/windows/trade_rules.h"
#include "gplay_fixture.h"
#include "harness/widget_harness.h"

using namespace galactic;
using frame::Table;

TEST(UnitTradeRules, TariffAndTotals) {
  struct Case {
    double jobs;
    int sector, rate;
  };
  for (const Case& c : {Case{0, 1, 10}, Case{1, 1, 10}, Case{2, 1, 0}, Case{9, 12, 10}, Case{10, 12, 0}}) {
    EXPECT_EQ(tariffRate(c.jobs, c.sector), c.rate) << c.jobs << " jobs in " << c.sector;
  }
  auto buy = tradeSum(120, 10, 10, false);
  EXPECT_EQ(buy.tariff, 120);
  EXPECT_EQ(buy.total, 1320);
  auto sell = tradeSum(120, 10, 10, true);
  EXPECT_EQ(sell.tariff, -120);
  EXPECT_EQ(sell.total, 1080);
  EXPECT_EQ(tradeSum(25, 0.4, 0, true).total, 10);
}

TEST(UnitTradeRules, PurchasesFitTheFreeRoom) {
  struct Case {
    double wanted, room, q;
  };
  for (const Case& c : {Case{10, 50, 10}, Case{10, 4, 4}, Case{10, 3.6, 3}, Case{10, 0.5, 0}, Case{10, -2, 0}}) {
    EXPECT_EQ(buyableQuantity(c.wanted, c.room), c.q) << c.wanted << " in " << c.room;
  }
}

TEST(UnitTradeRules, HoldMergesByNameAndSellsDown) {
  Table hold = Table::array();
  mergeLot(hold, makeLot(3, "Ore", 20, 10));
  mergeLot(hold, makeLot(5, "Grain", 8, 2));
  mergeLot(hold, makeLot(3, "Ore", 35, 4));
  ASSERT_EQ(hold.size(), 2u);
  EXPECT_EQ(frame::numField(hold[0], 5), 14);
  EXPECT_EQ(frame::numField(hold[0], 4), 20);  // the first price stays
  takeFromLot(hold, 1, 4);
  EXPECT_EQ(frame::numField(hold[0], 5), 10);
  takeFromLot(hold, 1, 10);
  ASSERT_EQ(hold.size(), 1u);
  EXPECT_EQ(frame::textField(hold[0], 3), "Grain");
  EXPECT_EQ(fillText(fillRatio(hold, 1)), "Cargo: 200%");
  takeFromLot(hold, 1, 2);
  EXPECT_EQ(fillText(fillRatio(hold, 10)), "Cargo: 0%");
}

// A damaged hold record: a quantity below zero or not a number reads as 0,
// so it never makes room that is not there; a commodity outside the tables
// reads as 0.
TEST(UnitTradeRules, MalformedLotsReadAsDefaults) {
  struct Case {
    Table quantity, commodity;
    double reads;
    int commodityReads;
  };
  const std::vector<Case> cases = {
      {4, 3, 4, 3},           {0.5, 38, 0.5, 38}, {-6, 39, 0, 0},   {"7", 0, 0, 0},
      {nullptr, -1, 0, 0},    {1e300, 2.5, 0, 0}, {true, "3", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quantity.dump() + " " + c.commodity.dump());
    Table lot = makeLot(3, "Ore", 20, 1);
    lot[4] = c.quantity;
    lot[1] = c.commodity;
    Table hold = Table::array({lot, makeLot(5, "Grain", 8, 2)});
    EXPECT_EQ(holdInUse(hold), c.reads + 2);
    EXPECT_EQ(galactic::cargoInUse(hold), c.reads + 2);
    EXPECT_EQ(lotCommodity(lot, 2), c.commodityReads);
  }
}

namespace {

class ScenarioTrade : public gplaytest::GplayFixture {
protected:
  // Docks at the first place of the sector that trades and opens the trade window.
  void openTrade() {
    play();
    for (const auto& r : gs().content->tables().sectors)
      if (r.sector == currentSector() && gs().content->tradeRowFor(r.id) &&
          (r.kind == ObjectKind::planet || r.kind == ObjectKind::base)) {
        gs().windows.objectSelect = {r.kind == ObjectKind::planet ? SelectionKind::planet : SelectionKind::base, r.id};
        prices = gs().content->tradeRowFor(r.id);
        break;
      }
    ASSERT_NE(prices, nullptr);
    for (int k = 1; k <= 38; ++k)
      if (prices->price(k) < 0) {
        good = k;
        break;
      }
    ASSERT_GT(good, 0);
    showPlanetWindow();
    showWindowTrade();
    ASSERT_TRUE(gui::exists("WIN_TRADE"));
  }
  double credits() { return frame::numKey(settings(), "credits"); }
  double onDisk() {
    auto t = frame::PlayerRecords::fresh(frame::Record::cargo);
    return t ? holdInUse(*t) : -1;
  }
  const TradeMatrixRow* prices = nullptr;
  int good = 0;
};

}  // namespace

TEST_F(ScenarioTrade, BuyingChargesTheShownTotalAndNeverOverfillsTheHold) {
  openTrade();
  double price = -prices->price(good);
  gs().ship.maxcargo = 12;
  chooseGood(good);
  setTradeQuantity(5);
  std::string total = gui::caption("lblTotal");
  double before = credits();
  pressBuySell();
  EXPECT_EQ(eng::formatNumber(before - credits()), total);
  EXPECT_EQ(onDisk(), 5);
  // A quantity chosen before the buy no longer fits: its total is never
  // charged for a smaller lot; the room that is left can be bought.
  setTradeQuantity(12);
  EXPECT_FALSE(gui::isEnabled("CMD_BUYSELL"));
  before = credits();
  pressBuySell();
  EXPECT_EQ(credits(), before);
  EXPECT_EQ(holdInUse(frame::app().myCargo), 5);
  setTradeQuantity(7);
  total = gui::caption("lblTotal");
  pressBuySell();
  EXPECT_EQ(eng::formatNumber(before - credits()), total);
  EXPECT_EQ(holdInUse(frame::app().myCargo), 12);
  EXPECT_EQ(frame::app().myCargo.size(), 1u);
  chooseGood(good);
  EXPECT_EQ(gui::caption("lblQuantity"), "0");
  EXPECT_FALSE(gui::isEnabled("CMD_BUYSELL"));
  h->step(2);
  h->screenshot("trade_after_buy.png");
  (void)price;
}

TEST_F(ScenarioTrade, AffordabilityIsCheckedAgainstTheTotal) {
  openTrade();
  gs().ship.maxcargo = 100;
  chooseGood(good);
  setTradeQuantity(2);
  auto sum = tradeSum(-prices->price(good), 2, tariffRate(0, currentSector()), false);
  ASSERT_GT(sum.tariff, 0);
  settings()["credits"] = sum.total - 1;
  setTradeQuantity(2);
  EXPECT_FALSE(gui::isEnabled("CMD_BUYSELL"));
  pressBuySell();
  EXPECT_EQ(holdInUse(frame::app().myCargo), 0);
  settings()["credits"] = sum.total;
  setTradeQuantity(2);
  EXPECT_TRUE(gui::isEnabled("CMD_BUYSELL"));
  pressBuySell();
  EXPECT_EQ(credits(), 0);
}

TEST_F(ScenarioTrade, SellingPaysTheTotalAndSmallOreLotsGoWhole) {
  frame::app().myCargo = Table::array();
  openTrade();
  mergeLot(frame::app().myCargo, makeLot(good, "Test ore", 1, 0.4));
  mergeLot(frame::app().myCargo, makeLot(good == 1 ? 2 : 1, "Second", 1, 10));
  chooseHoldLot(1);
  EXPECT_EQ(gui::caption("lblQuantity"), "0.4");
  EXPECT_FALSE(gui::isEnabled("sliderQuantity"));
  std::string total = gui::caption("lblTotal");
  double before = credits();
  pressBuySell();
  EXPECT_EQ(eng::formatNumber(credits() - before), total);
  ASSERT_EQ(frame::app().myCargo.size(), 1u);
  EXPECT_EQ(frame::textField(frame::app().myCargo[0], 3), "Second");
  EXPECT_FALSE(gui::isEnabled("CMD_BUYSELL"));
  chooseHoldLot(1);
  setTradeQuantity(4);
  pressBuySell();
  EXPECT_EQ(frame::numField(frame::app().myCargo[0], 5), 6);
  EXPECT_EQ(onDisk(), 6);
}

TEST_F(ScenarioTrade, JettisonThrowsTheWholeLotAway) {
  play();
  frame::app().myCargo = Table::array({makeLot(1, "Ore", 5, 3), makeLot(2, "Grain", 5, 7)});
  frame::records().save(frame::Record::cargo);
  showCargoWindow();
  ASSERT_TRUE(gui::exists("WIN_CARGO"));
  EXPECT_FALSE(gui::isEnabled("CMD_JETTISON"));
  jettisonItem();  // nothing chosen
  EXPECT_EQ(onDisk(), 10);
  chooseCargoLot(2);
  jettisonItem();
  EXPECT_EQ(onDisk(), 3);
  chooseCargoLot(1);
  jettisonItem();
  EXPECT_EQ(onDisk(), 0);
  EXPECT_EQ(gui::value("CARGO_BAR"), 0);
  closeCargoWindow();
  EXPECT_FALSE(gui::exists("WIN_CARGO"));
}

// The hold changed in memory and the button stayed live when a save failed,
// so a second press stored ten units for the price of five. Each file of the
// trade failing in turn: nothing moves, the hold's file keeps its content,
// and the trade goes through once the record can be written.
TEST_F(ScenarioTrade, ATradeThatCannotBeSavedChangesNothing) {
  struct Case {
    bool selling;
    const char* blocked;
  };
  for (const Case& c : {Case{false, frame::files::CARGO}, Case{false, frame::files::SETTINGS},
                        Case{true, frame::files::CARGO}, Case{true, frame::files::SETTINGS}}) {
    SCOPED_TRACE(std::string(c.selling ? "sell, " : "buy, ") + c.blocked + " blocked");
    boot({});
    frame::app().myCargo = Table::array({makeLot(1, "Held", 5, 8)});
    ASSERT_TRUE(frame::records().save(frame::Record::cargo));
    openTrade();
    gs().ship.maxcargo = 40;
    settings()["credits"] = 100000;
    ASSERT_TRUE(frame::records().save(frame::Record::settings));
    if (c.selling) {
      chooseHoldLot(1);
      setTradeQuantity(4);
    } else {
      chooseGood(good);
      setTradeQuantity(5);
    }
    std::string total = gui::caption("lblTotal");
    Table hold = frame::app().myCargo;
    blockSaves(c.blocked);
    for (int press = 0; press < 2; ++press) {
      pressBuySell();
      EXPECT_EQ(gui::caption("WIN_MESSAGE"), c.selling ? "The sale could not be saved. Nothing was changed."
                                                       : "The purchase could not be saved. Nothing was charged.");
      if (gui::exists("WIN_MESSAGE:1")) harness::tapWidget(*h, "WIN_MESSAGE:1");
      EXPECT_EQ(credits(), 100000);
      EXPECT_EQ(frame::app().myCargo, hold);
      if (std::string(c.blocked) != frame::files::CARGO) {
        auto disk = frame::PlayerRecords::fresh(frame::Record::cargo);
        ASSERT_TRUE(disk);
        EXPECT_EQ(*disk, hold) << "the hold's file is written back";
      }
    }
    unblockSaves(c.blocked);
    pressBuySell();
    EXPECT_EQ(eng::formatNumber(std::abs(credits() - 100000)), total);
    EXPECT_EQ(onDisk(), c.selling ? 4 : 13);
    auto st = frame::PlayerRecords::fresh(frame::Record::settings);
    ASSERT_TRUE(st);
    EXPECT_EQ(frame::numKey(*st, "credits"), credits());
  }
}

// An unreadable hold counted as empty and the next trade wrote over it.
TEST_F(ScenarioTrade, AnUnreadableHoldIsKeptAsBadBeforeATradeWritesANewOne) {
  const std::string garbage = "not a saved hold";
  auto path = std::filesystem::path(h->documents()) / frame::files::CARGO;
  {
    std::ofstream f(path);
    f << garbage;
  }
  openTrade();
  gs().ship.maxcargo = 40;
  settings()["credits"] = 100000;
  EXPECT_EQ(holdInUse(frame::app().myCargo), 0);
  std::ifstream kept(path.string() + ".bad");
  ASSERT_TRUE(kept.good());
  std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, garbage);
  chooseGood(good);
  setTradeQuantity(3);
  pressBuySell();
  EXPECT_EQ(onDisk(), 3);
}

// A lot of a billion Gold in a ten-unit hold sold for 244,800,000,000
// credits: the hold's lots were never held against what a hold can hold.
// A hold that cannot be real is kept as "cg.json.bad" and read as empty, so
// nothing is there to sell; a hold a little past the ship's own room, as a
// change of ship leaves it, is real and sells as before.
TEST_F(ScenarioTrade, AHoldWhoseLotsCannotBeRealIsKeptAsBadAndSellsNothing) {
  const double most = largestHold();
  auto lots = [](int n, double q) {
    Table t = Table::array();
    for (int i = 0; i < n; ++i) t.push_back(makeLot(1 + i % 38, "Lot", 10, q));
    return t;
  };
  auto withField = [](int field, Table v) {
    Table lot = makeLot(3, "Ore", 20, 4);
    lot[size_t(field - 1)] = std::move(v);
    return Table::array({lot});
  };
  struct Case {
    const char* what;
    Table hold;
  };
  const Case cases[] = {
      {"a billion units", Table::array({makeLot(5, "Gold", 244.8, 1e9)})},
      {"a quantity of 0", withField(5, 0)},
      {"a quantity below 0", withField(5, -5)},
      {"a quantity that is text", withField(5, "4")},
      {"a commodity past the tables", withField(2, 39)},
      {"a commodity that is text", withField(2, "3")},
      {"a lot that is no list", Table::array({"Ore"})},
      {"more than the largest hold and a unit", lots(2, most / 2 + 1)},
      {"a thousand lots", lots(1000, 0.001)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boot({});
    ASSERT_TRUE(frame::saveTable2(c.hold, frame::files::CARGO));
    openTrade();
    settings()["credits"] = 1000;
    EXPECT_EQ(gui::rowCount("LST_CARGO"), 0);
    chooseHoldLot(1);
    pressBuySell();
    EXPECT_EQ(credits(), 1000) << "nothing sold";
    EXPECT_EQ(frame::loadTable2(std::string(frame::files::CARGO) + ".bad"), c.hold) << "kept as it was";
    closeWindowTrade();
    showCargoWindow();
    EXPECT_EQ(gui::rowCount("LST_CARGO"), 0);
  }
  boot({});
  ASSERT_TRUE(frame::saveTable2(lots(2, (most + 0.5) / 2), frame::files::CARGO));
  openTrade();
  EXPECT_EQ(gui::rowCount("LST_CARGO"), 2) << "a hold within the largest and a unit is real";
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(h->documents()) / "cg.json.bad"));
}

// A lot's name is what the file says; shown, it is the commodity's own, so
// a name of a megabyte never reaches the font.
TEST_F(ScenarioTrade, ALotShowsItsCommoditysOwnName) {
  boot({});
  ASSERT_TRUE(frame::saveTable2(Table::array({makeLot(5, std::string(1 << 20, 'x'), 10, 2)}), frame::files::CARGO));
  openTrade();
  const auto* c = gs().content->commodity(5);
  ASSERT_NE(c, nullptr);
  auto row = gui::row("LST_CARGO", 1);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->caption.rfind("2 " + c->name + " ", 0), 0u) << row->caption.substr(0, 40);
  closeWindowTrade();
  showCargoWindow();
  row = gui::row("LST_CARGO", 1);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->caption, " " + c->name + " :  2");
}

class ScenarioTradeShots : public ScenarioTrade, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScenarioTradeShots, TradeAndCargoAtEachShape) {
  auto [w, hgt] = GetParam();
  harness::Options o;
  o.pixelWidth = w;
  o.pixelHeight = hgt;
  boot(o);
  frame::app().myCargo = Table::array({makeLot(1, "Ore", 5, 3.5), makeLot(2, "Grain", 5, 7)});
  frame::records().save(frame::Record::cargo);
  openTrade();
  chooseGood(good);
  h->step(2);
  std::string tag = std::to_string(w) + "x" + std::to_string(hgt);
  h->screenshot("trade_" + tag + ".png");
  closeWindowTrade();
  closeWindowPlanet();
  showCargoWindow();
  h->step(2);
  h->screenshot("cargo_" + tag + ".png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioTradeShots,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768}));
