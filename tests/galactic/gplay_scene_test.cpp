// Galactic play as a player meets it: the scene opens with its start values,
// console and controls, and leaving returns to the kept hub with nothing
// left behind, so the next entry starts fresh.
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/storage.h"
#include "engine/tilemap/tilemap.h"
#include "frame/records.h"
#include "galactic/world/lifecycle.h"
#include "gplay_fixture.h"
#include "harness/widget_harness.h"

using gplaytest::GplayFixture;

namespace {

// Counts the object itself and everything below it, so an empty group left on the stage also
// raises the total.
size_t countObjects(const eng::DisplayObject& o) {
  size_t n = 1;
  if (o.isGroup())
    for (auto& c : static_cast<const eng::Group&>(o).children()) n += countObjects(*c);
  return n;
}

// A tally of what is alive in the runtime. Two tallies taken in the same scene must match exactly,
// so a lost object fails a comparison just as a leaked one does.
struct Census {
  size_t objects = 0, timers = 0, widgets = 0, sounds = 0;
  bool operator==(const Census&) const = default;
};

// Lets a failed comparison print the four figures, which shows at once which sort of thing was
// left over.
std::ostream& operator<<(std::ostream& os, const Census& c) {
  return os << "{objects " << c.objects << ", timers " << c.timers << ", widgets " << c.widgets << ", sounds "
            << c.sounds << "}";
}

// Channels count from 1. The two named tracks are left out, so whether one of them happens to be
// playing cannot make two tallies differ.
Census census(eng::Runtime& rt) {
  Census c;
  c.objects = countObjects(rt.stage());
  c.timers = rt.timers().size();
  c.widgets = gui::names().size();
  for (int ch = 1; ch <= eng::AUDIO_CHANNELS; ++ch)
    if (auto s = rt.audio().soundOn(ch))
      if (s->path != "sounds/command2.mp3" && s->path != "sounds/splash.mp3") ++c.sounds;
  return c;
}

// The comparisons are strict, so parts that merely touch do not overlap: with one box ending at x
// 10 and the next starting there, 10 < 10 is false.
bool overlaps(const eng::RectF& a, const eng::RectF& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

class ScenarioGalacticScene : public GplayFixture {};

// Uses enter and not play, so the values are read two steps after the scene change, before the
// wait for the listeners. The repair counts are set ahead of entering because the console captions
// checked further down show them.
TEST_F(ScenarioGalacticScene, StartValues) {
  settings()["shieldrepairs"] = 2;
  settings()["hullrepairs"] = 1;
  enter();
  auto& s = gs();
  // Every getter returns a double, so flags, counts, times and enabled states fit one table, with
  // true as 1 and false as 0. Some rows add up several fields that should all be zero; a failure
  // there names the row and not the single field.
  struct Value {
    const char* name;
    std::function<double()> got;
    double want;
  };
  const Value values[] = {
      {"weapons", [&] { return s.ship.weapons; }, 2},
      {"shieldStatus", [&] { return s.ship.shieldStatus; }, 2},
      {"showchart", [&] { return s.windows.showchart; }, 0},
      {"showcommands", [&] { return s.windows.showcommands; }, 0},
      {"smessage", [&] { return s.windows.smessage; }, 0},
      {"holecollision", [&] { return s.play.holecollision; }, 0},
      {"theygotme", [&] { return s.play.theygotme; }, 0},
      {"docked", [&] { return s.ship.docked; }, 0},
      {"enablejoystick", [&] { return s.play.enablejoystick; }, 1},
      {"acceleration", [&] { return s.ship.acceleration; }, 0},
      {"angularVelocity", [&] { return s.ship.angularVelocity; }, 0},
      {"px", [&] { return s.ship.px + s.ship.py; }, 0},
      {"turbo", [&] { return s.ship.turbotime + s.ship.turbotimer + s.ship.useTurbo + s.ship.turboTimeOut; }, 0},
      {"followTarget", [&] { return s.play.followTarget; }, 0},
      {"mining", [&] { return s.play.mining; }, 0},
      {"shootTapTimer", [&] { return double(s.play.shootTapTimer); }, 0},
      {"objectSelect", [&] { return s.windows.objectSelect.none(); }, 1},
      {"navPoint", [&] { return s.play.navPoint; }, 0},
      {"playercontact", [&] { return s.play.playercontact; }, 0},
      {"planetName", [&] { return s.sector.planetName.empty(); }, 1},
      {"jumpedFrom", [&] { return s.sector.jumpedFrom; }, 0},
      {"mission", [&] { return s.mission.missionID + s.mission.missionIndex + s.mission.missionPlanetID + s.mission.missionSteps + s.mission.missionStep +
                               s.mission.missionStepEnemies + s.mission.missionStepItems + s.mission.missionStepBases +
                               s.mission.missionStepEnemiesDestroyed + s.mission.missionX + s.mission.missionY + s.mission.missionX2 + s.mission.missionY2; },
       0},
      {"missionStepMessage", [&] { return s.mission.missionStepMessage.empty(); }, 1},
      {"missionshown", [&] { return s.mission.missionshown; }, 0},
      {"eventTime", [&] { return double(s.play.eventTime); }, double(gplaytest::FIXED_CLOCK)},
      {"pirateTime", [&] { return double(s.play.pirateTime); }, double(gplaytest::FIXED_CLOCK)},
      {"startTime", [&] { return double(s.play.startTime); }, 0},
      {"trainingTime", [&] { return s.mission.trainingTime; }, 0},
      {"sunCollision", [&] { return s.play.sunCollision; }, 0},
      {"radfun", [&] { return s.play.radfun; }, 0},
      {"novadamagetimer", [&] { return double(s.play.novadamagetimer); }, 0},
      {"cancelEnemySpawn", [&] { return s.play.cancelEnemySpawn; }, 0},
      {"eTable", [&] { return double(s.sector.eTable.size()); }, 0},
      {"epoch", [&] { return s.play.epoch; }, 2260},
      {"timeleft", [&] { return s.play.timeleft; }, 2},
      {"damageArray", [&] {
         // Absolute values keep opposite signs from cancelling out, and a size other than ten adds
         // 1. The result is 0 only for exactly ten zeros.
         double sum = 0;
         for (double d : s.ship.damageArray) sum += std::abs(d);
         return sum + double(s.ship.damageArray.size() != 10);
       }, 0},
      {"warpdrive", [&] { return s.ship.warpdrive.has_value(); }, 0},
      {"theend", [&] { return s.play.theend; }, 0},
  };
  for (auto& v : values) EXPECT_EQ(v.got(), v.want) << v.name;

  // The console starts collapsed with torpedoes armed and shields raised.
  EXPECT_EQ(gui::icon("lblMin"), 18);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(gui::cell("RBAR", i)->enabled, i != 5) << "RBAR " << i;
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(gui::cell("CBAR", i)->enabled) << "CBAR " << i;
  EXPECT_EQ(gui::cell("RBAR", 1)->icon, 178);
  // These two captions come from the shieldrepairs of 2 and hullrepairs of 1 stored before
  // entering.
  EXPECT_EQ(gui::cell("RBAR", 3)->caption, "2");
  EXPECT_EQ(gui::cell("RBAR", 4)->caption, "1");
  EXPECT_EQ(gui::cell("RBAR", 6)->icon, 180);
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
  // The console names the flown galactic ship, not the sector fleet's.
  auto& g = frame::app().myGShips[0];
  EXPECT_EQ(gui::caption("lblShipName"), frame::textField(g, frame::gship::NAME));
  EXPECT_EQ(gui::caption("lblShipClass"), frame::textField(g, frame::gship::CLASS) + " Class");
  // This check relies on the two fleets' first ships having different names in the starting
  // records.
  EXPECT_NE(gui::caption("lblShipName"), frame::textField(frame::app().myShips[0], 3));
}

// Drives the console through taps on its widgets and checks both what it shows and the session
// values behind it, since the two are kept separately and could drift apart.
TEST_F(ScenarioGalacticScene, ConsoleTogglesAndReturnsCollapsed) {
  play();
  auto collapsed = gui::position("WIN_PANEL")->y;
  float H = float(h->rt().content().height);
  // Heights are shares of the content height, and y grows downwards. On a content height of 1000
  // the collapsed panel sits at 830 and the expanded one at 650, which is higher up.
  EXPECT_NEAR(collapsed, 0.83f * H, 1);
  harness::tapWidget(*h, "lblMin");
  EXPECT_NEAR(gui::position("WIN_PANEL")->y, 0.65f * H, 1);
  EXPECT_EQ(gui::icon("lblMin"), 17);
  harness::tapWidget(*h, "lblMin");
  EXPECT_NEAR(gui::position("WIN_PANEL")->y, collapsed, 1);
  EXPECT_EQ(gui::icon("lblMin"), 18);
  EXPECT_TRUE(h->soundPlayed("sounds/beep.mp3"));

  // Set after play has begun, so the 7 can show up only if the caption is read from the settings
  // again when the weapon is switched back.
  settings()["missiles"] = 7;
  // The first tap goes from torpedoes, 2, to lasers, 1, and the second returns, so both directions
  // of the switch are covered.
  harness::tapCell(*h, "RBAR", 6);
  EXPECT_EQ(gui::cell("RBAR", 6)->caption, "Lasers");
  EXPECT_EQ(gui::cell("RBAR", 6)->icon, 179);
  EXPECT_EQ(gs().ship.weapons, 1);
  harness::tapCell(*h, "RBAR", 6);
  EXPECT_EQ(gui::cell("RBAR", 6)->caption, "7");
  EXPECT_EQ(gs().ship.weapons, 2);
  harness::tapCell(*h, "RBAR", 1);
  EXPECT_EQ(gui::cell("RBAR", 1)->icon, 177);
  EXPECT_EQ(gs().ship.shieldStatus, 1);
  EXPECT_TRUE(h->soundPlayed("sounds/shields.mp3"));
}

// Mode 0 has joystick and fire button, mode 1 only the joystick, mode 2 neither. The radar is
// there in all three.
TEST_F(ScenarioGalacticScene, ControlsFollowTheControlMode) {
  struct Case {
    int mode;
    bool joystick, fire;
  };
  for (Case c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, false}}) {
    // Each mode gets a new run. The mode has to be set between boot and enter: boot loads the
    // records anew, and the controls are expected to be in place right after entering.
    boot({});
    frame::app().mySettings["taptofire"] = c.mode;
    enter();
    EXPECT_EQ(h->find("joystick") != nullptr, c.joystick) << "mode " << c.mode;
    EXPECT_EQ(h->find("joystickBase") != nullptr, c.joystick) << "mode " << c.mode;
    EXPECT_EQ(h->find("fireButton") != nullptr, c.fire) << "mode " << c.mode;
    EXPECT_TRUE(h->find("radar")) << "mode " << c.mode;
    if (c.joystick) {
      EXPECT_FLOAT_EQ(h->find("joystick")->alpha, c.mode == 0 ? 0.6f : 0.8f);
    }
  }
}

// Tallies the hub before any visit, then enters and leaves twice. Each return must bring the tally
// back to the baseline, and the second visit must open with the same start values as the first.
TEST_F(ScenarioGalacticScene, LeavingReturnsToTheKeptHubAndTheNextEntryStartsFresh) {
  // Past the rating prompt's visit, whose native alert outlives the scene.
  settings()["timesrun"] = 10;
  frame::PlayerRecords(frame::app()).save(frame::Record::settings);
  eng::gotoScene("shipselect", {"fade", 1});
  h->advance(3000);
  h->advance(100);
  // Taken once the change to the hub has had time to finish, so that objects and timers of the
  // transition do not count as part of the hub.
  Census baseline = census(h->rt());
  for (int visit = 1; visit <= 2; ++visit) {
    play();
    // This reference is good only until removeScene, which ends the session; nothing below that
    // call may use it.
    auto& s = gs();
    EXPECT_EQ(s.ship.weapons, 2) << "visit " << visit;
    EXPECT_EQ(s.ship.shieldStatus, 2) << "visit " << visit;
    EXPECT_TRUE(s.sector.eTable.empty()) << "visit " << visit;
    EXPECT_FALSE(s.windows.panelExpanded) << "visit " << visit;
    // The map sits behind the console on every visit.
    EXPECT_EQ(s.sector.tileMap->mapGroup()->parent(), s.sector.MapGroup.get());
    EXPECT_EQ(s.sector.MapGroup->parent()->child(0), s.sector.MapGroup);
    EXPECT_GT(s.sector.starbases.size(), 0u);
    // Both calls move the session away from its start values. Anything carried over would then
    // show in the next visit's checks of weapons and panelExpanded.
    galactic::swapAmmo();
    galactic::swapPanel();
    h->advance(3000);
    galactic::removeScene();
    h->advance(100);
    EXPECT_EQ(h->currentScene(), "shipselect");
    EXPECT_FALSE(galactic::hasSession());
    EXPECT_FALSE(gui::exists("WIN_PANEL"));
    EXPECT_FALSE(gui::exists("cmd"));
    // The same waits as before the baseline, so both tallies are taken at the same point after a
    // scene change.
    h->advance(3000);
    h->advance(100);
    Census now = census(h->rt());
    // The names are gathered only for the failure text, where they help to find a leaked widget.
    std::string names;
    for (auto& n : gui::names()) names += n + " ";
    EXPECT_EQ(now, baseline) << "after visit " << visit << "; widgets: " << names;
  }
}

// Starts play anew at each screen size and checks the layout by the bounds the widgets and objects
// report. 1024 by 768 is the narrow 4:3 case among wider screens.
TEST_F(ScenarioGalacticScene, ScreensAtFourShapesKeepTheirPartsApart) {
  struct Shape {
    int w, h;
  };
  for (Shape sh : {Shape{960, 540}, Shape{1138, 640}, Shape{1024, 768}, Shape{1920, 1080}}) {
    playAt(sh.w, sh.h);
    h->advance(500);
    std::string tag = std::to_string(sh.w) + "x" + std::to_string(sh.h);
    // The bounds may be missing, so they are asserted before use; a missing part ends the whole
    // test and not just this size.
    auto radar = h->find("radar")->contentBounds();
    ASSERT_TRUE(radar);
    const char* labels[] = {"lblXP", "lblCredit", "lblCrystal"};
    for (size_t i = 0; i < 3; ++i) {
      auto b = gui::bounds(labels[i]);
      ASSERT_TRUE(b) << labels[i];
      EXPECT_FALSE(overlaps(*b, *radar)) << labels[i] << " at " << tag;
      // Labels are compared with their right-hand neighbour in the list: XP with credit, credit
      // with crystal. The last one has no neighbour, and the guard keeps the index inside the
      // array.
      if (i + 1 < 3) {
        EXPECT_FALSE(overlaps(*b, *gui::bounds(labels[i + 1]))) << labels[i] << " at " << tag;
      }
    }
    auto panel = gui::bounds("WIN_PANEL");
    EXPECT_LT(panel->y, float(h->rt().content().height)) << "the console shows at " << tag;
    // The welcome panel keeps its portrait, square, and its text inside it.
    auto welcome = gui::bounds("WIN_CHAR");
    ASSERT_TRUE(welcome) << tag;
    for (const char* box : {"IMG_HEAD", "TXT_MESSAGE"}) {
      auto b = gui::bounds(box);
      ASSERT_TRUE(b) << box;
      // The right and bottom edges get half a unit of slack for rounding, while the left and top
      // must hold exactly.
      EXPECT_TRUE(b->x >= welcome->x && b->y >= welcome->y && b->right() <= welcome->right() + 0.5f &&
                  b->bottom() <= welcome->bottom() + 0.5f)
          << box << " reaches out of the welcome panel at " << tag << ": " << b->bottom() << " below " << welcome->bottom();
    }
    EXPECT_NEAR(gui::bounds("IMG_HEAD")->w, gui::bounds("IMG_HEAD")->h, 1) << "the portrait is stretched at " << tag;
    auto ship = gs().ship.player->contentBounds();
    ASSERT_TRUE(ship);
    auto& c = h->rt().content();
    // Half the content width is where the ship's middle must be drawn, within 2 units, although
    // its map position may lie anywhere.
    EXPECT_NEAR(ship->x + ship->w / 2, c.width / 2.f, 2) << "the view follows the ship at " << tag;
    h->screenshot("galactic-start-" + tag + ".png");
  }
}

// Walks the whole way by taps, from splash through the hub and the choice scene into galactic
// play, where the other tests here jump straight to a scene. It therefore also covers the
// hand-over between the scenes.
TEST_F(ScenarioGalacticScene, FromTheModeChoiceIntoTheStartSector) {
  app::startGame();
  // Waiting for the change to end as well as for the scene name keeps the next tap from falling
  // into a running transition.
  h->runUntil([&] { return h->currentScene() == "splash" && !h->rt().scenes().changing(); }, 2000, "splash");
  h->tap(300, 300);
  h->runUntil([&] { return h->currentScene() == "shipselect"; }, 2000, "hub");
  h->advance(2500);
  harness::tapCell(*h, "BAR1", 7);
  h->runUntil([&] { return h->currentScene() == "choose" && !h->rt().scenes().changing(); }, 3000, "choice");
  h->advance(1000);
  harness::tapWidget(*h, "IMG_GALACTIC");
  h->runUntil([] { return galactic::hasSession() && galactic::session().play.listening; }, 5000, "galactic play");
  EXPECT_FALSE(gui::exists("WIN_MESSAGE")) << "the loading notice is closed";
  EXPECT_TRUE(h->rt().scenes().isLoaded("shipselect")) << "the hub is kept";
  auto& s = gs();
  // Planets, bases and wormholes share the one starbases list and are told apart by type, so each
  // kind is searched for separately and must have at least one living member.
  for (const char* kind : {"planet", "base", "wormhole"}) {
    bool any = false;
    for (auto& o : s.sector.starbases) any = any || (o->type == galactic::kindOf(kind) && o->alive());
    EXPECT_TRUE(any) << kind;
  }
  EXPECT_GT(s.sector.totalenemy, 0);
  // Either asteroids or mines will do; the sum asks only that the two lists are not both empty.
  EXPECT_GT(s.sector.asteroids.size() + s.sector.mines.size(), 0u);
  EXPECT_TRUE(gui::exists("WIN_PANEL"));
}

// Mode 2 has no joystick, so a touch on the map itself steers. The test puts the ship into a
// docked state by hand and follows one touch from press to release.
TEST_F(ScenarioGalacticScene, MapTouchSteersInModeTwoAndUndocksFirst) {
  frame::app().mySettings["taptofire"] = 2;
  play();
  auto& s = gs();
  s.ship.docked = true;
  s.ship.player->setScale(0.25f, 0.25f);
  // Any earlier save of the sector is removed first, so that finding the file later proves that
  // undocking wrote it.
  std::remove(eng::documentPath("1.json").c_str());
  auto& c = h->rt().content();
  // The ship is drawn at the middle of the width, so a touch at three quarters lies to its right
  // and must give a positive px.
  h->touch(c.width * 0.75f, c.height * 0.5f, eng::TouchPhase::Began);
  h->step();
  EXPECT_FALSE(s.ship.docked);
  EXPECT_DOUBLE_EQ(s.ship.acceleration, s.ship.shipAcceleration);
  EXPECT_GT(s.ship.px, 0) << "the touch lies right of the ship";
  EXPECT_TRUE(frame::loadTable2("1.json")) << "undocking saves the sector";
  // The ship grows back from the docked 0.25 to 0.75 over time, so the scale is checked after 1.6
  // seconds and not right after the touch.
  h->advance(1600);
  EXPECT_FLOAT_EQ(s.ship.player->xScale, 0.75f);
  // Lifting the finger must stop the thrust and the sideways push at once; otherwise the ship
  // would fly on without a touch.
  h->touch(c.width * 0.75f, c.height * 0.5f, eng::TouchPhase::Ended);
  h->step();
  EXPECT_EQ(s.ship.acceleration, 0);
  EXPECT_EQ(s.ship.px, 0);
}
