// The hangar hub, its exit confirmation, the mode choice and the help
// screen, played through the headless harness from the splash on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/choose.h"
#include "frame/hub_fixture.h"
#include "frame/play_mode.h"
#include "frame/records.h"
#include "frame/shipselect.h"
#include "frame/text_keys.h"
#include "frame/translations.h"

namespace {

using frame::Table;
using hubtest::HubFixture;

// A screen still to be written: shows nothing, leaves as the real one will.
class StandIn : public eng::Scene {
public:
  explicit StandIn(std::function<void()> onCreate) : onCreate_(std::move(onCreate)) {}
  void create() override {
    // Calling an empty std::function throws, and registerStandIn passes an empty one by default.
    if (onCreate_) onCreate_();
  }

private:
  std::function<void()> onCreate_;
};

// A running play mode reduced to its pause flag, as the exit box sees one.
struct PlayStandIn {
  bool pausemap = true;
  frame::RunningPlay hook() {
    // Both lambdas hold a pointer to this object, so it must stay alive and in place for as long
    // as the hook may be called.
    return {[this] { return pausemap; }, [this](bool paused) { pausemap = paused; }};
  }
};

// The scene goes into the current runtime, so a harness must exist first: call this after boot().
// The factory keeps its own copy of onCreate and builds a new StandIn each time it is asked.
void registerStandIn(const std::string& name, std::function<void()> onCreate = {}) {
  eng::rt().scenes().registerScene(name, [onCreate] { return std::make_unique<StandIn>(onCreate); });
}

// A fleet row with the figures given by field number; the rest zero.
Table shipRow(std::map<int, double> fields) {
  // Fields are numbered from 1 but the array counts from 0, so row[2] is the third field, the
  // "yes" or "no" that marks a ship as owned. The given figures are set last and overwrite the
  // zeros.
  Table row = Table::array();
  for (int f = 1; f <= frame::ship::FIELD_COUNT; ++f) row.push_back(0);
  row[0] = "Scout";
  row[1] = "Valiant";
  row[2] = "yes";
  for (auto& [f, v] : fields) frame::setField(row, f, frame::numberValue(v));
  return row;
}

TEST(UnitFrameHub, FigureCaptionsAddBaseAndBonus) {
  harness::Harness h;
  // This test makes a harness without starting the game, so it loads the translations and sets the
  // language itself before it asks for captions.
  ASSERT_TRUE(frame::loadTranslations());
  frame::app().lang = "en";
  using namespace frame::ship;
  struct Case {
    std::map<int, double> fields;
    std::string label, caption;
  };
  // Each caption shows the base plus its bonus, 2500 + 500 = 3000 for energy. Warp is a rounding
  // case too: 0.1 + 0.2 is slightly more than 0.3 in binary and must still read "0.3". The two
  // spaces after "Max Impulse:" are part of the expected text.
  const std::vector<Case> cases = {
      {{{ENERGY, 2500}, {bonusField(1), 500}}, "lblEnergy", "Energy: 3000"},
      {{{SHIELDS, 2000}}, "lblShields", "Shields: 2000"},
      {{{RATE_OF_FIRE, 1.2}, {bonusField(6), 0.3}}, "lblRate", "Rate of Fire: 1.5"},
      {{{WARP, 0.1}, {bonusField(3), 0.2}}, "lblWarp", "Max Warp: 0.3"},
      {{{IMPULSE, 1}}, "lblImpulse", "Max Impulse:  1"},
      {{{IMPULSE, 1}, {bonusField(8), 0.25}}, "lblImpulse", "Max Impulse:  1.25"},
      {{{CARGO, 2}, {bonusField(10), 3}}, "lblCargo", "Cargo Space: 5"},
      {{{LASER, 120}}, "lblLances", "Laser Level: 120"},
      {{{BATTLE_COMPUTER, 1}}, "lblBattleComp", "Battle Computer: 1"},
  };
  for (auto& c : cases) {
    auto captions = frame::figureCaptions(shipRow(c.fields));
    ASSERT_EQ(captions.size(), 10u);
    bool found = false;
    // Captions are looked up by label, so their order is free here, except that the empty row
    // below expects energy to come first.
    for (auto& [label, caption] : captions)
      if (label == c.label) {
        EXPECT_EQ(caption, c.caption);
        found = true;
      }
    EXPECT_TRUE(found) << c.label;
  }
  // A short or damaged row reads as zeros rather than failing.
  EXPECT_EQ(frame::figureCaptions(Table::array())[0].second, "Energy: 0");
}

// The owned numbers are rows counted from 1, and a number above the row count marks nothing.
Table fleetOwning(std::vector<int> owned, int rows = 20) {
  Table ships = Table::array();
  for (int i = 1; i <= rows; ++i) {
    Table r = shipRow({});
    r[2] = std::find(owned.begin(), owned.end(), i) != owned.end() ? "yes" : "no";
    ships.push_back(r);
  }
  return ships;
}

TEST(UnitFrameHub, StepOwnedShipWrapsAndSkipsUnowned) {
  struct Case {
    std::vector<int> owned;
    int from, dir, expected;
  };
  // From row 5 of {1, 3, 5} a step forward wraps to 1. A single owned row steps to itself, and a
  // fleet with none owned gives the start back. The start need not be owned or even exist: 25 in a
  // fleet of 20 goes on to 1, and 3 stepping back wraps round to 7.
  const std::vector<Case> cases = {
      {{1}, 1, +1, 1},        {{1}, 1, -1, 1},       {{1, 3, 5}, 1, +1, 3},  {{1, 3, 5}, 5, +1, 1},
      {{1, 3, 5}, 1, -1, 5},  {{1, 3, 5}, 3, -1, 1}, {{2, 20}, 20, +1, 2},   {{2, 20}, 2, -1, 20},
      {{}, 4, +1, 4},         {{}, 4, -1, 4},        {{1, 2}, 25, +1, 1},    {{7}, 3, -1, 7},
  };
  for (auto& c : cases)
    EXPECT_EQ(frame::stepOwnedShip(fleetOwning(c.owned), c.from, c.dir), c.expected)
        << "from " << c.from << " dir " << c.dir;
}

TEST(UnitFrameHub, StoredCurrentShipOutsideTheFleetReadsAsOne) {
  Table ships = fleetOwning({1});
  // 21 and 29 lie past the twenty rows, 0 and -2 before the first, and 2.5 is no whole row, so all
  // of them read as 1. Ownership plays no part: just row 1 is owned here, yet 3 and 20 are kept.
  for (auto [stored, expected] : std::vector<std::pair<double, int>>{{3, 3}, {20, 20}, {21, 1}, {29, 1}, {0, 1}, {-2, 1}, {2.5, 1}})
    EXPECT_EQ(frame::sectorShipIndex(stored, ships), expected) << stored;
  EXPECT_EQ(frame::sectorShipIndex(12, fleetOwning({1}, 10)), 1) << "past the rows there are";
}

class ScenarioFrameHub : public HubFixture {
protected:
  Table settings() { return stored("st2.json"); }
  // Reads the stored settings, changes them and writes them back, so keys the callback doesn't
  // touch keep their values. For the hub to load the change, call it between boot() and toHub().
  void saveSettings(const std::function<void(Table&)>& change) {
    Table s = settings();
    change(s);
    frame::saveTable2(s, "st2.json");
  }
  // Rewrites the ownership mark of every stored row and leaves the other fields alone. A hub
  // already on screen is not told; the arrows notice because they read the file again at each
  // press.
  void ownOnly(std::vector<int> rows) {
    Table ships = stored("sh.json");
    for (size_t i = 0; i < ships.size(); ++i)
      ships[i][2] = std::find(rows.begin(), rows.end(), int(i + 1)) != rows.end() ? "yes" : "no";
    frame::saveTable2(ships, "sh.json");
  }
  std::string nameCaption(int row) {
    Table ships = stored("sh.json");
    const Table& r = frame::rowAt(ships, row);
    return "Ship: " + frame::shipName(r) + " / " + frame::shipClass(r) + " Class";
  }
  // Returns 0 when the ship isn't a sprite, which can't be mistaken for a ship, as the frames of
  // row 1 start at 1.
  int shownFrame() {
    auto s = std::dynamic_pointer_cast<eng::Sprite>(h->find("ship2"));
    return s ? s->sheetFrame() : 0;
  }
  float stationRotation() { return h->find("base")->rotation; }
  // The count goes up by one when the hub runs its load step and stays put when a kept hub is
  // merely shown, so tests compare it before and after to tell the two apart.
  int timesrun() { return int(frame::numKey(settings(), "timesrun")); }
};

TEST_F(ScenarioFrameHub, SplashTapShowsTheSavedCurrentShip) {
  // The row shown is the stored one when the sector fleet owns it; past the
  // fleet reads as row 1, and a row owned only in the galactic fleet (one
  // index serves both) shows the first owned sector row without the record
  // changing, so no ship is flown for free.
  struct Case {
    int storedShip;
    std::vector<int> owned;
    // The row is what the screen shows and the choice is what app().shipselect holds. They part
    // when the stored ship isn't owned: stored 4 with rows 2 and 6 owned shows row 2, the first
    // owned one rather than the next, while the choice stays 4.
    int row, choice;
  };
  for (const Case& c : std::vector<Case>{
           {3, {1, 3}, 3, 3}, {1, {1}, 1, 1}, {25, {1}, 1, 1}, {3, {1}, 1, 3}, {4, {2, 6}, 2, 4}}) {
    SCOPED_TRACE(c.storedShip);
    // The order matters: boot() stops at the splash, the records are written there, and toHub()
    // then makes the hub load them.
    boot();
    Table s = frame::freshSettings();
    s["currentship"] = c.storedShip;
    frame::saveTable2(s, "st2.json");
    Table fleet = Table::array();
    for (int k = 1; k <= frame::FLEET_FIRST_WRITTEN; ++k) {
      Table r = frame::defaultFleetRow(k);
      frame::setField(r, frame::ship::OWNED, std::count(c.owned.begin(), c.owned.end(), k) ? "yes" : "no");
      fleet.push_back(r);
    }
    frame::saveTable2(fleet, "sh.json");
    toHub();
    EXPECT_EQ(frame::app().shipselect, c.choice);
    EXPECT_EQ(gui::caption("lblName"), nameCaption(c.row));
    h->step();
    // Each ship has eight frames on the sheet, so row 1 starts at frame 1, row 2 at 9 and row 3 at
    // 17.
    EXPECT_EQ(shownFrame(), 8 * c.row - 7) << "the ship's own frames";
    EXPECT_TRUE(h->soundPlayed("sounds/warpstop.mp3"));
    // The stored 25 is the exception to the rule in the message: it lies past the fleet and reads
    // 1 afterwards. An existing but unowned row, such as 3, stays stored.
    EXPECT_EQ(frame::numKey(settings(), "currentship"), c.storedShip == 25 ? 1 : c.storedShip)
        << "reading the hub leaves the choice stored";
    // boot() builds the new harness before its assignment drops the old one, so without this reset
    // two runtimes would be alive at once during the next case.
    h.reset();
  }
}

TEST_F(ScenarioFrameHub, GarbageInTheRecordsShowsTheDefaultsNotBlanks) {
  boot();
  Table ships = stored("sh.json");
  // The first row is cut to three numbers, with no names and no figures, and the hub must still
  // show the default first ship.
  ships[0] = Table::array({1, 2, 3});
  frame::saveTable2(ships, "sh.json");
  saveSettings([](Table& s) {
    s["currentship"] = 1;
    s["crystals"] = 42;
    // Text where a number belongs brings back the default of 7000, while the valid crystals beside
    // it keep their 42. One bad value doesn't reset the whole record.
    s["credits"] = "x";
  });
  toHub();
  EXPECT_EQ(gui::caption("lblName"), "Ship: Valiant / Scout Class");
  EXPECT_EQ(gui::caption("lblCredits"), "7000");
  EXPECT_EQ(gui::caption("lblCrystals"), "42");
}

// Credits of 1e300 showed "1e+300", a rank of INT_MAX lost its badge, and a
// fleet or ship name of megabytes went whole to the font library. Each
// shows within its range: credits 0 to 1e12 (else 0), the rank within the
// rank table, the fleet the value selects, a ship name cut to the longest a
// name can be.
TEST_F(ScenarioFrameHub, FiguresAndTextsOfTheRecordsShowWithinTheirRange) {
  const std::string big(100000, 'x');
  struct Case {
    const char* what;
    std::function<void(Table&)> settings;
    std::function<void(Table&)> ships;
    std::string credits;
    // The expected icons fit 240 plus the rank: rank 4 shows 244 in the badge test, a rank below 1
    // shows 241 here, and INT_MAX stops at 253.
    int badge;
    std::string fleet, name;
  };
  auto none = [](Table&) {};
  // Credits that are a number out of range show 0, unlike credits that aren't a number, which show
  // the default 7000. The value 2^63 is one more than a signed 64-bit integer can hold, so
  // converting it before the range check would overflow.
  const Case cases[] = {
      {"credits of 1e300", [](Table& s) { s["credits"] = 1e300; }, none, "0", 241, "Fleet: Auroran",
       "Ship: Valiant / Scout Class"},
      {"credits of 2^63", [](Table& s) { s["credits"] = 9223372036854775808.0; }, none, "0", 241, "Fleet: Auroran",
       "Ship: Valiant / Scout Class"},
      {"credits below 0", [](Table& s) { s["credits"] = -5; }, none, "0", 241, "Fleet: Auroran",
       "Ship: Valiant / Scout Class"},
      {"a rank of INT_MAX", [](Table& s) { s["rank"] = 2147483647; }, none, "7000", 253, "Fleet: Auroran",
       "Ship: Valiant / Scout Class"},
      {"a rank below 1", [](Table& s) { s["rank"] = -3; }, none, "7000", 241, "Fleet: Auroran",
       "Ship: Valiant / Scout Class"},
      {"a fleet of 100,000 characters", [&](Table& s) { s["fleet"] = big; }, none, "7000", 241, "Fleet: Auroran",
       "Ship: Valiant / Scout Class"},
      {"a ship name of 100,000 characters", none, [&](Table& f) { f[0][1] = big; }, "7000", 241, "Fleet: Auroran",
       "Ship: " + std::string(20, 'x') + " / Scout Class"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    // Each case starts from fresh settings and a default fleet and changes one value, so the other
    // captions must come out at their defaults.
    Table st = frame::freshSettings();
    c.settings(st);
    frame::saveTable2(st, "st2.json");
    Table ships = Table::array();
    for (int k = 1; k <= frame::FLEET_FIRST_WRITTEN; ++k) ships.push_back(frame::defaultFleetRow(k));
    c.ships(ships);
    frame::saveTable2(ships, "sh.json");
    toHub();
    EXPECT_EQ(gui::caption("lblCredits"), c.credits);
    EXPECT_EQ(gui::icon("lblPrestige"), c.badge);
    EXPECT_EQ(gui::caption("cmdFleet"), c.fleet);
    EXPECT_EQ(gui::caption("lblName"), c.name);
    h.reset();
  }
}

TEST_F(ScenarioFrameHub, HubShowsRankBadgeCurrenciesAndFlyIn) {
  boot();
  saveSettings([](Table& s) {
    s["rank"] = 4;
    s["credits"] = 12345;
    s["crystals"] = 42;
    s["prestige"] = 800;
  });
  toHub();
  EXPECT_EQ(gui::icon("lblPrestige"), 244);
  EXPECT_EQ(gui::caption("lblFleet"), "Rank: " + frame::rankTitle(4));
  EXPECT_EQ(gui::caption("lblCredits"), "12345");
  EXPECT_EQ(gui::caption("lblCrystals"), "42");
  EXPECT_EQ(gui::caption("lblPrestige"), "800");
  EXPECT_EQ(gui::caption("cmdFleet"), "Fleet: Auroran");
  EXPECT_EQ(gui::cellCount("BAR1"), 7);
  // Marker 0 means that no cell is marked; a held cell shows its own number, as the test of the
  // BACK button checks.
  EXPECT_EQ(gui::marker("BAR1"), 0);
  // The ship glides in from below the left edge and comes to rest in 2 s.
  auto ship = h->find("ship2");
  float W = float(h->rt().content().width), H = float(h->rt().content().height);
  // Checked right after the hub settles, while the glide is still running. The ship comes to rest
  // at W / 1.8, which is about 533 for a width of 960.
  EXPECT_LT(ship->x, W / 1.8f);
  h->advance(2100);
  EXPECT_NEAR(ship->x, W / 1.8f, 0.5f);
  EXPECT_NEAR(ship->y, H / 2.25f, 0.5f);
  EXPECT_FLOAT_EQ(ship->rotation, -50);
  // The bridge hum loops on channel 12.
  int hum = 0;
  for (auto& p : h->sounds())
    if (p.path == "sounds/command2.mp3") {
      ++hum;
      EXPECT_EQ(p.channel, 12);
      EXPECT_EQ(p.loops, -1);
    }
  EXPECT_EQ(hum, 1);
}

TEST_F(ScenarioFrameHub, ArrowsWrapOverOwnedRowsOnly) {
  struct Case {
    std::vector<int> owned;
    const char* arrow;
    std::vector<int> rows;  // shown after each press
  };
  const std::vector<Case> cases = {
      {{1}, "btnRight", {1, 1}},
      {{1}, "btnLeft", {1, 1}},
      {{1, 4, 9}, "btnRight", {4, 9, 1, 4}},
      {{1, 4, 9}, "btnLeft", {9, 4, 1, 9}},
      {{1, 20}, "btnLeft", {20, 1}},
  };
  for (auto& c : cases) {
      start();
    ownOnly(c.owned);  // the arrows read the fleet file afresh
    for (int want : c.rows) {
      // The counts are taken afresh before each press, so the checks below measure what this one
      // press played.
      int warps = plays("sounds/warpstop.mp3"), clicks = plays("sounds/button.mp3");
      tapWidget(c.arrow);
      EXPECT_EQ(frame::app().shipselect, want) << c.arrow;
      EXPECT_EQ(gui::caption("lblName"), nameCaption(want));
      EXPECT_EQ(plays("sounds/warpstop.mp3"), warps + 1) << "the ship is shown again";
      EXPECT_EQ(plays("sounds/button.mp3"), clicks + 1) << "the arrow's click";
      // A y beyond the content height puts the ship below the screen, where its glide starts.
      EXPECT_GT(h->find("ship2")->y, h->rt().content().height) << "and glides in again";
    }
    EXPECT_EQ(frame::numKey(settings(), "currentship"), 1) << "browsing saves nothing";
    h.reset();
  }
}

TEST_F(ScenarioFrameHub, FleetSwitchNeedsAShipPack) {
  start();
  tapWidget("cmdFleet");
  ASSERT_TRUE(gui::exists("WIN_MESSAGE"));
  // Without the download setting the press opens the notice, and the caption, the stored fleet and
  // the sheet all stay with Auroran.
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Download a ship pack to select a different fleet");
  EXPECT_EQ(gui::caption("cmdFleet"), "Fleet: Auroran");
  EXPECT_EQ(frame::textKey(settings(), "fleet"), "Auroran");
  tapWidget("WIN_MESSAGE:1");
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
  EXPECT_EQ(frame::fleetSheet()->path, "sprites/ships2.png");
}

TEST_F(ScenarioFrameHub, FleetSwitchWithAShipPackAlternatesAndSaves) {
  boot();
  saveSettings([](Table& s) { s["download"] = 1; });
  toHub();
  // The game starts with Auroran, so the first press must give Terran and the next ones alternate.
  for (const char* fleet : {"Terran", "Auroran", "Terran"}) {
    int warps = plays("sounds/warpstop.mp3");
    tapWidget("cmdFleet");
    EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
    EXPECT_EQ(gui::caption("cmdFleet"), std::string("Fleet: ") + fleet);
    EXPECT_EQ(frame::textKey(settings(), "fleet"), fleet);
    EXPECT_EQ(frame::fleetSheet()->path, std::string(fleet) == "Terran" ? "sprites/ships1.png" : "sprites/ships2.png");
    // This compares the sheet objects, not their paths: the sprite on screen must already use the
    // sheet that fleetSheet() now returns.
    EXPECT_EQ(std::dynamic_pointer_cast<eng::Sprite>(h->find("ship2"))->sheet, frame::fleetSheet()) << "re-skinned";
    EXPECT_EQ(plays("sounds/warpstop.mp3"), warps + 1);
  }
}

TEST_F(ScenarioFrameHub, BattleSavesTheShipFliesOutAndKeepsTheHub) {
  start();
  ownOnly({1, 3});
  tapWidget("btnRight");
  ASSERT_EQ(frame::app().shipselect, 3);
  int runs = timesrun();
  tapCell("BAR1", 7);
  // The ship is stored at the press itself. The hub is still current 900 ms later, and the choice
  // must follow within another 1000 ms.
  EXPECT_EQ(frame::numKey(settings(), "currentship"), 3) << "saved before the fly-out";
  EXPECT_EQ(h->currentScene(), "shipselect") << "the fly-out first";
  EXPECT_TRUE(h->soundPlayed("sounds/warpstop.mp3"));
  h->advance(900);
  EXPECT_EQ(h->currentScene(), "shipselect");
  settle("choose", 1000);
  EXPECT_TRUE(h->rt().scenes().isLoaded("shipselect")) << "BATTLE keeps the hub";
  EXPECT_TRUE(gui::exists("BAR1"));
  // The kept hub's bar still exists and is enabled while the choice is the current scene, so BACK
  // needs no rebuilding of it.
  EXPECT_TRUE(gui::isEnabled("BAR1"));

  // BACK shows the kept hub: no load step, the same ship glides in again.
  tapCell("MBAR1", 1);
  settle("shipselect");
  EXPECT_FALSE(h->rt().scenes().isLoaded("choose"));
  EXPECT_EQ(timesrun(), runs) << "shown only, not loaded";
  EXPECT_EQ(frame::app().shipselect, 3);
  EXPECT_GT(h->find("ship2")->y, h->rt().content().height * 1.5f) << "back at the start of its glide";
}

TEST_F(ScenarioFrameHub, MenuEntriesRemoveTheHubSoItLoadsAgain) {
  struct Entry {
    int cell;
    const char* scene;
  };
  for (Entry e : {Entry{1, "upgrade"}, Entry{2, "shipyard"}, Entry{3, "rank"}, Entry{4, "settings"}, Entry{5, "buy"},
                  Entry{6, "help"}}) {
      boot();
    std::string name = e.scene;
    if (name != "help") registerStandIn(name);
    toHub();
    ownOnly({1, 2});
    // With rows 1 and 2 owned this browses to 2 without saving it. The next screen therefore sees
    // 2, while the reloaded hub goes back to the stored 1.
    tapWidget("btnRight");  // the browsed ship goes to the next screen
    int runs = timesrun(), hums = plays("sounds/command2.mp3");
    tapCell("BAR1", e.cell);
    settle(name);
    EXPECT_FALSE(h->rt().scenes().isLoaded("shipselect")) << name;
    EXPECT_FALSE(gui::exists("BAR1"));
    EXPECT_EQ(frame::app().shipselect, 2) << name;
    EXPECT_FALSE(h->rt().audio().isChannelActive(12)) << "the hum stops with every entry";
    if (name == "help")
      harness::tapCell(*h, "HBAR1", 1);
    else
      frame::leaveSceneFor(name, "shipselect");
    settle("shipselect");
    EXPECT_EQ(timesrun(), runs + 1) << name << ": the load step ran again";
    EXPECT_EQ(frame::app().shipselect, 1) << "the saved current ship, not the browsed one";
    EXPECT_EQ(plays("sounds/command2.mp3"), hums + 1);
    h.reset();
  }
}

TEST_F(ScenarioFrameHub, StoreButtonAndReturnLeaveOneAnimation) {
  boot();
  registerStandIn("buy");
  toHub();
  int clicks = plays("sounds/button.mp3");
  tapWidget("btnGetCrystals");
  settle("buy");
  EXPECT_FALSE(h->rt().scenes().isLoaded("shipselect"));
  // The store button leads to the same scene as cell 5 of the bar but differs from it on the way:
  // no click is played and the hum on channel 12 goes on.
  EXPECT_EQ(plays("sounds/button.mp3"), clicks) << "no menu sound";
  EXPECT_TRUE(h->rt().audio().isChannelActive(12)) << "the hum plays on";
  frame::leaveSceneFor("buy", "shipselect");
  settle("shipselect");
  // And through the kept hub once more.
  tapCell("BAR1", 7);
  settle("choose", 2000);
  tapCell("MBAR1", 1);
  settle("shipselect");
  float r0 = stationRotation();
  h->step(30);
  // 30 steps of 0.05 degrees make 1.5. By now the hub has been loaded twice and shown once more
  // from memory; if one of those had left a second animation running, the station would turn by 3
  // degrees.
  EXPECT_NEAR(stationRotation() - r0, 1.5f, 1e-3f) << "0.05 degree a frame, not faster";
  auto sprite = std::dynamic_pointer_cast<eng::Sprite>(h->find("base"));
  EXPECT_GE(sprite->sheetFrame(), 1);
  EXPECT_LE(sprite->sheetFrame(), 4);
  EXPECT_EQ(sprite->sheet->path, "sprites/base.png");
}

TEST_F(ScenarioFrameHub, CargoShipCrossesEveryHundredDegrees) {
  start();
  auto cargo = h->find("cargoship");
  float W = float(h->rt().content().width);
  // At 0.05 degrees a frame, 1900 steps turn the station by about 95 degrees, so the cargo ship
  // still waits. The next 200 bring it to about 105, past the mark of 100.
  h->step(1900);
  EXPECT_GE(cargo->x, 2 * W - 0.5f) << "waiting off screen";
  h->step(200);
  EXPECT_LT(cargo->x, 2 * W) << "crossing once the station passed 100 degrees";
  // The rest of the crossing takes it off the left side, to x -640 for a content width of 960.
  h->advance(19500);
  EXPECT_NEAR(cargo->x, -W / 1.5f, 0.5f);
  EXPECT_NEAR(cargo->y, 50, 0.5f);
}

TEST_F(ScenarioFrameHub, OnePressStartsOneSceneChange) {
  start();
  // Row 2 is owned so that the arrow press during the fly-out would have somewhere to go; the
  // check that shipselect is still 1 would prove nothing with a single ship.
  ownOnly({1, 2});
  tapCell("BAR1", 7);
  // Presses during the fly-out are ignored.
  tapWidget("btnRight");
  tapWidget("cmdFleet");
  tapCell("BAR1", 6);
  tapCell("BAR1", 7);
  EXPECT_EQ(frame::app().shipselect, 1);
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
  settle("choose", 2000);
  // Extra time in which a change started by one of the ignored presses would still come through
  // and replace the choice.
  h->advance(1500);
  EXPECT_EQ(h->currentScene(), "choose");
  EXPECT_FALSE(h->rt().scenes().isLoaded("help"));
  EXPECT_EQ(plays("sounds/warpstop.mp3"), 2) << "the ship shown once, one fly-out";
}

TEST_F(ScenarioFrameHub, FlyOutOfARemovedHubChangesNothing) {
  start();
  tapCell("BAR1", 7);
  // The fly-out lasts more than 900 ms, so at 300 ms the change to the choice is still pending
  // when the hub goes. It must then lapse instead of acting for a scene that is no longer there.
  h->advance(300);
  eng::removeScene("shipselect");
  h->advance(1500);
  EXPECT_NE(h->currentScene(), "choose");
  EXPECT_FALSE(h->rt().scenes().isLoaded("choose"));
}

TEST_F(ScenarioFrameHub, BackKeyOpensOneExitBoxInAnyScene) {
  start();
  PlayStandIn state;
  frame::setRunningPlay(state.hook());  // as a play scene registers it
  // Play is set running so that the box itself does the pausing; otherwise there would be no pause
  // for No to lift.
  state.pausemap = false;
  EXPECT_TRUE(h->key("back"));
  ASSERT_TRUE(gui::exists("WIN_EXIT"));
  EXPECT_TRUE(h->key("back")) << "a second press answers No";
  EXPECT_FALSE(gui::exists("WIN_EXIT"));
  EXPECT_FALSE(state.pausemap);
  EXPECT_FALSE(h->rt().quitRequested());
  EXPECT_TRUE(h->key("back"));
  ASSERT_TRUE(gui::exists("WIN_EXIT"));
  EXPECT_EQ(gui::caption("WIN_EXIT"), "Exit Quorvane");
  EXPECT_TRUE(state.pausemap);
  int boxes = 0;
  // Counting windows by kind also finds a second box opened under another name, which looking for
  // WIN_EXIT alone would miss.
  for (auto& n : gui::names()) boxes += gui::kind(n) == "confirm";
  EXPECT_EQ(boxes, 1);
  h->advance(600);  // faded in
  tapWidget("WIN_EXIT:2");
  EXPECT_FALSE(gui::exists("WIN_EXIT"));
  EXPECT_FALSE(state.pausemap);
  EXPECT_FALSE(h->rt().quitRequested());

  // In another scene, after the hub was re-created, with the "b" key.
  tapCell("BAR1", 6);
  // Opening help removes the hub and BACK loads it again, so the key is tried once more after the
  // hub has been built a second time.
  settle("help");
  harness::tapCell(*h, "HBAR1", 1);
  settle("shipselect");
  tapCell("BAR1", 6);
  settle("help");
  EXPECT_TRUE(h->key("b"));
  ASSERT_TRUE(gui::exists("WIN_EXIT"));
  h->advance(600);
  // Button 1 confirms and asks the runtime to quit, while button 2 above answered No and left
  // quitRequested() false.
  tapWidget("WIN_EXIT:1");
  EXPECT_TRUE(h->rt().quitRequested());
  EXPECT_FALSE(h->key("x")) << "other keys are left to the system";
}

TEST_F(ScenarioFrameHub, NoOnTheExitBoxLiftsOnlyItsOwnPause) {
  struct Case {
    bool pausedAtOpen;
    std::optional<bool> meanwhile;  // set by another window while the box is open
    bool afterNo;
  };
  // The box has to remember whether it set the pause itself, and No may clear the flag but not set
  // it. In the last case another window sets true while the box's own pause already stands; one
  // flag can't tell the two apart, so No lifts it.
  const std::vector<Case> cases = {
      {false, {}, false},    // the box's own pause is lifted
      {true, {}, true},      // play another window paused stays paused
      {true, false, false},  // play resumed meanwhile is not paused again
      {false, true, false},
  };
  start();
  PlayStandIn state;
  frame::setRunningPlay(state.hook());
  for (auto& c : cases)
    for (bool byKey : {false, true}) {
      // All eight runs share one game, so the flag is set anew each time, and each run must end
      // with its box closed or the next back key would answer instead of open.
      state.pausemap = c.pausedAtOpen;
      h->key("back");
      if (c.meanwhile) state.pausemap = *c.meanwhile;
      h->advance(600);
      if (byKey) h->key("back");  // the back key answers No
      else tapWidget("WIN_EXIT:2");
      EXPECT_FALSE(gui::exists("WIN_EXIT"));
      EXPECT_EQ(state.pausemap, c.afterNo) << c.pausedAtOpen << " by key " << byKey;
    }
  EXPECT_FALSE(h->rt().quitRequested());
}

TEST_F(ScenarioFrameHub, TitleMusicStartsAgainWhileItsChannelIsClear) {
  start();
  int songs = plays("sounds/splash.mp3");
  tapCell("BAR1", 7);
  settle("choose", 2000);
  // A channel of 0 stands for no title music. The kept hub checks this each time it is shown: the
  // first return starts the song and stores a channel, and the second finds it set and starts
  // nothing.
  frame::app().backgroundMusicChannel = 0;  // as play scenes leave it
  tapCell("MBAR1", 1);
  settle("shipselect");
  EXPECT_EQ(plays("sounds/splash.mp3"), songs + 1);
  EXPECT_NE(frame::app().backgroundMusicChannel, 0);
  tapCell("BAR1", 7);
  settle("choose", 2000);
  tapCell("MBAR1", 1);
  settle("shipselect");
  EXPECT_EQ(plays("sounds/splash.mp3"), songs + 1) << "not while it is set";
}

class ScenarioFrameChoose : public HubFixture {
protected:
  void toChoice() {
    start();
    tapCell("BAR1", 7);
    settle("choose", 2000);
  }
  // The bounds are used unchecked, so the widget must exist when this is called.
  eng::Vec2 centre(const std::string& n) {
    auto b = gui::bounds(n);
    return {b->x + b->w / 2, b->y + b->h / 2};
  }
};

TEST_F(ScenarioFrameChoose, PicturePressShrinksAndReleaseHandsOver) {
  struct Case {
    const char* picture;
    const char* scene;
    bool notice;
  };
  // The two pictures differ in the notice: the galactic one puts up a window and plays a sound,
  // the sector one changes the scene without either.
  for (Case c : {Case{"IMG_SECTOR", "battle", false}, Case{"IMG_GALACTIC", "gstartup", true}}) {
      boot();
    registerStandIn("battle");
    registerStandIn("gstartup");
    toHub();
    tapCell("BAR1", 7);
    settle("choose", 2000);
    // The centre is taken before the press, since the bounds change while the picture is held.
    auto at = centre(c.picture);
    h->touch(at.x, at.y, eng::TouchPhase::Began);
    h->step();
    auto held = gui::bounds(c.picture);
    // A held picture loses 10 of its 500 units each way, 5 on every side, so its centre stays
    // where it was.
    EXPECT_FLOAT_EQ(held->w, 490);
    EXPECT_FLOAT_EQ(held->h, 490);
    EXPECT_FLOAT_EQ(centre(c.picture).x, at.x) << "shrinks about its centre";
    h->touch(at.x, at.y, eng::TouchPhase::Ended);
    h->step();
    EXPECT_FLOAT_EQ(gui::bounds(c.picture)->w, 500);
    EXPECT_EQ(h->currentScene(), "choose") << "50 ms later";
    // A second release in those 50 ms starts nothing more.
    const char* other = std::string(c.picture) == "IMG_SECTOR" ? "IMG_GALACTIC" : "IMG_SECTOR";
    // The other picture is chosen because it leads to a different scene, and a second change would
    // then show up as the wrong scene or the wrong notice.
    tapWidget(other);
    settle(c.scene, 500);
    EXPECT_FALSE(h->rt().scenes().isLoaded("choose"));
    EXPECT_EQ(gui::exists("WIN_MESSAGE"), c.notice);
    if (c.notice) {
      EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Loading Simulation");
      EXPECT_TRUE(h->soundPlayed("sounds/buy.mp3"));
    }
    // Waits on in case the second release was merely delayed; the first scene must still be the
    // current one.
    h->advance(1000);
    EXPECT_EQ(h->currentScene(), c.scene);
    EXPECT_TRUE(h->rt().scenes().isLoaded("shipselect")) << "the hub was kept";
    h.reset();
  }
}

TEST_F(ScenarioFrameChoose, GalacticNoticeIsClosedByTheNextScene) {
  boot();
  toHub();
  tapCell("BAR1", 7);
  settle("choose", 2000);
  tapWidget("IMG_GALACTIC");
  settle("gstartup", 500);
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
}

TEST_F(ScenarioFrameChoose, BackMarksWhileHeldAndRestartsTheHum) {
  toChoice();
  // BATTLE stopped the hum when it left the hub, so finding channel 12 active at the end shows
  // that the return started it again.
  EXPECT_FALSE(h->rt().audio().isChannelActive(12));
  auto b = gui::cellBounds("MBAR1", 1);
  h->touch(b->x + b->w / 2, b->y + b->h / 2, eng::TouchPhase::Began);
  h->step();
  EXPECT_EQ(gui::marker("MBAR1"), 1);
  h->touch(b->x + b->w / 2, b->y + b->h / 2, eng::TouchPhase::Ended);
  h->step();
  settle("shipselect");
  EXPECT_TRUE(h->rt().audio().isChannelActive(12));
}

TEST_F(ScenarioFrameChoose, HelpShowsTenTextsAndBackReloadsTheHub) {
  boot();
  // The language is set after boot() and before the hub and the help screen are built, so both
  // make their captions in Korean.
  frame::app().lang = "ko";
  toHub();
  int runs = int(frame::numKey(stored("st2.json"), "timesrun"));
  tapCell("BAR1", 6);
  settle("help");
  // The drawn texts of the screen, in order, each once (labels draw a shadow copy).
  std::vector<std::string> texts;
  // The lambda calls itself for each child, which it can do through the std::function it captures
  // by reference. A text equal to the one before it is skipped, so a label and its shadow count
  // once.
  std::function<void(const eng::DisplayObject&)> collect = [&](const eng::DisplayObject& o) {
    if (auto* t = dynamic_cast<const eng::Text*>(&o))
      if (texts.empty() || texts.back() != t->text) texts.push_back(t->text);
    if (o.isGroup())
      for (auto& c : static_cast<const eng::Group&>(o).children()) collect(*c);
  };
  collect(h->rt().scenes().find("help")->view());
  std::erase(texts, frame::tr("BACK"));  // the bar's caption
  ASSERT_EQ(texts.size(), frame::HELP_KEYS.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i], frame::tr(frame::HELP_KEYS[i]));
    // If tr() handed the key back for want of a translation, the comparison above would still
    // pass; this one would not.
    EXPECT_NE(texts[i], frame::HELP_KEYS[i]) << "in Korean";
  }
  EXPECT_EQ(gui::cell("HBAR1", 1)->caption, frame::tr("BACK"));
  EXPECT_EQ(gui::cell("HBAR1", 1)->icon, 62);
  int clicks = plays("sounds/button.mp3");
  harness::tapCell(*h, "HBAR1", 1);
  EXPECT_EQ(plays("sounds/button.mp3"), clicks + 1);
  settle("shipselect");
  EXPECT_FALSE(h->rt().scenes().isLoaded("help"));
  // Help removed the hub when it opened, so BACK has to run the load step again and the count goes
  // up by one.
  EXPECT_EQ(int(frame::numKey(stored("st2.json"), "timesrun")), runs + 1);
}

}  // namespace
