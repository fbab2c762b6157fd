// The player's lances and torpedoes: what the ray strikes, the refusals,
// torpedo hits and misses, and a torpedo that touches two hulls at once.
#include "sector/combat_fixture.h"

#include "harness/widget_harness.h"

using sectortest::CombatFixture;

class ScenarioSectorCombatFire : public CombatFixture {
protected:
  void lances() {
    st().weapons = 2;
    st().energy = 5000;
    sector::shootNow();
  }
};

TEST_F(ScenarioSectorCombatFire, LanceRayStrikesTheFarthestHullWithinRange) {
  emptySector(1);
  auto& s = st();
  s.playerRange = 900;
  // Along the heading (+x): a raider in front of a starbase; the starbase is struck.
  auto raider = put("raider", 8300, 8000, 610);
  auto base = put("starbase", 8800, 8000, 10000);
  h->step();
  s.pausemap = true;  // nothing moves or fires back; the ray sees the bodies as placed
  lances();
  EXPECT_DOUBLE_EQ(base->strength, 9300);
  EXPECT_DOUBLE_EQ(raider->strength, 610);
  EXPECT_EQ(s.lancesfired, 1);
  EXPECT_TRUE(h->soundPlayed("sounds/lanceshort.mp3"));

  // A raider off the line whose sensor ring crosses it, a black hole and a pod on it: no hit.
  base->strength = 10000;
  auto aside = put("raider", 8400, 8400, 610);
  s.player->rotation = 90;  // down
  put("hole", 8000, 8500);
  put("cargo", 8000, 8300);
  h->step();
  lances();
  EXPECT_DOUBLE_EQ(aside->strength, 610) << "a sensor ring is not struck";
  EXPECT_NEAR(s.energy, 5000 - 16, 1e-9) << "a miss still costs the shot";

  // Beyond range nothing; just within it the raider is struck, costs 180 and becomes a contact.
  s.player->rotation = 0;
  sector::res()->tileMap->removeFromMap(base->sprite, true);
  raider->sprite->x = 8000 + 900 + 48 + 2;
  h->step();
  lances();
  EXPECT_DOUBLE_EQ(raider->strength, 610);
  raider->sprite->x = 8000 + 800;
  h->step();
  lances();
  EXPECT_DOUBLE_EQ(raider->strength, 430);
  ASSERT_FALSE(s.contacts.empty());
  EXPECT_EQ(s.contacts.back().enemy, raider->index);
  // The fourth hit of ship 1 kills a 610 raider.
  lances();
  lances();
  EXPECT_FALSE(raider->isdead);
  lances();
  EXPECT_TRUE(raider->isdead);
  EXPECT_EQ(s.raidersdestroyed, 1);
  EXPECT_FALSE(raider->alive());
}

TEST_F(ScenarioSectorCombatFire, LancesRefuseBelowFiveHundredOrWithBanksDamaged) {
  emptySector(1);
  auto& s = st();
  s.weapons = 2;
  s.energy = 499;
  sector::shootNow();
  EXPECT_EQ(s.lancesfired, 0);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd"), "Not enough energy to charge lance banks!");
  EXPECT_DOUBLE_EQ(s.energy, 499);
  s.energy = 500;
  sector::shootNow();
  EXPECT_EQ(s.lancesfired, 1);
  s.energy = 5000;
  s.damage[2] = 3;
  sector::shootNow();
  EXPECT_EQ(s.lancesfired, 1);
  EXPECT_EQ(harness::widgetCaption(*h, "cmd").rfind("Lance Banks Damaged", 0), 0u);
  s.docked = true;
  s.damage[2] = 0;
  sector::shootNow();
  EXPECT_EQ(s.lancesfired, 1) << "docked: nothing";
}

TEST_F(ScenarioSectorCombatFire, SunCollapsesAtTheThirtySecondLanceHitAndIsCountedOnce) {
  emptySector(1);
  auto& s = st();
  s.playerRange = 900;
  auto sun = put("sun", 8500, 8000, 1600);
  h->step();
  for (int i = 0; i < 31; ++i) lances();
  EXPECT_FALSE(sun->supernova);
  lances();
  EXPECT_TRUE(sun->supernova);
  EXPECT_EQ(s.starsdestroyed, 1);
  h->advance(600);
  EXPECT_TRUE(sector::res()->world->hasBody(*sun->sprite)) << "the supernova's sensor replaces the body";
  int lines = int(sector::res()->tileMap->layerGroup(4)->numChildren());
  lances();
  EXPECT_EQ(s.starsdestroyed, 1);
  EXPECT_EQ(int(sector::res()->tileMap->layerGroup(4)->numChildren()), lines) << "no beam at a collapsed star";
}

TEST_F(ScenarioSectorCombatFire, TorpedoHitsOnceMissesPassAndTheLastOneSwitchesToLances) {
  emptySector(1);
  auto& s = st();
  s.playerRange = 900;
  s.weapons = 1;
  s.torpedoes = 2;
  // Two raiders side by side across the torpedo's path: the one torpedo scores once.
  // Beyond their sensor rings' reach of the ship, so only the hit engages them.
  auto a = put("raider", 8850, 7990, 5000);
  auto b = put("raider", 8850, 8010, 5000);
  h->step();
  sector::shootNow();
  h->advance(800);
  double hit = sector::torpedoHitValue(1, 1, 0);
  EXPECT_DOUBLE_EQ((5000 - a->strength) + (5000 - b->strength), hit);
  EXPECT_EQ(s.torpedoesfired, 1);
  EXPECT_EQ(s.contacts.size(), 1u) << "the struck one became a contact";

  // A torpedo aimed into empty space ends at the range and strikes nothing.
  s.player->rotation = 180;
  sector::shootNow();
  size_t mine = s.torpedotable.size();
  h->advance(800);
  EXPECT_DOUBLE_EQ((5000 - a->strength) + (5000 - b->strength), hit);
  EXPECT_EQ(s.torpedotable[mine - 1].kind, sector::Kind::SpentTorpedo);
  EXPECT_EQ(harness::widgetCaption(*h, "lblTorps"), "0");

  sector::shootNow();
  EXPECT_EQ(s.weapons, 2);
  EXPECT_EQ(s.torpedoesfired, 2) << "the switch fires nothing";
  EXPECT_TRUE(sector::res()->button6->isVisible);
  EXPECT_FALSE(sector::res()->button5->isVisible);
  sector::shootNow();
  EXPECT_EQ(s.lancesfired, 1);
}

TEST_F(ScenarioSectorCombatFire, TorpedoHitsOnSunsMinesAndStarbases) {
  emptySector(4);
  auto& s = st();
  s.playerRange = 900;
  s.torpedoes = 50;
  s.weapons = 1;
  auto sun = put("sun", 8600, 8000, 1600);
  h->step();
  for (int i = 0; i < 8; ++i) {
    sector::shootNow();
    h->advance(800);
  }
  EXPECT_TRUE(sun->supernova) << "the eighth torpedo";
  EXPECT_EQ(s.starsdestroyed, 1);
  h->advance(600);
  sector::res()->tileMap->removeFromMap(sun->sprite, true);

  s.player->rotation = 90;
  auto mine = put("mine", 8000, 8500);
  h->step();
  sector::shootNow();
  h->advance(800);
  EXPECT_FALSE(mine->alive());

  s.player->rotation = 180;
  auto base = put("starbase", 7300, 8000, 10000);
  h->step();
  for (int i = 0; i < 10; ++i) {
    sector::shootNow();
    h->advance(800);
  }
  EXPECT_FALSE(base->alive()) << "the tenth torpedo destroys it";
  EXPECT_EQ(s.starbasesdestroyed, 1);
  EXPECT_GE(s.casualties, 3000);
}
