// The ship's collision rules by the other object's kind and fixture, the
// damage step through shields and hull, crew damage and the black hole.
#include "sector/combat_fixture.h"

#include "harness/widget_harness.h"

using sectortest::CombatFixture;

// Puts single objects into an emptied sector and checks what a collision or a hit does to the
// ship. Most contacts are handed straight to the collision handler, while the black hole test
// moves the ship and lets the engine find the contact. emptySector comes first because it starts
// the mission; the energy, shields and flags that a test measures are written into the shared
// sector state after it.
class ScenarioSectorCombatCollide : public CombatFixture {
protected:
  // A "began" of the ship against obj's fixture.
  void meet(const eng::DisplayPtr& obj, int fixture = 1, const char* phase = "began") {
    // The ship is the event's first object, with fixture 1, and the fixture passed in belongs to
    // the other one. No overlap is needed: the ship stands at 8000, 8000 and the objects at 9000,
    // 9000.
    sector::onplayerCollision({phase, st().player, obj, 1, fixture});
  }
};

TEST_F(ScenarioSectorCombatCollide, RulesByKindAndFixture) {
  // Raised shields take the whole hit and the energy a fifth of it, so a torpedo of 75 costs 75
  // and 15, and a mine of 300 costs 300 and 60. With shields down the energy pays all 75. The
  // raider differs: fixture 2 only adds a contact, and fixture 1 costs shields but no energy.
  struct Case {
    const char* kind;
    int fixture;
    bool shieldsUp, docked;
    double energyLoss, shieldLoss;  // with energy 5000 and shields 2000
    bool otherGone;
    int contacts;
  };
  // Mission 2, rank 1, ship 1: enemy torpedo 75, sun 100, mine 300.
  const Case cases[] = {
      {"ktorpedo", 1, true, false, 15, 75, true, 0},   {"ktorpedo", 1, false, false, 75, 0, true, 0},
      {"ktorpedo", 1, true, true, 0, 0, true, 0},      {"sun", 1, true, false, 20, 100, false, 0},
      {"mine", 1, true, false, 60, 300, true, 0},      {"raider", 2, true, false, 0, 0, false, 1},
      {"raider", 1, true, false, 0, 250, false, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " fixture " + std::to_string(c.fixture));
    emptySector(2);
    auto& s = st();
    s.energy = 5000;
    s.shields = 2000;
    s.maxshields = 2500;
    s.shieldsup = c.shieldsUp;
    s.docked = c.docked;
    s.pausemap = false;
    eng::DisplayPtr other;
    if (std::string(c.kind) == "ktorpedo") {
      auto t = eng::newSprite(nullptr, sector::res()->torpSheet, sector::res()->torpSequence);
      // Tagged before the push, so size() + 1 is the place the entry is about to take, counted
      // from one.
      sector::tagPicture(t, sector::Kind::EnemyTorpedo, sector::ListId::Torpedoes, int(s.torpedotable.size() + 1));
      s.torpedotable.push_back({t, sector::Kind::EnemyTorpedo, 30, 0});
      sector::res()->tileMap->placeOnMap(t, sector::layer1(), 9000, 9000, 48, 48);
      other = t;
    } else {
      other = put(c.kind, 9000, 9000, 1000)->sprite;
    }
    meet(other, c.fixture);
    EXPECT_NEAR(5000 - s.energy, c.energyLoss, 1e-9);
    EXPECT_NEAR(2000 - s.shields, c.shieldLoss, 1e-9);
    // The test still holds the picture after its removal, so a missing position is the sign that
    // it is gone.
    EXPECT_EQ(!other->position(), c.otherGone);
    EXPECT_EQ(int(s.contacts.size()), c.contacts);
    // Taken down inside the loop, so that the next case starts its mission anew.
    sector::removeScene();
    h->step(2);
  }
}

TEST_F(ScenarioSectorCombatCollide, DamageStepThroughShieldsHullAndCrew) {
  emptySector(1);
  auto& s = st();
  // Counts over the whole list of recorded calls, so the checks below compare with an earlier
  // count.
  auto calls = [&] { return std::count(h->deviceCalls().begin(), h->deviceCalls().end(), "vibrate"); };
  s.shieldsup = true;
  s.shields = 250;
  s.energy = 5000;
  sector::addDamage(300);
  // One hit may push the shields below zero: 250 - 300 leaves -50, and the energy still pays only
  // a fifth, 60. The next hit finds no shields left, so the energy pays the full 100 and the
  // shields are set to 0.
  EXPECT_DOUBLE_EQ(s.shields, -50);
  EXPECT_DOUBLE_EQ(s.energy, 4940);
  sector::addDamage(100);
  EXPECT_DOUBLE_EQ(s.shields, 0);
  EXPECT_DOUBLE_EQ(s.energy, 4840);

  // Lowered at 150: the hull takes it, then the shields come up by themselves.
  s.shieldsup = false;
  s.shields = 150;
  sector::addDamage(100);
  EXPECT_DOUBLE_EQ(s.energy, 4740);
  EXPECT_TRUE(s.shieldsup);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "Shields Raised");

  // Energy 600, lowered at 150, 60: one crew-damage step with its vibration.
  s.shieldsup = false;
  s.energy = 600;
  s.damage = {};
  auto v0 = calls();
  sector::addDamage(60);
  EXPECT_DOUBLE_EQ(s.energy, 540);
  EXPECT_EQ(calls(), v0 + 1);
  EXPECT_GE(s.casualties, 1);
  EXPECT_LE(s.casualties, 8);
  // The test fixes only the sum, so it holds whichever system was hit.
  double raised = 0;
  for (double d : s.damage) raised += d;
  EXPECT_EQ(raised, 1);
  // Forty steps are far more than the 15 that would fill five systems to their limit of 3, so the
  // limit is put under pressure. The last five slots must stay at 0.
  for (int i = 0; i < 40; ++i) sector::crewDamage();
  for (int i = 0; i < 10; ++i) EXPECT_LE(s.damage[size_t(i)], i < 5 ? 3 : 0);

  // Raised shields take the same hit without crew damage.
  s.shieldsup = true;
  s.shields = 150;
  s.energy = 600;
  v0 = calls();
  sector::addDamage(60);
  EXPECT_DOUBLE_EQ(s.shields, 90);
  // A fifth of 60 is 12, which takes 600 to 588.
  EXPECT_DOUBLE_EQ(s.energy, 588);
  EXPECT_EQ(calls(), v0);

  // Death is set off once.
  s.energy = 10;
  sector::addDamage(5000);
  EXPECT_TRUE(s.theygotme);
  sector::addDamage(5000);
  // theygotme is set within the call itself, while exploded is looked at only after some time has
  // passed.
  h->advance(900);
  EXPECT_TRUE(s.exploded);
}

TEST_F(ScenarioSectorCombatCollide, SupernovaRadiationGoesOnWhilePausedUntilTheShipLeaves) {
  emptySector(1);
  auto& s = st();
  frame::app().mySettings["rank"] = 5;
  auto sun = put("sun", 9000, 9000, 1600);
  sun->supernova = true;
  s.shieldsup = false;
  s.shields = 0;
  s.energy = 50000;
  meet(sun->sprite);
  EXPECT_DOUBLE_EQ(s.energy, 49500);
  s.pausemap = true;  // a window opens; the radiation goes on
  h->advance(3200);
  // Two doses of 700 fall within the 3200 ms, on top of the 500 that the contact itself cost.
  EXPECT_DOUBLE_EQ(s.energy, 49500 - 2 * 700);
  s.pausemap = false;
  meet(sun->sprite, 1, "ended");
  // At the pace seen above, this is long enough for at least one more dose if the radiation had
  // not stopped.
  h->advance(3000);
  EXPECT_DOUBLE_EQ(s.energy, 48100) << "no radiation after leaving";
}

TEST_F(ScenarioSectorCombatCollide, BlackHoleThrowsTheShipAndPutsTheClockBack) {
  emptySector(1);
  auto& s = st();
  auto hole = put("hole", 8400, 8000);
  // Read before putShip, which already steps the game with the ship only 50 from the hole.
  double sd = s.epoch, tl = s.timeleft;
  putShip(8450, 8000);
  h->runUntil([&] { return s.holecollision; }, 1000, "the ship meets the hole");
  EXPECT_FALSE(sector::res()->joystickListening);
  h->advance(1600);
  EXPECT_GT(std::abs(ship().x - 8400) + std::abs(ship().y - 8000), 300);
  // The size of the jump may vary within a range, but the time left must grow by exactly what the
  // clock loses.
  double d = sd - s.epoch;
  EXPECT_GE(d, 0.02 - 1e-9);
  EXPECT_LE(d, 0.40 + 1e-9);
  EXPECT_NEAR(s.timeleft - tl, d, 1e-9);
  h->advance(1100);
  EXPECT_FALSE(s.holecollision);
  EXPECT_TRUE(sector::res()->joystickListening);
  EXPECT_NEAR(s.player->xScale, 120.f / 128, 1e-3) << "back to its placed size";
  (void)hole;
}
