// The docking windows: what a docked ship can buy, the repair quote, and the
// windows' openings and refusals in a running galactic visit.
#include <gtest/gtest.h>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/records.h"
#include "galactic/services/console.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/docking_rules.h"
#include "gplay_fixture.h"
#include "harness/widget_harness.h"

using namespace galactic;

// Checks the docking services first as plain rules on numbers, then through the windows of a
// running visit. A scenario fills the settings and the ship's damage, writes an object into the
// selection, opens a window, calls a buy or repair function and reads back credits, counts and
// captions. This order matters: the windows take their object from the selection and build their
// captions when they open. Two rules run through the tests: a price needs more credits than
// itself, and a purchase that cannot be saved leaves everything as it was.
TEST(UnitDockingRules, PricesNeedMoreCreditsThanThePrice) {
  struct Case {
    double credits, price;
    bool ok;
  };
  // The comparison is strict even at zero: no credits do not pay a price of 0, while a single
  // credit does.
  for (const Case& c : {Case{351, 350, true}, Case{350, 350, false}, Case{349, 350, false}, Case{0, 0, false},
                        Case{1, 0, true}}) {
    EXPECT_EQ(affords(c.credits, c.price), c.ok) << c.credits << " for " << c.price;
  }
  // The second argument is the ship's index, and the price depends on it: a hull kit is 250 for
  // ship 3 here, but 150 for the ship in the scenario below.
  EXPECT_EQ(kitPrice(Kit::shieldRepair, 1), 350);
  EXPECT_EQ(kitPrice(Kit::hullRepair, 3), 250);
  EXPECT_EQ(chargesPrice(1), 200);
}

// The fill stops at the capacity, and the price follows what was added: 490
// of 500 paid the full 200 for 10 charges.
TEST(UnitDockingRules, ChargesNeverPassTheCapacityAndCostWhatTheyAdd) {
  struct Case {
    double held, cap;
    int ship;
    double after;
    int charge;
  };
  // A purchase adds at most 100 charges, and each added charge costs 2 credits for ship 1, 3 for
  // ship 2 and 4 for ship 3. So 493 of 500 on ship 3 adds 7 and costs 28. Half a charge on ship 1
  // costs 1. A count of 600, already above the capacity, is neither lowered nor charged.
  for (const Case& c : {Case{400, 500, 1, 500, 200}, Case{450, 500, 1, 500, 100}, Case{490, 500, 1, 500, 20},
                        Case{0, 500, 1, 100, 200}, Case{600, 500, 1, 600, 0}, Case{500, 500, 1, 500, 0},
                        Case{499.5, 500, 1, 500, 1}, Case{493, 500, 3, 500, 28}, Case{497, 500, 2, 500, 9}}) {
    SCOPED_TRACE(std::to_string(c.held) + " of " + std::to_string(c.cap) + ", ship " + std::to_string(c.ship));
    EXPECT_EQ(chargesAfterPurchase(c.held, c.cap), c.after);
    EXPECT_EQ(chargesCharge(c.held, c.cap, c.ship), c.charge);
  }
}

TEST(UnitDockingRules, RepairQuoteDrawsEachDamagedSystem) {
  std::array<double, 10> damage{};
  damage[1] = 2;  // hull
  damage[5] = 1;  // sensors
  std::vector<std::pair<int, int>> asked;
  int next = 5;
  // Stands in for the random draw. It records the range it was asked for and gives the low end on
  // the first call and the high end afterwards, so both limits enter the prices.
  auto draw = [&](int lo, int hi) {
    asked.push_back({lo, hi});
    return next++ == 5 ? lo : hi;
  };
  auto rows = repairQuote(damage, 3, draw);
  ASSERT_EQ(rows.size(), 2u);
  // The names are compared with their padding and spelling as they are, so a change to either in
  // the rules has to be made here too.
  EXPECT_EQ(rows[0].name, "Hull                ");
  // A price is the damage times the drawn number, plus a fixed part for every row, which is 30 for
  // ship 3. The hull gives 2 * 5 + 30 = 40, the sensors 1 * 24 + 30 = 54.
  EXPECT_EQ(rows[0].price, 2 * 5 + 30);
  EXPECT_EQ(rows[1].name, "Sensor Arrray     ");
  EXPECT_EQ(rows[1].price, 24 + 30);
  EXPECT_EQ(quoteTotal(rows), 40 + 54);
  // Two draws for two damaged systems: the eight undamaged ones ask for nothing.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{5, 24}, {5, 24}}));
  EXPECT_TRUE(repairQuote({}, 3, draw).empty());
}

namespace {

class ScenarioDocking : public gplaytest::GplayFixture {
protected:
  // Selects the first object of a kind in the current sector; its id.
  int select(ObjectKind kind, SelectionKind as) {
    // When nothing fits, the result is 0 and the old selection stays, so callers assert an id
    // above 0 before they open a window.
    for (const auto& r : gs().content->tables().sectors)
      if (r.sector == currentSector() && r.kind == kind) {
        gs().windows.objectSelect = {as, r.id};
        return r.id;
      }
    return 0;
  }
  // Starts a visit, so it must follow any boot() and any settings the visit should begin with. A
  // failed ASSERT in here ends only this helper, not the test that called it, which is why tests
  // check again that their window exists.
  void dockAt(ObjectKind kind, SelectionKind as, const std::string& shot = "") {
    play();
    ASSERT_GT(select(kind, as), 0);
    // A planet and a base share one window; any other kind that is not a shipyard goes to the
    // funyard.
    if (as == SelectionKind::planet || as == SelectionKind::base) showPlanetWindow();
    else if (as == SelectionKind::shipyard) showWindowShipyard();
    else showWindowFunyard();
    h->step(2);
    if (!shot.empty()) h->screenshot(shot);
  }
  double credits() { return frame::numKey(settings(), "credits"); }
};

}  // namespace

TEST_F(ScenarioDocking, KitPurchaseChargesTheCaptionPriceAndStopsAtTheLimit) {
  // Enough for exactly two kits at 350 under the strict rule: 702 leaves 352, which is still more
  // than the price, and the second kit leaves 2.
  settings()["credits"] = 351 + 351;
  settings()["shieldrepairs"] = 0;
  dockAt(ObjectKind::planet, SelectionKind::planet);
  ASSERT_TRUE(gui::exists("WIN_PLANET"));
  EXPECT_EQ(gui::caption("CMD_SHIELD_REPAIR"), "Emergency Ship Repair $350");
  EXPECT_EQ(gui::caption("lblShieldRepair"), "(0\\2)");
  buyShieldRepair();
  EXPECT_EQ(credits(), 352);
  EXPECT_EQ(frame::numKey(settings(), "shieldrepairs"), 1);
  // One kit of two is held and 352 credits remain, so neither the limit nor the price stands in
  // the way yet.
  EXPECT_TRUE(gui::isEnabled("CMD_SHIELD_REPAIR"));
  buyShieldRepair();
  EXPECT_EQ(credits(), 2);
  EXPECT_EQ(gui::caption("lblShieldRepair"), "(2\\2)");
  EXPECT_FALSE(gui::isEnabled("CMD_SHIELD_REPAIR"));
  EXPECT_EQ(gui::caption("lblCredit"), " 2");
  // The purchase is on disk at once.
  ASSERT_TRUE(frame::records().reload(frame::Record::settings));
  EXPECT_EQ(frame::numKey(settings(), "shieldrepairs"), 2);
}

TEST_F(ScenarioDocking, CreditsEqualToThePriceAreRefused) {
  settings()["credits"] = 250;
  settings()["hullrepairs"] = 0;
  dockAt(ObjectKind::planet, SelectionKind::planet);
  ASSERT_EQ(kitPrice(Kit::hullRepair, currentShipIndex()), 150);
  // The credits drop while the window is already open, so the purchase itself has to compare them
  // and cannot lean on how the button was drawn at the opening.
  settings()["credits"] = 150;
  buyHullRepair();
  EXPECT_EQ(credits(), 150);
  EXPECT_EQ(frame::numKey(settings(), "hullrepairs"), 0);
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Not enough credits.") << "a notice, not the status line";
  settings()["credits"] = 200;  // charges cost 200 for ship 1
  buyCountermeasures();
  EXPECT_EQ(credits(), 200);
}

// A full rack takes no payment even when the purchase is reached another way
// than its disabled button; a record already past the capacity is never raised.
TEST_F(ScenarioDocking, FullRacksTakeNoPayment) {
  struct Case {
    const char* key;
    double held;
    void (*buy)();
  };
  // 2 is the limit for both kits and 500 the capacity for charges. The row with 600 starts above
  // the capacity and has to keep its count.
  for (const Case& c : {Case{"shieldrepairs", 2, buyShieldRepair}, Case{"hullrepairs", 2, buyHullRepair},
                        Case{"countermeasures", 500, buyCountermeasures},
                        Case{"countermeasures", 600, buyCountermeasures}}) {
    // The first row starts the visit and the later ones go on in it, with credits and counts
    // written anew for each.
    if (!galactic::hasSession()) play();
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.held));
    settings()["credits"] = 10000;
    settings()[c.key] = c.held;
    ASSERT_GT(select(ObjectKind::shipyard, SelectionKind::shipyard), 0);
    showWindowShipyard();
    c.buy();
    EXPECT_EQ(credits(), 10000);
    EXPECT_EQ(frame::numKey(settings(), c.key), c.held);
    // Without this the next row would open nothing new, because a docking window that is already
    // open is not built again.
    closeWindowShipyard();
  }
}

TEST_F(ScenarioDocking, ChargesFillToCapacityAndDisable) {
  settings()["credits"] = 10000;
  settings()["countermeasures"] = 450;
  dockAt(ObjectKind::shipyard, SelectionKind::shipyard);
  ASSERT_TRUE(gui::exists("WIN_SHIPYARD"));
  // The ship's row holds the capacity in hundreds of charges, so a 5 there means 500.
  double cap = 100 * frame::numField(frame::rowAt(frame::app().myGShips, 1), frame::gship::COUNTERMEASURES);
  ASSERT_EQ(cap, 500);
  // 50 of 500 are missing, so the button asks for 50 * 2 = 100 instead of the full 200.
  EXPECT_EQ(gui::caption("CMD_COUNTERMEASURES"), "Point Defence Charge $100") << "the caption is the charge";
  buyCountermeasures();
  EXPECT_EQ(frame::numKey(settings(), "countermeasures"), 500);
  EXPECT_FALSE(gui::isEnabled("CMD_COUNTERMEASURES"));
  EXPECT_EQ(credits(), 9900) << "50 charges cost half the price of a hundred";
  EXPECT_EQ(gui::caption("lblCountermeasures"), "(500\\500)");
  // With nothing left to add the caption goes back to the price of a full hundred, although the
  // button is disabled.
  EXPECT_EQ(gui::caption("CMD_COUNTERMEASURES"), "Point Defence Charge $200");

  // Reopened so that the caption is built from the new count: 10 missing charges cost 20, which
  // takes the credits from 9900 to 9880.
  closeWindowShipyard();
  settings()["countermeasures"] = 490;
  showWindowShipyard();
  EXPECT_EQ(gui::caption("CMD_COUNTERMEASURES"), "Point Defence Charge $20");
  buyCountermeasures();
  EXPECT_EQ(credits(), 9880);
  // Reads the settings back from their file, so the two checks below see what was saved and not
  // what was left in memory.
  ASSERT_TRUE(frame::records().reload(frame::Record::settings));
  EXPECT_EQ(credits(), 9880);
  EXPECT_EQ(frame::numKey(settings(), "countermeasures"), 500);
}

// A purchase whose settings record cannot be written changes nothing: the
// credits and the count in memory would be saved by the next save anyway.
TEST_F(ScenarioDocking, APurchaseThatCannotBeSavedChangesNothing) {
  struct Case {
    const char* key;
    void (*buy)();
  };
  for (const Case& c : {Case{"shieldrepairs", buyShieldRepair}, Case{"hullrepairs", buyHullRepair},
                        Case{"countermeasures", buyCountermeasures}}) {
    SCOPED_TRACE(c.key);
    // Each row boots anew, because dockAt starts a visit of its own.
    boot({});
    settings()["credits"] = 10000;
    settings()["shieldrepairs"] = settings()["hullrepairs"] = 0;
    settings()["countermeasures"] = 100;
    dockAt(ObjectKind::shipyard, SelectionKind::shipyard);
    // Blocked only once the ship has docked, so the save that fails is the purchase's own.
    blockSaves(frame::files::SETTINGS);
    c.buy();
    EXPECT_EQ(gui::caption("WIN_MESSAGE"), "The purchase could not be saved. Nothing was charged.");
    EXPECT_EQ(credits(), 10000);
    // The expected value is the count set above, 100 charges or no kits.
    EXPECT_EQ(frame::numKey(settings(), c.key), std::string(c.key) == "countermeasures" ? 100 : 0);
  }
}

TEST_F(ScenarioDocking, TorpedoRefillFillsToCapacity) {
  settings()["missiles"] = 0;
  dockAt(ObjectKind::planet, SelectionKind::planet);
  double cap = gs().ship.maxTorpedoes;
  ASSERT_GT(cap, 0);
  EXPECT_TRUE(gui::isEnabled("CMD_MISSILES"));
  buyMissiles();
  // One purchase fills the whole rack from 0, however much is missing, where charges come by the
  // hundred at most.
  EXPECT_EQ(frame::numKey(settings(), "missiles"), cap);
  EXPECT_FALSE(gui::isEnabled("CMD_MISSILES"));
  std::string full = "(" + eng::formatNumber(cap) + "\\" + eng::formatNumber(cap) + ")";
  EXPECT_EQ(gui::caption("lblMissiles"), full);
}

TEST_F(ScenarioDocking, PlanetRelationshipSettlesFromTheRowOnce) {
  play();
  int id = select(ObjectKind::planet, SelectionKind::planet);
  ASSERT_GT(id, 0);
  frame::SettingsKeys k(settings());
  // A level of 3 in the settings is shown as Hostile, whatever attitude the content row gives the
  // planet.
  k.setPerObject("hostilityLevel", id, 3);
  showPlanetWindow();
  EXPECT_NE(gui::text("TXT_DESC").find("Relationship: Hostile"), std::string::npos);
  closeWindowPlanet();
  // A level of 0 counts as not settled yet: opening the window replaces it with the attitude from
  // the content row.
  k.setPerObject("hostilityLevel", id, 0);
  showPlanetWindow();
  int attitude = 0;
  for (const auto& r : gs().content->tables().sectors)
    if (r.sector == currentSector() && r.id == id) attitude = r.attitude;
  EXPECT_EQ(k.perObject("hostilityLevel", id), attitude);
}

TEST_F(ScenarioDocking, OpeningTwiceOrOnAnUnknownObjectMakesNoNewWindow) {
  play();
  gs().windows.objectSelect = {};
  showPlanetWindow();
  EXPECT_FALSE(gui::exists("WIN_PLANET"));
  // The ship counts as docked even though the empty selection gave no window.
  EXPECT_TRUE(gs().ship.docked);
  gs().windows.objectSelect = {SelectionKind::shipyard, 99999};
  showWindowShipyard();
  EXPECT_FALSE(gui::exists("WIN_SHIPYARD"));
  closeWindowFunyard();  // not open: nothing happens
  ASSERT_GT(select(ObjectKind::planet, SelectionKind::planet), 0);
  showPlanetWindow();
  // All widget names are compared, so a second window or a single stray widget from the second
  // call would show.
  auto before = gui::names();
  showPlanetWindow();
  EXPECT_EQ(gui::names(), before);
}

// The repair window opens along with the docking window only when a system is damaged, and a new
// visit starts with none.
TEST_F(ScenarioDocking, UndamagedShipDocksWithoutRepairWindow) {
  dockAt(ObjectKind::planet, SelectionKind::planet);
  EXPECT_FALSE(gui::exists("WIN_REPAIR"));
}

TEST_F(ScenarioDocking, RepairChargesTheQuoteOrRefusesAtEqualCredits) {
  play();
  gs().ship.damageArray[2] = 2;
  // Shields and hull are set low so that the refill at the end of the repair can be seen.
  gs().ship.shields = 1;
  gs().ship.shiphull = 1;
  ASSERT_GT(select(ObjectKind::planet, SelectionKind::planet), 0);
  settings()["credits"] = 100000;
  showPlanetWindow();
  ASSERT_TRUE(gui::exists("WIN_REPAIR"));
  int quote = repairQuoteTotal();
  // One system with damage 2 and a draw from 5 to 24, plus 10 for this ship, puts the quote
  // between 20 and 58.
  EXPECT_GE(quote, 2 * 5 + 10);
  EXPECT_LE(quote, 2 * 24 + 10);
  // Credits equal to the quote are refused. The repair window closes all the same, with the damage
  // and the credits unchanged.
  settings()["credits"] = quote;
  repairShip();
  EXPECT_FALSE(gui::exists("WIN_REPAIR"));
  EXPECT_EQ(gs().ship.damageArray[2], 2);
  EXPECT_EQ(credits(), quote);

  closeWindowPlanet();
  settings()["credits"] = 100000;
  showPlanetWindow();
  h->step(2);
  h->screenshot("docking_repair.png");
  // Read again, because the reopened window has a quote of its own and the drawn prices may differ
  // from the first.
  quote = repairQuoteTotal();
  repairShip();
  EXPECT_EQ(credits(), 100000 - quote);
  EXPECT_EQ(gs().ship.damageArray, (std::array<double, 10>{}));
  EXPECT_EQ(gs().ship.shields, gs().ship.maxshields);
  EXPECT_EQ(gs().ship.shiphull, gs().ship.maxhull);
}

// The repair notice shows over the docking window and is answered there; only
// its OK brings the docking window back to the front (raising it at once hid
// the notice's button under the window).
TEST_F(ScenarioDocking, TheRepairNoticeIsAnsweredBeforeTheDockingWindowReturns) {
  play();
  for (bool enough : {true, false}) {
    SCOPED_TRACE(enough);
    // Set on each pass, because the paid repair of the first pass clears it and the repair window
    // would not open again.
    gs().ship.damageArray[2] = 2;
    settings()["shieldrepairs"] = 0;
    ASSERT_GT(select(ObjectKind::shipyard, SelectionKind::shipyard), 0);
    settings()["credits"] = 100000;
    showWindowShipyard();
    ASSERT_TRUE(gui::exists("WIN_REPAIR"));
    // Exactly the quote, the highest amount that is still refused.
    if (!enough) settings()["credits"] = repairQuoteTotal();
    repairShip();
    EXPECT_EQ(gui::caption("WIN_MESSAGE"),
              enough ? "Damage repaired, your ship is good as new!" : "Not enough credits to repair damage.");
    harness::tapWidget(*h, "WIN_MESSAGE:1");
    EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
    EXPECT_FALSE(gs().windows.smessage);
    harness::tapWidget(*h, "CMD_SHIELD_REPAIR");  // the docking window is in front and takes touches
    closeWindowShipyard();
  }
}

// A freed flag of 0.5 or 2 opened the jobs board while the enemies stayed:
// a sector is freed exactly when its entry is 1.
TEST_F(ScenarioDocking, MissionsInASectorNotFreedOpenNothing) {
  // None of these is exactly 1, the only entry that frees a sector. They lie below, between and
  // above the two usual values.
  for (double entry : {0.0, 0.5, 2.0, -1.0}) {
    SCOPED_TRACE(entry);
    boot({});
    frame::SettingsKeys(settings()).setPerObject("unlockedSystems", 1, entry);
    dockAt(ObjectKind::planet, SelectionKind::planet);
    // Taken with the docking window open and before the tap, so that whatever the tap adds can be
    // told apart.
    auto before = gui::names();
    auto b = gui::bounds("CMD_MISSIONS");
    ASSERT_TRUE(b);
    h->tap(b->x + b->w / 2, b->y + b->h / 2);
    h->step(2);
    EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Destroy all enemies to unlock the Missions");
    auto after = gui::names();
    // Drops the names that begin with WIN_MESSAGE, the notice and its parts. What remains has to
    // equal the list from before the tap.
    std::erase_if(after, [](const std::string& n) { return n.rfind("WIN_MESSAGE", 0) == 0; });
    EXPECT_EQ(after, before) << "only the notice opens";
  }
}

// After a respawn the window charged "Cost to Repair $ 342" while the rows in
// view added up to $201. With every system damaged, at each shape: the total
// is the sum of the listed rows, each row can be scrolled into the list's
// view inside the window, and the repair charges that total.
TEST_F(ScenarioDocking, TheRepairTotalIsTheSumOfRowsThatCanAllBeReached) {
  for (bool respawn : {false, true})
  for (auto [w, hgt] : {std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt) + (respawn ? " after a respawn" : " docked"));
    harness::Options o;
    o.pixelWidth = w;
    o.pixelHeight = hgt;
    boot(o);
    play();
    // Gives the first eight systems damage 1, 2, 3, 1, 2, 3, 1, 2. The last two entries of the
    // array stay 0, so the list has eight rows.
    for (size_t i = 0; i < 8; ++i) gs().ship.damageArray[i] = double(i % 3 + 1);
    settings()["credits"] = 100000;
    ASSERT_GT(select(ObjectKind::shipyard, SelectionKind::shipyard), 0);
    if (respawn) {
      // The respawn brings up the shipyard and its repair window by itself within these 4.5 s, so
      // no show function is called on this path.
      theendding();
      h->advance(4500);
    } else {
      showWindowShipyard();
    }
    ASSERT_TRUE(gui::exists("WIN_SHIPYARD"));
    ASSERT_TRUE(gui::exists("WIN_REPAIR"));
    h->step(2);
    ASSERT_EQ(gui::rowCount("LST_WEAPONS"), 8);
    int sum = 0;
    for (int r = 1; r <= 8; ++r) {
      std::string cap = gui::row("LST_WEAPONS", r)->caption;
      // The price is the number after the last dollar sign, so whatever the row's name holds
      // before it does not matter.
      size_t at = cap.rfind('$');
      ASSERT_NE(at, std::string::npos) << cap;
      sum += std::stoi(cap.substr(at + 1));
    }
    // Three figures have to agree: the sum read from the rows, the total the repair will charge
    // and the caption the player sees.
    EXPECT_EQ(sum, repairQuoteTotal());
    EXPECT_EQ(gui::caption("lbCost"), "Cost to Repair $ " + std::to_string(sum));
    auto list = gui::bounds("LST_WEAPONS");
    auto win = gui::bounds("WIN_REPAIR");
    ASSERT_TRUE(list && win);
    EXPECT_LE(list->y + list->h, win->y + win->h + 0.5f) << "the list ends inside its window";
    // A damage list of every system shows whole at the opening, so the rows in
    // view are the rows charged.
    int inView = 0;
    for (int r = 1; r <= 8; ++r) {
      auto b = gui::rowBounds("LST_WEAPONS", r);
      ASSERT_TRUE(b);
      // A row counts as in view only when its top and its bottom both lie inside the list, with
      // half a unit of slack for rounding.
      if (b->y >= list->y - 0.5f && b->y + b->h <= list->y + list->h + 0.5f) {
        std::string cap = gui::row("LST_WEAPONS", r)->caption;
        inView += std::stoi(cap.substr(cap.rfind('$') + 1));
      }
    }
    EXPECT_EQ(inView, sum) << "the rows in view add up to the total";
    // Scroll to the end: the last row comes wholly into view.
    float cx = list->x + list->w / 2;
    // Drags from just above the list's lower edge to just below its upper edge, which moves the
    // rows up towards the last one.
    h->drag(cx, list->y + list->h - 10, cx, list->y + 10, 8);
    h->step(2);
    auto last = gui::rowBounds("LST_WEAPONS", 8);
    ASSERT_TRUE(last);
    EXPECT_GE(last->y, list->y - 0.5f);
    EXPECT_LE(last->y + last->h, list->y + list->h + 0.5f) << "the last row is reachable";
    h->screenshot("docking_repair_all_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
    repairShip();
    // Checked against the sum read from the captions, so the player pays exactly what the rows
    // said.
    EXPECT_EQ(credits(), 100000 - sum);
  }
}

class ScenarioDockingShots : public ScenarioDocking, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScenarioDockingShots, EveryDockingWindowAtEachShape) {
  auto [w, hgt] = GetParam();
  harness::Options o;
  o.pixelWidth = w;
  o.pixelHeight = hgt;
  // Has to come before dockAt, which starts the visit at the size of this boot.
  boot(o);
  std::string tag = std::to_string(w) + "x" + std::to_string(hgt);
  dockAt(ObjectKind::planet, SelectionKind::planet, "docking_planet_" + tag + ".png");
  closeWindowPlanet();
  ASSERT_GT(select(ObjectKind::shipyard, SelectionKind::shipyard), 0);
  showWindowShipyard();
  h->step(2);
  h->screenshot("docking_shipyard_" + tag + ".png");
  closeWindowShipyard();
  // The damage comes only after the plain shipyard picture, since with it the repair window would
  // open as well. The shipyard is closed before and opened again after, because an open one is not
  // rebuilt.
  gs().ship.damageArray[0] = 3;
  gs().ship.damageArray[4] = 1;
  showWindowShipyard();
  h->step(2);
  h->screenshot("docking_repair_" + tag + ".png");
  EXPECT_TRUE(gui::exists("WIN_REPAIR"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioDockingShots,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768}));
