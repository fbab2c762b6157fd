// The frame loop: its alternate-frame schedule, the clock and regeneration,
// the timed events, the dock step and the status line.
#include "sector/sector_fixture.h"

#include "harness/widget_harness.h"
#include "sector/play/frameloop.h"
#include "sector/world/setup.h"

using sectortest::SectorFixture;

// These tests set state fields by hand, run frames and read the result, with heavyTicks as their
// measure of time. Two consecutive frames hold exactly one heavy tick, which is why many checks
// follow a step(2).
class ScenarioSectorFrameLoop : public SectorFixture {};

TEST_F(ScenarioSectorFrameLoop, HeavyHalfRunsOnEverySecondFrameTheFirstBeingLight) {
  play(1);
  auto& s = st();
  std::vector<int> ticks;
  for (int i = 0; i < 6; ++i) {
    h->step();
    ticks.push_back(s.heavyTicks);
  }
  EXPECT_EQ(ticks, (std::vector<int>{0, 1, 1, 2, 2, 3}));
  s.pausemap = true;
  // Ten running frames would have added five ticks.
  h->step(10);
  EXPECT_EQ(s.heavyTicks, 3) << "a paused loop does nothing";
}

TEST_F(ScenarioSectorFrameLoop, ClockAdvancesEveryEightyOneHeavyTicksAndRegeneratesTwentyTimes) {
  play(1);
  auto& s = st();
  s.secondspassed = 0;
  // Starting 1000 below both maximums leaves room for the whole gain of 180 shields and 100
  // energy, so no upper limit can hide a missing or extra step.
  s.energy = s.maxenergy - 1000;
  s.shields = s.maxshields - 1000;
  double e0 = s.energy, sh0 = s.shields, sd0 = s.epoch;
  int t0 = s.heavyTicks;
  h->runUntil([&] { return s.heavyTicks == t0 + 80; }, 10000, "80 heavy ticks");
  EXPECT_DOUBLE_EQ(s.epoch, sd0);
  // Each heavy tick adds 0.5, so 80 ticks make 40. The next one moves the epoch by 0.02 and starts
  // the count again from zero.
  EXPECT_DOUBLE_EQ(s.secondspassed, 40);
  h->runUntil([&] { return s.heavyTicks == t0 + 81; }, 1000, "the 81st");
  EXPECT_NEAR(s.epoch, sd0 + 0.02, 1e-9);
  EXPECT_DOUBLE_EQ(s.secondspassed, 0);
  // Ship 1: + 9 shields and + 5 energy a step, 20 steps a cycle.
  EXPECT_DOUBLE_EQ(s.shields, sh0 + 20 * 9);
  EXPECT_DOUBLE_EQ(s.energy, e0 + 20 * 5);
}

TEST_F(ScenarioSectorFrameLoop, TimedEventsActAtTheirEpochs) {
  play(2);
  auto& s = st();
  // An enemy beside the first starbase makes the attack report come up.
  auto base = *s.starbases[0]->pos();
  sector::spawn({"raider", base.x + 1000, base.y, 600, 500, 150, "enemy"});
  // The clock moves only once in 81 heavy ticks, so the two ticks in the next four frames cannot
  // reach an epoch 0.01 ahead.
  s.events[1].timefromnow = s.epoch + 0.01;
  h->step(4);
  EXPECT_EQ(s.events[1].counter, 0) << "not yet due";
  s.events[1].timefromnow = s.epoch - 0.001;
  h->step(2);
  EXPECT_EQ(s.events[1].counter, 1);
  EXPECT_TRUE(gui::exists("WIN_STARBASE_ATTACK"));
  EXPECT_TRUE(s.pausemap);
  EXPECT_EQ(s.starbasesUnderAttack, 1);
  EXPECT_EQ(s.starbasesAttackingEnemy, int(s.enemy.size()));
  h->advance(600);
  harness::tapWidget(*h, "CMD_CLOSE_STARBASE_ATTACK");
  EXPECT_FALSE(gui::exists("WIN_STARBASE_ATTACK"));
  h->advance(150);
  EXPECT_FALSE(s.pausemap);

  // The tractor row waits while the chart is open, then acts and is due again later.
  s.showchart = true;
  s.events[0].timefromnow = s.epoch - 0.001;
  h->step(2);
  // With the chart open, a due event is put off by 0.2 epochs and its counter stays at 0. Once it
  // acts, its next time is half of the remaining time away.
  EXPECT_NEAR(s.events[0].timefromnow, s.epoch + 0.2, 1e-9);
  EXPECT_EQ(s.events[0].counter, 0);
  s.showchart = false;
  s.events[0].timefromnow = s.epoch - 0.001;
  h->step(2);
  EXPECT_EQ(s.events[0].counter, 1);
  EXPECT_NEAR(s.events[0].timefromnow, s.epoch + s.timeleft * 0.5, 1e-9);
  EXPECT_TRUE(h->soundPlayed("sounds/klaxon.mp3"));
  h->step(2);
  EXPECT_EQ(s.events[1].counter, 1) << "the attack report acts once";
}

TEST_F(ScenarioSectorFrameLoop, DockingRechargesByMissionThreeTimesASecond) {
  // Fifteen heavy ticks are 30 frames and hold three recharges, each of 100 energy and 70 shields
  // times the mission. Mission 10 therefore ends at 3100 and 2310.
  for (int m : {1, 10}) {
    play(m);
    auto& s = st();
    s.docked = true;
    s.energy = s.shields = 100;
    s.secondspassed = 0.25;  // off the half-second grid: no regeneration in between
    int t0 = s.heavyTicks;
    h->runUntil([&] { return s.heavyTicks == t0 + 15; }, 2000, "one second of heavy ticks");
    EXPECT_DOUBLE_EQ(s.energy, 100 + 3 * 100 * m) << m;
    EXPECT_DOUBLE_EQ(s.shields, 100 + 3 * 70 * m) << m;
    sector::removeScene();
    h->step(2);
  }
}

TEST_F(ScenarioSectorFrameLoop, StatusLineClearsFiveAndAHalfSecondsAfterItsFirstText) {
  play(1);
  h->advance(6000);  // the welcome's own line has cleared
  h->rt().audio().clearPlays();
  sector::updateStatus("First");
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "First");
  EXPECT_FLOAT_EQ(gui::opacity("cmd"), 0.95f);
  sector::updateStatus("First");
  h->advance(2000);
  sector::updateStatus("Second");
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "Second");
  int beeps = 0;
  for (auto& p : h->sounds()) beeps += p.path == "sounds/incoming_trans.mp3";
  EXPECT_EQ(beeps, 2) << "the same text twice sounds once";
  // The clear runs from "First" and is not restarted by "Second". The text still stands at 2000 +
  // 3400 = 5400 ms and is gone at 5600, so "Second" shows for only about 3.5 seconds.
  h->advance(3400);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "Second");
  h->advance(200);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "") << "cleared with the first text's clear";
  EXPECT_FLOAT_EQ(gui::opacity("cmd"), 0);
  // With no energy left, a new text does not reach the status line.
  st().energy = 0;
  sector::updateStatus("Lost");
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "");
}

// A bar is one unit plus its share of the full length: 1 + 380 x 0.5 = 191 for energy and 1 + 250
// x 0.5 = 126 for shields. Energy above the maximum counts as full, and a negative value still
// leaves a width of at least 1.
TEST(UnitSectorHud, BarWidthsAcceptAnyEnergy) {
  EXPECT_DOUBLE_EQ(sector::energyBarWidth(5000, 5000), 381);
  EXPECT_DOUBLE_EQ(sector::energyBarWidth(6000, 5000), 381);
  EXPECT_DOUBLE_EQ(sector::energyBarWidth(2500, 5000), 191);
  EXPECT_DOUBLE_EQ(sector::shieldBarWidth(1250, 2500), 126);
  EXPECT_GE(sector::energyBarWidth(-400, 5000), 1);
  EXPECT_GE(sector::shieldBarWidth(-1, 2500), 1);
}
