// Flight, fire, awards and the play windows of galactic play.
#include <gtest/gtest.h>

#include "engine/widgets/widgets.h"
#include "frame/file.h"
#include "frame/weapons.h"
#include "galactic/world/factory.h"
#include "galactic/combat/fire.h"
#include "galactic/flight/controls.h"
#include "galactic/play/frame_loop.h"
#include "galactic/gstartup.h"
#include "galactic/world/lifecycle.h"
#include "galactic/flight/listeners.h"
#include "galactic/flight/radar.h"
#include "galactic/missions/score.h"
#include "galactic/services/status.h"
#include "galactic/windows/orders.h"
#include "galactic/windows/stats.h"
#include "gplay_fixture.h"

namespace {

using galactic::KeyControl;
using galactic::ShotRefusal;

// A row ties a key name to its control, and several names may share one: "down" thrusts just like
// "up", while "s" does nothing. "back" has no control either, yet keyHandled claims it on Android
// and WinPhone, so being handled and having a control are separate questions.
TEST(UnitGalacticControls, KeyTableCoversKeyboardAndGamepadAndOnlyTheDeviceBackKeyIsKept) {
  struct Case { const char* key; KeyControl c; };
  for (auto [k, c] : {Case{"left", KeyControl::turnLeft}, {"a", KeyControl::turnLeft},
                      {"leftShoulderButton1", KeyControl::turnLeft}, {"right", KeyControl::turnRight},
                      {"d", KeyControl::turnRight}, {"rightShoulderButton1", KeyControl::turnRight},
                      {"up", KeyControl::thrust}, {"w", KeyControl::thrust}, {"leftShift", KeyControl::thrust},
                      {"buttonA", KeyControl::thrust}, {"down", KeyControl::thrust}, {"space", KeyControl::fire},
                      {"buttonB", KeyControl::fire}, {"0", KeyControl::fire}, {"enter", KeyControl::missile},
                      {"return", KeyControl::missile}, {"buttonY", KeyControl::missile},
                      {"buttonX", KeyControl::none}, {"back", KeyControl::none}, {"s", KeyControl::none}})
    EXPECT_EQ(galactic::keyControl(k), c) << k;
  EXPECT_TRUE(galactic::keyHandled("back", "Android"));
  EXPECT_TRUE(galactic::keyHandled("back", "WinPhone"));
  EXPECT_FALSE(galactic::keyHandled("back", "iPhone OS"));
  EXPECT_FALSE(galactic::keyHandled("back", "Linux"));
  EXPECT_FALSE(galactic::keyHandled("space", "Android"));
}

TEST(UnitGalacticConsole, BarsAreClampedAndTheSpeedReadsInTens) {
  struct Case { double v, max, full, width; };
  // The width is the filled share of the full width plus 1: 50 of 100 on 180 gives 91. Values over
  // the maximum stop at 181 and negative ones at 1, and a maximum of 0 also gives 1 instead of a
  // division by zero.
  for (auto c : {Case{50, 100, 180, 91}, {150, 100, 180, 181}, {-5, 100, 180, 1}, {0, 0, 180, 1}, {25, 50, 100, 51}})
    EXPECT_DOUBLE_EQ(galactic::barWidth(c.v, c.max, c.full), c.width) << c.v << "/" << c.max;
  // The fraction is cut off before the factor of ten, so 12.7 reads 120 and not 127.
  EXPECT_EQ(galactic::speedText(12.7), "120 kps");
  EXPECT_EQ(galactic::speedText(0.4), "0 kps");
}

TEST(UnitGalacticFire, RefusalsAndLaserCosts) {
  struct Case { bool docked, dead; int weapons; double torps, energy, max; ShotRefusal r; };
  // The rows also fix which reason wins. Docked or dead comes first, then too little energy for
  // either weapon (9 is dry, 10 is not). After that weapon 2 needs a torpedo, and weapon 1 needs
  // 300 of 1000 energy but no torpedoes.
  for (auto c : {Case{true, false, 1, 5, 1000, 1000, ShotRefusal::inactive},
                 {false, true, 2, 5, 1000, 1000, ShotRefusal::inactive},
                 {false, false, 2, 5, 9, 1000, ShotRefusal::dry},
                 {false, false, 1, 5, 9, 1000, ShotRefusal::dry},
                 {false, false, 2, 0, 1000, 1000, ShotRefusal::noTorpedoes},
                 {false, false, 1, 0, 299, 1000, ShotRefusal::laserEnergy},
                 {false, false, 1, 0, 300, 1000, ShotRefusal::none},
                 {false, false, 2, 1, 10, 1000, ShotRefusal::none}})
    EXPECT_EQ(galactic::shotRefusal(c.docked, c.dead, c.weapons, c.torps, c.energy, c.max), c.r)
        << c.weapons << " " << c.torps << " " << c.energy;
  struct Cost { const char* d; int ship; double cost; };
  // For the same ship 5 the shot costs about 8.3 on easy, 40 on normal and 60 on hard.
  for (auto c : {Cost{"easy", 5, 25.0 / 3}, {"normal", 5, 40}, {"hard", 5, 60}, {"", 1, 16}})
    EXPECT_DOUBLE_EQ(frame::lanceShotCost(frame::difficultyOf(c.d), c.ship), c.cost) << c.d;
}

TEST(UnitGalacticScore, AwardsScaleByDifficultyAndRanksFollowTheBands) {
  struct Case { double xp, cr; const char* d; int pt, ct; };
  // Prestige is paid in ticks of 5 and credits in ticks of 20, scaled by 0.75 on easy and 1.25 on
  // hard, then rounded. On hard 300 credits are 15 ticks, scaled to 18.75 and rounded to 19. On
  // normal 2 and 5 are less than half a tick, so nothing is paid.
  for (auto c : {Case{500, 300, "normal", 100, 15}, {500, 300, "easy", 75, 11}, {500, 300, "hard", 125, 19},
                 {10, 100, "easy", 2, 4}, {2, 5, "normal", 0, 0}, {500, 300, "Hard", 125, 19}}) {
    auto a = galactic::awardFor(c.xp, c.cr, frame::difficultyOf(c.d));
    EXPECT_EQ(a.prestigeTicks, c.pt) << c.d << c.xp;
    EXPECT_EQ(a.creditTicks, c.ct) << c.d << c.xp;
    EXPECT_DOUBLE_EQ(a.prestige, 5.0 * c.pt);
    EXPECT_DOUBLE_EQ(a.credits, 20.0 * c.ct);
  }
  // Lower bounds of the ranks, the first entry being rank 1. 30000000 lies between the eleventh
  // and twelfth entries and so gives rank 11.
  std::vector<double> levels{0, 2500, 10000, 25000, 50000, 100000, 175000, 300000, 600000, 1200000,
                             24000000, 34000000, 44000000};
  struct Rank { double prestige; int rank, to; };
  // A result of 0 means no promotion. 10000 lies on the edge of two bands, so rank 1 rises to 2
  // and rank 2 to 3. 3000 would be rank 2, which is no gain for rank 4, and 50000000 is beyond the
  // last entry.
  for (auto r : {Rank{30000000, 5, 11}, {10000, 1, 2}, {10000, 2, 3}, {50000000, 3, 0}, {100, 1, 0}, {3000, 4, 0}})
    EXPECT_EQ(galactic::levelUpRank(r.prestige, r.rank, levels), r.to) << r.prestige << " at " << r.rank;
}

TEST(UnitGalacticWindows, ReputationWordsAndAccuracy) {
  // The middle word covers 26 to 74; 25 and 75 already belong to the outer ones.
  EXPECT_EQ(galactic::reputationWord(25), "poor");
  EXPECT_EQ(galactic::reputationWord(26), "Good");
  EXPECT_EQ(galactic::reputationWord(74), "Good");
  EXPECT_EQ(galactic::reputationWord(75), "excellent");
  // 3 of 8 is 37.5 and is rounded up. With no shots at all the result is 0, not a division by
  // zero.
  EXPECT_EQ(galactic::accuracyPercent(3, 8), 38);
  EXPECT_EQ(galactic::accuracyPercent(0, 0), 0);
  EXPECT_EQ(galactic::radarRange(400), 4000);
  // Ten times the input holds for 400, but 1000 gives 7700 rather than 10000.
  EXPECT_EQ(galactic::radarRange(1000), 7700);
}

// Play with the frame handler detached, so each test runs frames by hand.
class ScenarioGalacticFlight : public gplaytest::GplayFixture {
protected:
  void SetUp() override {
    GplayFixture::SetUp();
    settings()["timesrun"] = 10;
    play();
    // Must follow play(), which starts the scene whose listeners are taken off here. Otherwise
    // frames run by the harness would add to those counted by frames().
    galactic::stopListeners();
    gs().play.listening = true;  // the controls answer; only the frame handler is off
  }
  // Taps the middle of the widget. A missing widget ends this helper but not the calling test,
  // which goes on with the failure recorded.
  void press(const std::string& widget) {
    auto b = gui::bounds(widget);
    ASSERT_TRUE(b) << widget;
    h->tap(b->x + b->w / 2, b->y + b->h / 2);
  }
  void frames(int n) {
    // Calls the frame handler directly, so a test can stop at an exact frame. A test that needs
    // time to pass calls advance() as well.
    for (int i = 0; i < n; ++i) galactic::galacticFrame();
  }
};

TEST_F(ScenarioGalacticFlight, APausedFrameOnlyRestartsTheClock) {
  auto& s = gs();
  s.play.pausemap = true;
  // Thrust, low energy and speed are all set, so a frame that was not held back would change at
  // least one of the values compared below.
  s.ship.acceleration = 1;
  s.ship.energy = 10;
  s.ship.playerVelX = 3;
  float x = s.ship.player->x;
  // Set to 0 so that the current time found afterwards must come from the paused frames.
  s.play.eventTime = 0;
  frames(3);
  EXPECT_EQ(s.play.eventTime, eng::rt().systemTimeSeconds());
  EXPECT_EQ(s.ship.energy, 10);
  EXPECT_EQ(s.ship.playerVelX, 3);
  EXPECT_EQ(s.ship.player->x, x);
}

TEST_F(ScenarioGalacticFlight, TurboEngagesOnThe201stFrameAndAnEmptyTankLocksTheRefill) {
  auto& s = gs();
  s.ship.maxturbo = s.ship.shipturbo = 100;
  s.ship.energy = s.ship.maxenergy = 1000;
  s.ship.turboMaxSpeed = 30;
  // The normal cap is 10 and the turbo cap 30, far enough apart to tell which one is in force.
  s.ship.shipMaxSpeed = s.ship.playerMaxSpeed = 10;
  s.ship.acceleration = s.ship.shipAcceleration;
  s.ship.turbotime = true;
  s.ship.rechargeRate = 0;  // the tank holds still while the frames count
  // 200 frames of thrust are not enough. The next one engages the turbo and raises the cap from 10
  // to 30.
  frames(200);
  EXPECT_FALSE(s.ship.useTurbo);
  frames(1);
  EXPECT_TRUE(s.ship.useTurbo);
  EXPECT_EQ(s.ship.playerMaxSpeed, 30);
  EXPECT_EQ(gui::caption("cmd"), "Max Impulse Engaged!");
  // Releasing the thrust key takes the turbo cap back with it.
  h->key("up", "up");
  EXPECT_EQ(s.ship.playerMaxSpeed, 10);
  EXPECT_FALSE(s.ship.useTurbo);

  s.ship.rechargeRate = 10;
  // Half a unit is left, so one frame under thrust empties the tank and starts the lockout, even
  // with a recharge rate of 10.
  s.ship.shipturbo = 0.5;
  s.ship.useTurbo = true;
  s.ship.acceleration = s.ship.shipAcceleration;
  frames(1);
  EXPECT_TRUE(s.ship.turboTimeOut);
  // Without thrust the tank could refill, but the lockout keeps it at 0 until its time has run
  // out, which it has after 4100.
  s.ship.acceleration = 0;
  frames(1);
  EXPECT_EQ(s.ship.shipturbo, 0);
  h->advance(4100);
  frames(1);
  EXPECT_GT(s.ship.shipturbo, 0);
}

TEST_F(ScenarioGalacticFlight, TheCruiseSoundPlaysOnceWhileItLastsHoweverOftenTheTurboArms) {
  auto& s = gs();
  s.ship.maxturbo = s.ship.shipturbo = 100;
  s.ship.energy = s.ship.maxenergy = 1000;
  s.ship.rechargeRate = 0;
  // Counts the plays so far, including those that have ended, so a second play shows as 2.
  auto plays = [&] {
    int n = 0;
    for (auto& p : h->sounds()) n += p.path == "sounds/supercruise.mp3";
    return n;
  };
  auto arm = [&] {
    s.ship.turbotime = true;
    // Puts the counter at its 200th frame, so that the single frame after it engages the turbo
    // without running the whole wait.
    s.ship.turbotimer = 200;
    frames(1);
  };
  arm();
  ASSERT_EQ(plays(), 1);
  ASSERT_TRUE(s.ship.useTurbo);
  arm();
  EXPECT_EQ(plays(), 1) << "armed again while it still plays";
  // The sound has to end by itself; the turbo being armed again must neither restart it nor add a
  // second one.
  h->advance(30000);  // long past its end
  arm();
  EXPECT_EQ(plays(), 2) << "over, it plays again";
}

TEST_F(ScenarioGalacticFlight, TheStickThrustsFrom70AndTheKnobAimsFrom60) {
  auto& s = gs();
  s.ship.energy = 50;
  float bx = s.play.joystickBase->x, by = s.play.joystickBase->y;
  struct Case { float dx; bool thrust; };
  // One unit on either side of the threshold. Lifting the finger must bring the acceleration back
  // to 0 before the next drag.
  for (auto c : {Case{69, false}, Case{70, true}}) {
    h->touch(bx, by, eng::TouchPhase::Began);
    h->touch(bx + c.dx, by, eng::TouchPhase::Moved);
    EXPECT_EQ(s.ship.acceleration > 0, c.thrust) << c.dx;
    h->touch(bx + c.dx, by, eng::TouchPhase::Ended);
    EXPECT_EQ(s.ship.acceleration, 0);
  }
  float fx = s.play.fireButtonBase->x, fy = s.play.fireButtonBase->y;
  // A knob moved by 59 leaves aiming automatic; from 60 on the player aims by hand.
  for (auto [d, aimed] : {std::pair{59.f, true}, std::pair{60.f, false}}) {
    h->touch(fx, fy, eng::TouchPhase::Began);
    h->touch(fx, fy + d, eng::TouchPhase::Moved);
    EXPECT_EQ(s.ship.autoAim, aimed) << d;
    h->touch(fx, fy + d, eng::TouchPhase::Ended);
  }
}

TEST_F(ScenarioGalacticFlight, TorpedoesSpendAmmunitionFlyAndExpireInStableSlots) {
  auto& s = gs();
  auto& set = settings();
  s.ship.docked = false;
  // Weapon 2 fires torpedoes and takes one missile per shot, so two shots leave 1 of 3.
  s.ship.weapons = 2;
  set["missiles"] = 3;
  set["shotsMissed"] = 0;
  s.ship.energy = s.ship.maxenergy = 1000;
  s.ship.rechargeRate = 0;
  s.ship.playerRange = 400;
  s.ship.autoAim = true;
  galactic::shootPrimary();
  galactic::shootPrimary();
  ASSERT_EQ(s.sector.torpedotable.size(), 2u);
  EXPECT_EQ(set["missiles"], 1);
  // Kept to show that the second torpedo is still in the same slot after the first one has gone.
  auto second = s.sector.torpedotable[1].obj;
  // The first goes out of range: gone the same frame, not a miss; the second keeps its slot.
  s.sector.torpedotable[0].obj->x = s.ship.player->x + 500;
  frames(1);
  // The slot is marked unknown instead of being erased. Erasing it would move the second torpedo
  // to index 0 and break whatever refers to it by position.
  EXPECT_EQ(s.sector.torpedotable[0].id, galactic::Kind::unknown);
  EXPECT_EQ(s.sector.torpedotable[1].obj, second);
  EXPECT_EQ(set["shotsMissed"], 0);
  // Unlike the one that left the range, the torpedo that ends here counts as a miss.
  s.ship.energy = 0;
  frames(1);
  EXPECT_EQ(set["shotsMissed"], 1);
  frames(2);
  // The slots are given up once no torpedo is left in the table.
  EXPECT_TRUE(s.sector.torpedotable.empty());

  set["missiles"] = 0;
  s.ship.energy = 1000;
  galactic::shootPrimary();
  // With no missiles the shot launches nothing and switches the ship to weapon 1, the laser.
  EXPECT_EQ(s.ship.weapons, 1);
  EXPECT_TRUE(s.sector.torpedotable.empty());
}

TEST_F(ScenarioGalacticFlight, FireKeysDoNothingWhilePaused) {
  auto& s = gs();
  s.ship.docked = false;
  s.ship.weapons = 2;
  settings()["missiles"] = 5;
  s.ship.energy = s.ship.maxenergy = 1000;
  s.play.pausemap = true;
  h->key("space", "down");
  h->key("space", "up");
  // Both the press and the release happen during the pause, so no held key is carried into the
  // second half.
  EXPECT_TRUE(s.sector.torpedotable.empty());
  s.play.pausemap = false;
  h->advance(500);
  h->key("space", "down");
  EXPECT_EQ(s.sector.torpedotable.size(), 1u);
  h->key("space", "up");
}

TEST_F(ScenarioGalacticFlight, TheLaserStrikesTheNearestShipNotTheFocus) {
  auto& s = gs();
  s.ship.docked = false;
  s.ship.weapons = 1;
  s.ship.energy = s.ship.maxenergy = 5000;
  s.ship.playerRange = 800;
  s.ship.shotStrength = 10;
  s.ship.player->rotation = 0;
  s.ship.autoAim = false;
  galactic::EnemyRecord near, far;
  near.itemx = s.ship.player->x + 200;
  near.itemy = s.ship.player->y;
  near.strength = 500;
  // The copy shares height and strength with the first ship, so distance and side are all that
  // differ: 200 to the right against 300 to the left.
  far = near;
  far.itemx = s.ship.player->x - 300;
  auto& a = galactic::spawnEnemy(near);
  auto& b = galactic::spawnEnemy(far);
  s.sector.world->step(1);
  // The focus is put on the farther ship on purpose. A laser that followed the focus would take
  // its 10 points from b.
  s.sector.enemywithfocus = b.index;
  galactic::shootPrimary(s.ship.player->x + 700, s.ship.player->y);
  EXPECT_EQ(a.strength, 490);
  EXPECT_EQ(b.strength, 500);
}

TEST_F(ScenarioGalacticFlight, AnAwardIsWholeInASaveMadeAtOnce) {
  auto& set = settings();
  set["difficulty"] = "normal";
  set["prestige"] = 0;
  set["credits"] = 0;
  gs().play.pausemap = false;
  galactic::updateScore(500, 300);
  // Saved before any time has passed. The file must already hold the full 500 and 300, although
  // the credits on screen get until 1600 later to show their final value.
  ASSERT_TRUE(galactic::saveGameData());
  auto stored = frame::loadTable2("st2.json");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["prestige"], 500);
  EXPECT_EQ((*stored)["credits"], 300);
  h->advance(1600);
  EXPECT_EQ(gui::caption("lblCredit"), "  300");
}

TEST_F(ScenarioGalacticFlight, TheStatusLineFallsBackOnItsOwnClock) {
  auto& s = gs();
  galactic::stopListeners();  // nothing of the world speaks meanwhile
  s.ship.energy = 100;
  s.sector.totalenemy = 5;  // the sector's count, not its three ships on the map
  s.sector.hostilePlanets = 2;
  galactic::updateStatus("A");
  // B comes 5000 after A and the last check 7600 after A, but only 2600 after B. The summary is
  // back by then because A's timer was not put off by B.
  h->advance(5000);
  galactic::updateStatus("B");
  EXPECT_EQ(gui::caption("cmd"), "B");
  h->advance(2600);
  EXPECT_EQ(gui::caption("cmd"), "Enemies: 5 ships  2 planets/bases") << "A's revert brings the summary";
}

TEST_F(ScenarioGalacticFlight, AFailedSaveFromTheOrdersKeepsPlayGoing) {
  auto& s = gs();
  s.ship.energy = 100;
  galactic::showWindowCommands2();
  ASSERT_TRUE(gui::exists("WIN_COMMANDS"));
  EXPECT_TRUE(s.play.pausemap);
  // Each rename fails while this is set, so the save cannot be completed. It is taken out again
  // before the second half, which needs a good save.
  h->rt().storage().renameFile = [](const std::string&, const std::string&) { return false; };
  press("CMD_Exit");
  h->step(2);
  h->rt().storage().renameFile = nullptr;
  // The scene is not left when the save fails: the player gets a message, and the pause set by the
  // orders is lifted.
  EXPECT_EQ(h->currentScene(), "gstartup");
  EXPECT_TRUE(gui::exists("WIN_MESSAGE"));
  EXPECT_FALSE(s.play.pausemap);

  // The notice of a good save keeps its flag after the orders close.
  gui::destroy("WIN_MESSAGE");
  // Cleared first, so that the flag found at the end must come from the save made by this press.
  s.windows.smessage = false;
  galactic::showWindowCommands2();
  press("CMD_PAUSE");
  h->step(2);
  EXPECT_FALSE(gui::exists("WIN_COMMANDS"));
  EXPECT_TRUE(gui::exists("WIN_MESSAGE"));
  EXPECT_TRUE(s.windows.smessage);
}

TEST_F(ScenarioGalacticFlight, LeavingClosesEveryWindowAndPanel) {
  auto& s = gs();
  s.ship.energy = 100;
  galactic::showCharacterWindow(1, "one");
  // The second call does not replace the first window but opens WIN_CHAR2 beside it, so leaving
  // has two character windows to close.
  galactic::showCharacterWindow(1, "two");
  galactic::showWindowStats();
  ASSERT_TRUE(gui::exists("WIN_CHAR2"));
  galactic::removeScene();
  h->advance(200);
  for (const char* w : {"WIN_CHAR", "WIN_CHAR2", "WIN_STATS", "WIN_COMMANDS"}) EXPECT_FALSE(gui::exists(w)) << w;
}

}  // namespace

namespace {

// The parameter is the screen's width and height in pixels. The test boots with that size itself,
// before the settings are written and play starts.
class ScenarioGalacticFlightLook : public gplaytest::GplayFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Flight and a fight at each screen shape, for a look at the console.
TEST_P(ScenarioGalacticFlightLook, FlightAndAFightAtEveryShape) {
  auto [w, hgt] = GetParam();
  harness::Options o;
  o.pixelWidth = w;
  o.pixelHeight = hgt;
  boot(o);
  settings()["timesrun"] = 10;
  play();
  auto& s = gs();
  s.ship.docked = false;
  s.ship.energy = s.ship.maxenergy = 3000;
  // Held down until the first screenshot is taken, because the speed shown there must not be 0.
  h->key("up", "down");
  h->advance(1500);
  galactic::EnemyRecord e;
  e.itemx = s.ship.player->x + 250;
  e.itemy = s.ship.player->y + 40;
  e.strength = 500;
  galactic::spawnEnemy(e);
  h->step(2);
  s.ship.autoAim = true;
  galactic::shootPrimary();
  // The first shot aims by itself; the second is fired with weapon 1 at the spot where the enemy
  // was spawned.
  s.ship.weapons = 1;
  galactic::shootPrimary(e.itemx, e.itemy);
  h->step(1);
  // The size is part of the name, so the shapes do not overwrite each other's pictures.
  std::string shot = h->screenshot("gflight_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png");
  EXPECT_FALSE(shot.empty());
  EXPECT_NE(gui::caption("lblVel"), "0 kps");
  h->key("up", "up");
  galactic::showWindowCommands2();
  h->step(1);
  EXPECT_FALSE(h->screenshot("gorders_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png").empty());
  // The orders are closed before the status window opens, so the last picture does not show both.
  galactic::closeWindowCommand();
  galactic::showWindowStats();
  h->step(2);
  EXPECT_FALSE(h->screenshot("gstats_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png").empty());
}

// Three of the sizes are 16:9 or very close to it; 1024 by 768 is the narrower 4:3 shape.
INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioGalacticFlightLook,
                         ::testing::Values(std::pair{960, 540}, std::pair{1138, 640}, std::pair{1024, 768},
                                           std::pair{1920, 1080}));

}  // namespace
