// The upgrade shop played from the hub: what a purchase charges and
// delivers, the order of its saves, a purchase whose saves fail, and the
// ship's rename.
#include <gtest/gtest.h>

#include <functional>

#include "engine/format.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "meta/shop_fixture.h"
#include "meta/upgrade_catalogue.h"

namespace {

using frame::Table;
using shoptest::ShopFixture;
using namespace meta;

// Tests that prepare a catalogue write it after boot() and before toHub(), then enter the shop,
// pick a kind and tap the buy button. The helpers boughtBefore, levelBought and bonusField work on
// ship 1 only: its rows come first in the catalogue, so kind - 1 is the index. For another ship
// the row has to come from catalogueIndex.
struct ScenarioUpgradeShop : ShopFixture {
  // A catalogue with `bought` levels of one kind of ship 1 already bought.
  void boughtBefore(int kind, int bought) {
    Table rows = defaultCatalogue();
    growCatalogue(rows);
    rows[size_t(kind - 1)][upgrade::BOUGHT - 1] = bought;
    // An ASSERT can stand only in a function returning void, and when it fails it leaves this
    // helper but not the test that called it.
    ASSERT_TRUE(saveCatalogue(rows));
  }
  int levelBought(int kind) { return stored(frame::files::UPGRADES)[size_t(kind - 1)][upgrade::BOUGHT - 1]; }
  double bonusField(int kind) { return frame::numField(frame::rowAt(fleet(), 1), frame::ship::bonusField(kind)); }
  void select(int kind) { tapWidget("btnToggle" + std::to_string(kind)); }
  // Without a message window the text is empty, so a purchase that opens none fails against the
  // expected message.
  std::string message() { return gui::exists("WIN_MESSAGE") ? gui::caption("WIN_MESSAGE") : ""; }
};

TEST_F(ScenarioUpgradeShop, PurchaseChargesStoredCreditsAndStoresTheLevelsTotalBonus) {
  struct Case {
    const char* what;
    double credits;
    int kind, boughtBefore;
    double creditsAfter;
    int levelAfter;
    // A value of -1 means that the purchase is refused and the bonus must stay as it was, which
    // works because the bonuses sold here are above zero.
    double bonusAfter;  // field 14 + kind of ship 1
    std::string msg, levels, desc, cost;
    bool buyEnabled;
  };
  // The first two cases lie one credit below the price of 5000 and exactly on it. In the third,
  // 7500 - 7000 leaves 500, and the field holds 500 rather than 250 + 500 = 750. The fourth buys
  // the last level offered, after which the description and the price are empty.
  const std::vector<Case> cases = {
      {"too few credits", 4999, 1, 0, 4999, 0, -1, "Not enough credits to purchase upgrade!", "LVL 0 to LVL 1",
       "+250 to Energy", "$5000", true},
      {"exact credits", 5000, 1, 0, 0, 1, 250, "Upgrade purchased!", "LVL 1 to LVL 2", "+500 to Energy", "$7000", true},
      {"second level replaces the first's bonus", 7500, 1, 1, 500, 2, 500, "Upgrade purchased!", "LVL 2 to LVL 3",
       "+750 to Energy", "$9000", true},
      {"ship 1's torpedoes end at three of five stored pairs", 9000, 4, 2, 0, 3, 30, "Upgrade purchased!", "LVL 3", "",
       "", false},
      {"fractional rate of fire", 5000, 6, 0, 0, 1, 0.25, "Upgrade purchased!", "LVL 1 to LVL 2",
       "+0.5 to Rate of Fire", "$7000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    Table st = frame::freshSettings();
    st["credits"] = c.credits;
    ASSERT_TRUE(frame::saveTable2(st, frame::files::SETTINGS));
    if (c.boughtBefore) boughtBefore(c.kind, c.boughtBefore);
    toHub();
    frame::app().lang = "en";
    Table fleetBefore = fleet();
    double bonusBefore = bonusField(c.kind);
    enter(1, "upgrade");
    // The shop opens on kind 1, so only the other kinds need their toggle tapped.
    if (c.kind != 1) select(c.kind);
    tapWidget("btnUpgradeName");
    EXPECT_EQ(message(), c.msg);
    EXPECT_EQ(credits(), c.creditsAfter);
    EXPECT_EQ(levelBought(c.kind), c.levelAfter);
    EXPECT_EQ(bonusField(c.kind), c.bonusAfter < 0 ? bonusBefore : c.bonusAfter);
    if (c.bonusAfter < 0) {
      // A refused purchase must leave the whole fleet alone, not just the one bonus field.
      EXPECT_EQ(fleet(), fleetBefore);
    }
    EXPECT_EQ(gui::caption("lblLevels"), c.levels);
    EXPECT_EQ(gui::caption("lblUpgradeDesc"), c.desc);
    EXPECT_EQ(gui::caption("lblUpgradeCost"), c.cost);
    EXPECT_EQ(gui::isEnabled("btnUpgradeName"), c.buyEnabled);
    // Icon 49 shows a kind without levels and each level adds one, so three levels show icon 52.
    EXPECT_EQ(gui::icon("icon" + std::to_string(c.kind)), 49 + c.levelAfter);
    EXPECT_EQ(gui::caption("lblCredits2"), eng::formatNumber(c.creditsAfter));
    // Lets go of this case's harness, so that the next boot() does not carry on with its state.
    h.reset();
  }
}

// A catalogue row with a price of -1e9 paid the player a billion credits; a
// price written as text, 1e10 or missing sold the level for nothing; a bonus
// of -1e9 went into the fleet. A row outside what the catalogue's growth
// makes is repaired from its default row, the level bought kept, and the
// file kept as "ug.json.bad"; the purchase then costs the default price.
TEST_F(ScenarioUpgradeShop, ACatalogueRowOutOfRangeIsRepairedKeepingItsLevel) {
  // Ship 1's Energy row with one level bought: the next costs 7000 for +500.
  auto damaged = [](std::function<void(Table&)> change) {
    // The returned function keeps its own copy of change, since the lambda passed in is a
    // temporary. It sets the level before it applies the damage, so each row has one level bought
    // when it is repaired.
    return [change](Table& row) {
      row[upgrade::BOUGHT - 1] = 1;
      change(row);
    };
  };
  // With one level bought, the next purchase uses the second pair, so that is the one to damage.
  // These are indexes from 0, and the lambdas below hold them by reference, so both have to live
  // as long as the cases.
  const int price2 = upgrade::priceField(2) - 1, bonus2 = upgrade::bonusField(2) - 1;
  struct Case {
    const char* what;
    std::function<void(Table&)> change;
  };
  const Case cases[] = {
      {"a price of -1e9", damaged([&](Table& r) { r[size_t(price2)] = -1e9; })},
      {"a price written as text", damaged([&](Table& r) { r[size_t(price2)] = "7000"; })},
      {"a price of 1e10", damaged([&](Table& r) { r[size_t(price2)] = 1e10; })},
      {"the prices missing", damaged([&](Table& r) { r.erase(r.begin() + price2, r.end()); })},
      {"a bonus of -1e9", damaged([&](Table& r) { r[size_t(bonus2)] = -1e9; })},
      {"seven levels", damaged([](Table& r) { r[upgrade::LEVELS - 1] = 7; })},
      {"a name of a megabyte", damaged([](Table& r) { r[upgrade::NAME - 1] = std::string(1 << 20, 'E'); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    Table st = frame::freshSettings();
    st["credits"] = 20000;
    ASSERT_TRUE(frame::saveTable2(st, frame::files::SETTINGS));
    Table rows = defaultCatalogue();
    growCatalogue(rows);
    c.change(rows[0]);
    ASSERT_TRUE(saveCatalogue(rows));
    toHub();
    frame::app().lang = "en";
    enter(1, "upgrade");
    // The right price is already on the label before anything is bought, so the repair has to be
    // done by the time the shop opens.
    EXPECT_EQ(gui::caption("lblUpgradeCost"), "$7000");
    tapWidget("btnUpgradeName");
    EXPECT_EQ(message(), "Upgrade purchased!");
    // 20000 - 7000 = 13000, and level 1 becomes level 2. A repair that also reset the level would
    // charge 5000 and end at level 1.
    EXPECT_EQ(credits(), 13000);
    EXPECT_EQ(levelBought(1), 2);
    EXPECT_EQ(bonusField(1), 500);
    // Here rows still contains the damage, so the copy under the .bad name must hold the catalogue
    // from before the repair.
    EXPECT_EQ(frame::loadTable2(std::string(frame::files::UPGRADES) + ".bad"), rows) << "kept as it was";
    h.reset();
  }
}

// A purchase on a ship past the first charges that ship's price, raises
// that ship's row of the catalogue and writes the bonus into that ship's
// fleet row; every other row, ship 1's among them, stays as it was.
TEST_F(ScenarioUpgradeShop, PurchasesOnOtherShipsChargeAndDeliverOnThatShipsOwnRows) {
  // The value of boughtBefore decides which pair is sold: with 2 it is the third, so ship 11 pays
  // 30500 and gets 150. The bonus is the total at that level, which is why ship 2's second level
  // writes 200.
  struct Case {
    const char* what;
    int ship, kind, boughtBefore;
    double price, bonus;
  } cases[] = {
      {"ship 2's lances: 100 a level, not ship 1's 50 + 50", 2, 5, 1, 7000, 200},
      {"ship 6, the block the growth inserts", 6, 1, 0, 15000, 250},
      {"ship 7, the default catalogue's sixth block moved on", 7, 1, 0, 6000, 250},
      {"ship 10's second warp level, cheaper than its first", 10, 3, 1, 7000, 2},
      {"ship 11's third range level, a fraction of a thousand", 11, 9, 2, 30500, 150},
      {"ship 20, the last block", 20, 10, 0, 10000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    Table st = frame::freshSettings();
    // The 123 credits on top must be what is left, which shows that exactly this ship's price was
    // taken and not that of another row.
    st["credits"] = c.price + 123;
    ASSERT_TRUE(frame::saveTable2(st, frame::files::SETTINGS));
    Table rows = defaultCatalogue();
    growCatalogue(rows);
    // The index counts from 1: kind 1 of ship 6 is row 51 and kind 10 of ship 20 is row 200.
    const int at = catalogueIndex(c.ship, c.kind);
    rows[size_t(at - 1)][upgrade::BOUGHT - 1] = c.boughtBefore;
    ASSERT_TRUE(saveCatalogue(rows));
    toHub();
    frame::app().lang = "en";
    auto& a = frame::app();
    // The ship is marked as owned in the records in memory and then saved, so that memory and file
    // agree before the shop opens for it.
    frame::setField(a.myShips[size_t(c.ship - 1)], frame::ship::OWNED, "yes");
    ASSERT_TRUE(frame::PlayerRecords(a).save(frame::Record::fleet));
    a.shipselect = c.ship;
    // Read after the owned flag is saved, so that the purchase is the only difference from the
    // fleet read later.
    Table fleetBefore = fleet();
    enter(1, "upgrade");
    if (c.kind != 1) select(c.kind);
    EXPECT_EQ(gui::caption("lblUpgradeCost"), "$" + eng::formatNumber(c.price));
    tapWidget("btnUpgradeName");
    EXPECT_EQ(message(), "Upgrade purchased!");
    EXPECT_EQ(credits(), 123);
    // The whole catalogue is compared with a copy in which one field is raised, so a write to
    // another row fails as well.
    Table expectRows = rows;
    expectRows[size_t(at - 1)][upgrade::BOUGHT - 1] = c.boughtBefore + 1;
    EXPECT_EQ(stored(frame::files::UPGRADES), expectRows) << "only row " << at << " changes";
    Table expectFleet = fleetBefore;
    frame::setField(expectFleet[size_t(c.ship - 1)], frame::ship::bonusField(c.kind), c.bonus);
    EXPECT_EQ(fleet(), expectFleet) << "only ship " << c.ship << "'s bonus field changes";
    h.reset();
  }
}

TEST_F(ScenarioUpgradeShop, FullyUpgradedKindOffersNothingAndLasersStayEnglish) {
  boot();
  boughtBefore(4, 3);
  toHub();
  frame::app().lang = "de";
  enter(1, "upgrade");
  EXPECT_EQ(gui::caption("btnUpgradeName"), frame::tr("Upgrade Energy"));
  select(5);
  // The button joins the translated "Upgrade" with a fixed "Lasers", while the description below
  // passes the name through tr(). For kind 1 the whole caption is a single key.
  EXPECT_EQ(gui::caption("btnUpgradeName"), frame::tr("Upgrade") + " Lasers");
  EXPECT_EQ(gui::caption("btnToggle5"), "Lasers");
  EXPECT_EQ(gui::caption("lblUpgradeDesc"), "+100 " + frame::tr("to") + " " + frame::tr("Lasers"));
  select(4);
  EXPECT_EQ(gui::caption("lblLevels"), frame::tr("LVL") + " 3");
  EXPECT_EQ(gui::caption("lblUpgradeDesc"), frame::tr("Fully Upgraded") + ": +30");
  // The price is a single space when a finished kind is selected, but an empty text right after
  // its last level is bought. The button is disabled both times.
  EXPECT_EQ(gui::caption("lblUpgradeCost"), " ");
  EXPECT_FALSE(gui::isEnabled("btnUpgradeName"));
  EXPECT_EQ(gui::icon("icon4"), 52);
}

TEST_F(ScenarioUpgradeShop, SavesComeInOrderAndTheHubAndPlayShowTheBonus) {
  startWith({{"credits", 20000}});
  double energy = frame::numField(frame::rowAt(fleet(), 1), frame::ship::ENERGY);
  enter(1, "upgrade");
  // Watching starts once the shop is open, so saves made on the way there are not in the list.
  auto& saves = watchSaves();
  tapWidget("btnUpgradeName");
  // The credits are saved first, then the catalogue with the new level, then the fleet with the
  // bonus. The test of failing saves below depends on this order.
  EXPECT_EQ(saves, (std::vector<std::string>{"st2.json", "ug.json", "sh.json"}));
  tapWidget("WIN_MESSAGE:1");
  backToHub("MBAR1");
  // The fleet's energy field was read before the purchase and is not raised by it; the hub adds
  // the bonus of 250 to it for display.
  EXPECT_EQ(gui::caption("lblEnergy"), "Energy: " + eng::formatNumber(energy + 250));
  EXPECT_EQ(gui::caption("lblCredits"), "15000");
  EXPECT_EQ(frame::numField(frame::rowAt(frame::app().myShips, 1), frame::ship::bonusField(1)), 250)
      << "sector play takes the ship from the records the hub holds";
}

TEST_F(ScenarioUpgradeShop, PurchaseWhoseSaveFailsPutsEarlierSavesBack) {
  // When ug.json fails, only the credits are already saved and have to be put back. When sh.json
  // fails, the credits and the catalogue both have to be.
  for (const char* failing : {"ug.json", "sh.json"}) {
    SCOPED_TRACE(failing);
    startWith({{"credits", 20000}});
    enter(1, "upgrade");
    // Both records are read before the block is set, so they show the state the failed purchase
    // has to return to.
    Table fleetBefore = fleet();
    Table catalogueBefore = stored(frame::files::UPGRADES);
    blockSaves(failing);
    tapWidget("btnUpgradeName");
    EXPECT_EQ(message(), "The purchase could not be saved. Nothing was charged.");
    EXPECT_EQ(credits(), 20000);
    // The blocked record itself holds nothing to compare.
    if (std::string(failing) == "sh.json")
      EXPECT_EQ(stored(frame::files::UPGRADES), catalogueBefore);
    else
      EXPECT_EQ(fleet(), fleetBefore);
    // The screen has to go back as well as the files: full credits, the icon for no level, and the
    // first level on offer again.
    EXPECT_EQ(gui::caption("lblCredits2"), "20000");
    EXPECT_EQ(gui::icon("icon1"), 49);
    EXPECT_EQ(gui::caption("lblLevels"), "LVL 0 to LVL 1");
    h.reset();
  }
}

TEST_F(ScenarioUpgradeShop, RenameIsCutKeptWhenEmptyAndLostThroughTheStore) {
  struct Case {
    const char* what;
    std::string typed;
    std::string stored;
  };
  // The first name is cut after 20 characters, ten letters, a space and nine letters, so the
  // hyphen is the first one lost. In the second only '*' and '!' go and the rest closes up.
  const std::vector<Case> cases = {
      {"long name cut", "Abcdefghij Klmnopqrs-T.uvwxy", "Abcdefghij Klmnopqrs"},
      {"refused characters dropped", "Star*fall!", "Starfall"},
      {"empty keeps the old name", "", "Valiant"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith({});
    enter(1, "upgrade");
    // The field is cleared first, so the empty case leaves it empty without any typing and the
    // others start from nothing.
    gui::setText("lblName", "");
    if (!c.typed.empty()) {
      harness::typeInto(*h, "lblName", c.typed);
      harness::leaveInput(*h);
    }
    backToHub("MBAR1");
    EXPECT_EQ(frame::shipName(frame::rowAt(fleet(), 1)), c.stored);
    h.reset();
  }
  // Leaving for the store drops the typed name, although the purchase in between saves the fleet.
  // The ship's row therefore still has its old name in that save, while the price of 5000 stays
  // charged.
  startWith({{"credits", 5000}});
  enter(1, "upgrade");
  harness::typeInto(*h, "lblName", "Lost");
  harness::leaveInput(*h);
  tapWidget("btnUpgradeName");
  tapWidget("WIN_MESSAGE:1");
  tapWidget("btnGetCrystals2");
  settle("buy");
  EXPECT_EQ(frame::shipName(frame::rowAt(fleet(), 1)), "Valiant");
  EXPECT_EQ(credits(), 0) << "the purchase stays saved";
}

}  // namespace
