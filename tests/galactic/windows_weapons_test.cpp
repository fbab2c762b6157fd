// The weapons shop: offers by class, the trade-in charge at its credit
// boundary, and a purchase that fits, saves and fires at once.
#include <gtest/gtest.h>

#include "engine/widgets/widgets.h"
#include "frame/records.h"
#include "galactic/windows/weapons.h"
#include "galactic/windows/weapons_rules.h"
#include "gplay_fixture.h"

using namespace galactic;

namespace {

// The helpers look the record up anew on each call, so a test that needs the state from before a
// purchase has to keep it in a local first.
class ScenarioWeapons : public gplaytest::GplayFixture {
protected:
  // currentShipIndex() counts from 1 and the table from 0, so ship 1 is row 0. The result is a
  // reference into the app's own table, not a copy.
  frame::Table& ship() { return frame::app().myGShips[size_t(currentShipIndex() - 1)]; }
  int fittedBeam() { return int(frame::numField(ship(), frame::gship::BEAM)); }
  int shipClass() { return int(frame::numField(ship(), frame::gship::WEAPON_CLASS)); }
  double credits() { return frame::numKey(settings(), "credits"); }
};

}  // namespace

TEST_F(ScenarioWeapons, OffersKeepToTheClassAndLeaveTheFittedOneOut) {
  play();
  const auto& c = *gs().content;
  int f = fittedBeam();
  auto offers = weaponOffers(c, WeaponKind::beam, f, shipClass());
  ASSERT_FALSE(offers.empty());
  // For a ship of class 2, offers of class 2 and 3 pass, while class 1 or 4 fails.
  for (const auto& w : offers) {
    EXPECT_NE(w.number, f);
    EXPECT_GE(w.weaponClass, shipClass());
    EXPECT_LE(w.weaponClass, shipClass() + 1);
  }
  EXPECT_TRUE(weaponOffers(c, WeaponKind::turret, 0, shipClass()).empty());
  // Strict boundary on the charge; the fitted weapon is never for sale.
  int n = offers[0].number;
  // The charge is the new price less the trade-in of the fitted beam: a price of 5000 with a
  // trade-in of 1000 makes 4000. Holding 4000 is then refused and 4001 is enough.
  double charge = weaponCharge(c, WeaponKind::beam, n, f);
  EXPECT_EQ(charge, offers[0].price - weaponInfo(c, WeaponKind::beam, f)->tradeIn);
  EXPECT_FALSE(weaponBuyable(c, WeaponKind::beam, n, f, charge));
  EXPECT_TRUE(weaponBuyable(c, WeaponKind::beam, n, f, charge + 1));
  // With this much money, only the weapon already being fitted can be the cause of the refusal.
  EXPECT_FALSE(weaponBuyable(c, WeaponKind::beam, f, f, 1e9));
}

TEST_F(ScenarioWeapons, BuyingABeamFitsItSavesAndRefusesTheSameBeamAgain) {
  play();
  settings()["credits"] = 1e7;
  showWindowShipWeapons();
  ASSERT_TRUE(gui::exists("WIN_SHIP"));
  EXPECT_EQ(gui::caption("ship_CMD_TURRET"), "Point Defense: none");
  // Read before buying, because the charge depends on the beam that is traded in; afterwards
  // fittedBeam() gives the new one.
  int old = fittedBeam();
  auto row = gui::row("ship_LST_WEAPONS", 1);
  ASSERT_TRUE(row);
  int n = std::stoi(row->data);
  double charge = weaponCharge(*gs().content, WeaponKind::beam, n, old);
  chooseWeapon(n);
  EXPECT_TRUE(gui::isEnabled("ship_CMD_BUY"));
  buyWeapon();
  EXPECT_EQ(fittedBeam(), n);
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Weapon Purchased");
  EXPECT_EQ(credits(), 1e7 - charge);
  // The purchase must show in the ship's live state as well as in its record.
  EXPECT_EQ(gs().ship.primaryWeapon, n);
  EXPECT_EQ(gui::caption("lblWeaponCredits"), "Credits $ " + std::to_string(int(1e7 - charge)));
  // The offers are rebuilt: the new beam is gone, BUY waits for a new choice.
  for (int i = 1; i <= gui::rowCount("ship_LST_WEAPONS"); ++i)
    EXPECT_NE(gui::row("ship_LST_WEAPONS", i)->data, std::to_string(n));
  EXPECT_FALSE(gui::isEnabled("ship_CMD_BUY"));
  // Called directly, past the disabled button, so the purchase routine must itself leave the
  // credits alone.
  buyWeapon();
  EXPECT_EQ(credits(), 1e7 - charge);
  // Fetched through PlayerRecords::fresh rather than from the app's table that fittedBeam() reads,
  // so the check does not lean on the copy in use.
  auto disk = frame::PlayerRecords::fresh(frame::Record::galacticFleet);
  ASSERT_TRUE(disk);
  EXPECT_EQ(frame::numField((*disk)[size_t(currentShipIndex() - 1)], frame::gship::BEAM), n);
}

TEST_F(ScenarioWeapons, CreditsEqualToTheChargeLeaveBuyDisabled) {
  play();
  showWindowShipWeapons();
  auto row = gui::row("ship_LST_WEAPONS", 1);
  ASSERT_TRUE(row);
  int n = std::stoi(row->data);
  // Set after the window opens, so the button has to be judged by the credits held when the weapon
  // is chosen.
  settings()["credits"] = weaponCharge(*gs().content, WeaponKind::beam, n, fittedBeam());
  chooseWeapon(n);
  EXPECT_FALSE(gui::isEnabled("ship_CMD_BUY"));
}

class ScenarioWeaponsShots : public ScenarioWeapons, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Nothing is compared here: the test yields a picture for each shape to look at, and an empty list
// is accepted.
TEST_P(ScenarioWeaponsShots, ShopAtEachShape) {
  auto [w, hgt] = GetParam();
  playAt(w, hgt);
  showWindowShipWeapons();
  if (auto row = gui::row("ship_LST_WEAPONS", 1)) chooseWeapon(std::stoi(row->data));
  h->step(2);
  h->screenshot("weapons_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
}

// The first two sizes are about 16:9 and the last is 4:3.
INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioWeaponsShots,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768}));
