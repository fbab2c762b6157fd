// Enemies engaged by the sensor ring: contact, taunt, first shot and the
// fire loop's cadence; pursuit by place; the player's tap attack.
#include "sector/combat_fixture.h"

#include "harness/widget_harness.h"

using sectortest::CombatFixture;
using eng::TouchPhase;

class ScenarioSectorCombatEnemy : public CombatFixture {
protected:
  // Enemy torpedoes and beams heard so far (the player fires nothing here).
  int shots() {
    int n = 0;
    for (auto& p : h->sounds()) n += p.path == "sounds/klance.mp3" || p.path == "sounds/torpedo.mp3";
    return n;
  }
};

TEST_F(ScenarioSectorCombatEnemy, RingContactEngagesAndTheFireLoopKeepsItsCadence) {
  emptySector(1);
  auto& s = st();
  s.energy = s.maxenergy = 1e9;  // the ship outlasts the barrage
  s.shields = 0;
  auto raider = put("raider", 8700, 8000, 610);
  h->rt().audio().clearPlays();
  h->step(2);
  ASSERT_EQ(s.contacts.size(), 1u);
  EXPECT_EQ(s.contacts[0].enemy, raider->index);
  EXPECT_TRUE(h->soundPlayed("sounds/klaxon.mp3"));
  EXPECT_EQ(std::count(s.autoarray.begin(), s.autoarray.end(), raider->index), 1);
  // Pursuit stops it within 280; the first shot comes 400..1400 ms after contact.
  h->advance(390);
  EXPECT_EQ(shots(), 0);
  h->advance(1020);
  EXPECT_GE(shots(), 1);
  // Missions 1 to 3: one shot every 600..1500 ms while within 753.
  int n0 = shots();
  h->advance(12000);
  int n = shots() - n0;
  EXPECT_GE(n, 12000 / 1500);
  EXPECT_LE(n, 12000 / 600 + 1);
  // Out of range the loop ends; leaving the ring drops the target but keeps the contact.
  putShip(12000, 12000);
  h->advance(1600);
  int n1 = shots();
  h->advance(5000);
  EXPECT_EQ(shots(), n1);
  EXPECT_TRUE(s.autoarray.empty());
}

TEST_F(ScenarioSectorCombatEnemy, OnlyTheFirstRowsUpToTheMissionNumberPursue) {
  emptySector(2);
  auto& s = st();
  s.energy = s.maxenergy = 1e9;
  std::vector<sector::ObjPtr> es;
  for (int i = 0; i < 5; ++i) es.push_back(put("raider", 10000 + 40.0 * i * 10, 10500, 610));
  for (auto& e : es) s.contacts.push_back({e->index, 8000, 8000});
  std::vector<eng::Vec2> before;
  for (auto& e : es) before.push_back(*e->pos());
  h->advance(1500);
  for (int i = 0; i < 5; ++i) {
    auto p = *es[size_t(i)]->pos();
    bool moved = std::abs(p.x - before[size_t(i)].x) + std::abs(p.y - before[size_t(i)].y) > 1;
    EXPECT_EQ(moved, i < 2) << "row " << i + 1;
  }
}

TEST_F(ScenarioSectorCombatEnemy, TapAttackFiresOncePerDelayAndRespectsDockAndRange) {
  emptySector(1, 1);
  auto& s = st();
  s.shootDelay = 300;
  s.weapons = 2;
  s.energy = 5000;
  auto raider = put("raider", 8600, 8000, 5000);
  s.pausemap = true;  // it does not close in while we aim at it
  h->step();
  auto at = onScreen(raider->sprite);
  h->touch(at.x, at.y, TouchPhase::Began, 4);
  EXPECT_DOUBLE_EQ(raider->strength, 4800);
  EXPECT_EQ(s.enemywithfocus, raider->index);
  h->touch(at.x + 1, at.y, TouchPhase::Moved, 4);
  EXPECT_DOUBLE_EQ(raider->strength, 4800) << "during the cooldown nothing fires";
  h->advance(340);
  h->touch(at.x + 1, at.y, TouchPhase::Ended, 4);
  EXPECT_DOUBLE_EQ(raider->strength, 4600) << "every touch event outside the cooldown fires";
  EXPECT_NEAR(s.energy, 5000 - 2 * sector::tapLanceCost(1, 1, frame::Difficulty::Normal), 1e-9);

  h->advance(340);
  s.docked = true;
  h->tap(at.x, at.y);
  EXPECT_DOUBLE_EQ(raider->strength, 4600);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "We can't attack while docked!");
  s.docked = false;
  s.playerRange = 500;
  h->advance(340);
  h->tap(at.x, at.y);
  EXPECT_DOUBLE_EQ(raider->strength, 4600);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd").rfind("ENEMY IS OUT OF RANGE", 0), 0u);

  // Torpedoes: a guided torpedo that the frame loop steers into the hull.
  s.playerRange = 900;
  s.weapons = 1;
  s.torpedoes = 1;
  s.pausemap = false;
  h->advance(340);
  at = onScreen(raider->sprite);
  h->tap(at.x, at.y);
  EXPECT_EQ(s.torpedoes, 0);
  EXPECT_EQ(s.torpedotable.back().enemyid, raider->index);
  h->runUntil([&] { return raider->strength < 4600; }, 3000, "the guided torpedo's hit");
  EXPECT_NEAR(4600 - raider->strength, sector::torpedoHitValue(1, 1, 1), 1e-9) << "x 0.75 in control mode 1";
  h->advance(340);
  at = onScreen(raider->sprite);
  h->tap(at.x, at.y);
  EXPECT_EQ(s.weapons, 2) << "empty: the switch to lances";
}
