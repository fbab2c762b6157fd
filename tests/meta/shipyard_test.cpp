// The shipyard played from the hub: browsing round the fleet, which ship
// BACK makes current, purchases and their saves, renaming, and its music.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/runtime.h"
#include "frame/records.h"
#include "meta/shipyard.h"
#include "meta/shop_fixture.h"

namespace {

using frame::Table;
using shoptest::ShopFixture;

// Plays the shipyard from the hub and checks the outcome mostly in the stored files, with the
// settings and the fleet kept in separate records. startWithFleet writes both between boot and
// toHub, so that the hub loads the changed rows. A test then enters through cell 2 of the hub's
// bar, browses with the arrow buttons and leaves through cell 1 of MBAR1, which is when an owned
// ship in view becomes current. Ship numbers, as nameOf takes them, start at 1, while the rows
// handed to the change callback are indexed from 0.
struct ScenarioShipyard : ShopFixture {
  // Boots with ship rows changed before the hub loads them.
  void startWithFleet(const Table& keys, const std::function<void(Table&)>& change) {
    boot();
    Table ships = Table::array();
    for (int k = 1; k <= frame::FLEET_FIRST_WRITTEN; ++k) ships.push_back(frame::defaultFleetRow(k));
    change(ships);
    ASSERT_TRUE(frame::saveTable2(ships, frame::files::FLEET));
    Table st = frame::freshSettings();
    for (auto& [k, v] : keys.items()) st[k] = v;
    ASSERT_TRUE(frame::saveTable2(st, frame::files::SETTINGS));
    toHub();
    frame::app().lang = "en";
  }
  void right() { tapWidget("btnRight2"); }
  void left() { tapWidget("btnLeft2"); }
  std::string shipInView() { return gui::text("ShipName"); }
  std::string nameOf(int row) { return frame::shipName(frame::rowAt(fleet(), row)); }
  bool buyEnabled() { return gui::cell("MBAR1", 2).value_or(gui::Cell{}).enabled; }
  int loopsPlaying(const std::string& path) {
    int n = 0;
    // Audio channels are numbered from 1, so the loop includes the last one.
    for (int ch = 1; ch <= eng::AUDIO_CHANNELS; ++ch)
      if (auto s = h->rt().audio().soundOn(ch); s && s->path == path) ++n;
    return n;
  }
};

TEST(UnitMetaShipyard, BrowsingWrapsAtBothEnds) {
  struct Case {
    int at, dir, rows, want;
  };
  // From ship 1 of 20 a step left gives 20, and from 20 a step right gives 1. A fleet of one stays
  // where it is.
  for (auto c : {Case{1, -1, 20, 20}, Case{20, 1, 20, 1}, Case{7, 1, 20, 8}, Case{7, -1, 20, 6}, Case{1, 1, 1, 1}})
    EXPECT_EQ(meta::browseShip(c.at, c.dir, c.rows), c.want) << c.at << " " << c.dir;
}

TEST_F(ScenarioShipyard, BackMakesTheOwnedShipInViewCurrentAndKeepsItForAShipForSale) {
  // Index 2 is ship 3, and field numbers count from 1 as well, hence the minus one.
  startWithFleet({}, [](Table& ships) { ships[2][frame::ship::OWNED - 1] = "yes"; });
  enter(2, "shipyard");
  EXPECT_EQ(shipInView(), nameOf(1)) << "starts at the current ship";
  left();
  EXPECT_EQ(shipInView(), nameOf(20));
  right();
  right();
  EXPECT_EQ(shipInView(), nameOf(2));
  EXPECT_TRUE(buyEnabled());
  backToHub("MBAR1");
  EXPECT_EQ(settings()["currentship"], 1) << "a ship for sale does not become current";
  EXPECT_EQ(frame::app().shipselect, 1);

  enter(2, "shipyard");
  right();
  right();
  EXPECT_EQ(gui::caption("lblPrice"), "OWNED");
  EXPECT_FALSE(buyEnabled());
  backToHub("MBAR1");
  EXPECT_EQ(settings()["currentship"], 3);
  EXPECT_EQ(frame::app().shipselect, 3);
  EXPECT_NE(gui::caption("lblName").find(nameOf(3)), std::string::npos) << "the hub shows the chosen ship";

  enter(2, "shipyard");
  EXPECT_EQ(shipInView(), nameOf(3));
  // Two steps left of ship 3 bring ship 1 into view, so a store button that kept the ship in view
  // would leave 1 in the record.
  left();
  left();
  tapWidget("btnGetCrystals2");
  settle("buy");
  EXPECT_EQ(settings()["currentship"], 3) << "the store button keeps the current ship";
}

TEST_F(ScenarioShipyard, PurchaseChargesTheStoredCreditsBeforeMarkingTheShipOwned) {
  Table row2 = frame::defaultFleetRow(2);
  double price = frame::numField(row2, frame::ship::PRICE);
  // The credits equal the price exactly, the smallest sum that must still buy the ship, and leave
  // 0.
  startWithFleet({{"credits", price}}, [](Table&) {});
  enter(2, "shipyard");
  right();
  // Watching starts once the shipyard is open, so saves made on the way in are not counted.
  auto& saves = watchSaves();
  tapCell("MBAR1", 2);
  // The order is the rule under test: st2.json holds the credits and sh.json the ownership, so the
  // price is taken off before the ship is stored as owned.
  EXPECT_EQ(saves, (std::vector<std::string>{"st2.json", "sh.json"}));
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Congratulations: Ship purchased!");
  tapWidget("WIN_MESSAGE:1");
  EXPECT_EQ(credits(), 0);
  EXPECT_TRUE(frame::shipOwned(frame::rowAt(fleet(), 2)));
  EXPECT_EQ(gui::caption("lblCredits2"), "0");
  EXPECT_FALSE(buyEnabled());
  // Browsing away and back makes the screen show the ship afresh, so OWNED cannot be just a
  // caption left over from the purchase.
  right();
  left();
  EXPECT_EQ(gui::caption("lblPrice"), "OWNED");
  EXPECT_FALSE(buyEnabled());
  backToHub("MBAR1");
  EXPECT_EQ(settings()["currentship"], 2);
  EXPECT_EQ(credits(), 0) << "BACK keeps the credits the purchase stored";
  EXPECT_EQ(gui::caption("lblCredits"), "0");

  // One credit short: nothing changes.
  enter(2, "shipyard");
  // Ship 2 became current at the last BACK, so one step right shows ship 3, whose price is used
  // next.
  right();
  double third = frame::numField(frame::rowAt(fleet(), 3), frame::ship::PRICE);
  Table st = settings();
  st["credits"] = third - 1;
  ASSERT_TRUE(frame::saveTable2(st, frame::files::SETTINGS));
  Table before = fleet();
  tapCell("MBAR1", 2);
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Not enough credits to purchase ship!");
  EXPECT_EQ(credits(), third - 1);
  EXPECT_EQ(fleet(), before);
}

TEST_F(ScenarioShipyard, PurchaseWhoseShipSaveFailsGivesTheCreditsBack) {
  startWithFleet({{"credits", 1e7}}, [](Table&) {});
  enter(2, "shipyard");
  right();
  // Only the fleet record is blocked, and only after the shipyard has opened, so the charge itself
  // can be stored while the ship's save cannot.
  blockSaves(frame::files::FLEET);
  tapCell("MBAR1", 2);
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "The purchase could not be saved. Nothing was charged.");
  tapWidget("WIN_MESSAGE:1");
  // credits() reads the file, so the refund must have reached the stored record and not just the
  // label.
  EXPECT_EQ(credits(), 1e7);
  EXPECT_TRUE(buyEnabled());
  EXPECT_NE(gui::caption("lblPrice"), "OWNED");
}

TEST_F(ScenarioShipyard, RenamedShipForSaleKeepsItsNameWhenBought) {
  // With field numbers from 1 and indexes from 0, adding 9 reaches the field ten places after
  // RATE_OF_FIRE in the first ship's row.
  startWithFleet({{"credits", 1e7}}, [](Table& ships) { ships[0][frame::ship::RATE_OF_FIRE + 9] = 0.25; });
  enter(2, "shipyard");
  EXPECT_EQ(gui::caption("lblRate"), "Rate of Fire: 1.45sps") << "figures carry their bonus";
  // A search backwards from position 0 can match only at the very start, so this tests the
  // caption's beginning and leaves the figure open.
  EXPECT_EQ(gui::caption("lblCargo").rfind("Cargo Space:  ", 0), 0u);
  right();
  gui::setText("ShipName", "");
  // The text has 22 characters: without the refused dot 21 remain, and the cut at 20 takes off the
  // z.
  harness::typeInto(*h, "ShipName", "Twentyone letters ok.z");
  harness::leaveInput(*h);
  EXPECT_EQ(nameOf(2), "Twentyone letters ok") << "cut to 20, refused characters dropped";
  tapCell("MBAR1", 2);
  tapWidget("WIN_MESSAGE:1");
  // The purchase writes the same row again, so it must carry the new name and not a copy from
  // before the renaming.
  EXPECT_EQ(nameOf(2), "Twentyone letters ok");
  EXPECT_TRUE(frame::shipOwned(frame::rowAt(fleet(), 2)));
}

TEST_F(ScenarioShipyard, EveryVisitEndsWithOneShipAndOneMusicLoop) {
  startWithFleet({}, [](Table&) {});
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    enter(2, "shipyard");
    // Fast taps while the ship flies: one sprite, of the last position.
    for (int i = 0; i < 3; ++i) tapWidget("btnRight2");
    // The flights must be over before the sprites are counted.
    h->advance(1000);
    int sprites = 0;
    for (auto& c : h->rt().scenes().find("shipyard")->view().children()) sprites += c->name == "shipyardShip";
    EXPECT_EQ(sprites, 1);
    // Three steps from ship 1 give ship 4. It is for sale, so BACK does not make it current and
    // the second visit starts at ship 1 again.
    EXPECT_EQ(shipInView(), nameOf(4));
    EXPECT_EQ(loopsPlaying("sounds/command2.mp3"), 1);
    backToHub("MBAR1");
  }
  EXPECT_EQ(loopsPlaying("sounds/command2.mp3"), 1) << "only the hub's own hum";

  // With the title music stopped after the hub showed, the shipyard starts it.
  auto& a = frame::app();
  eng::stopSound(a.backgroundMusicChannel);
  // The channel field is cleared along with the sound, as 0 is how the app notes that no title
  // music plays.
  a.backgroundMusicChannel = 0;
  int intros = plays("sounds/splash.mp3");
  enter(2, "shipyard");
  EXPECT_EQ(plays("sounds/splash.mp3"), intros + 1);
  EXPECT_NE(a.backgroundMusicChannel, 0);
}

TEST_F(ScenarioShipyard, CurrentShipOutsideTheFleetReadsAsTheFirst) {
  for (auto [scene, cell, label] :
       {std::tuple{"shipyard", 2, "lblShip2"}, std::tuple{"upgrade", 1, "lblShip2"}}) {
    SCOPED_TRACE(scene);
    startWithFleet({}, [](Table&) {});
    // The fleet has 20 ships. The number is set after the hub has loaded, so the scene itself has
    // to cope with it.
    frame::app().shipselect = 25;
    enter(cell, scene);
    EXPECT_EQ(gui::caption(label), frame::shipClass(frame::rowAt(fleet(), 1)));
    h.reset();
  }
}

}  // namespace
