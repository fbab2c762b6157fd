// The hold at pick-ups: ore and pods, merging by name, the last free unit and
// the space in use taken from the hold itself.
#include <filesystem>
#include <optional>

#include "engine/storage.h"
#include "frame/records.h"
#include "galactic/services/status.h"
#include "galactic/windows/trade_rules.h"
#include "gpickup_fixture.h"

using frame::Table;
using gplaytest::PickupFixture;

namespace {

// The price is fixed at 10, so lots made here differ only in commodity, name and quantity. In the
// checks below, field 4 of a lot is its price, field 5 its quantity and field 6 their product.
Table lot(int k, const std::string& name, double q) { return galactic::makeLot(k, name, 10, q); }

}  // namespace

TEST(UnitGalacticPickupHold, TheLastFreeUnitMayPassTheCapacityThenTheHoldRefuses) {
  Table hold = Table::array({lot(16, "Gold", 9.5)});
  auto p = galactic::takeIntoHold(hold, 10, 16, "Gold", 30, 0.8);
  EXPECT_TRUE(p.taken);
  EXPECT_NEAR(p.used, 10.3, 1e-9);
  ASSERT_EQ(hold.size(), 1u);
  EXPECT_NEAR(frame::numField(hold[0], 5), 10.3, 1e-9);
  EXPECT_EQ(frame::numField(hold[0], 4), 10) << "the first price of the lot stays";

  // Even 0.1 is refused now, because 10.3 is already past the capacity of 10. The refusal must
  // leave the lot as it was.
  p = galactic::takeIntoHold(hold, 10, 16, "Gold", 30, 0.1);
  EXPECT_FALSE(p.taken);
  EXPECT_NEAR(frame::numField(hold[0], 5), 10.3, 1e-9);
}

// The name decides which lots grow, and the search does not stop at the first match: both Gold
// lots gain the full 0.5 (1 to 1.5, 3 to 3.5) while Copper between them keeps its 2.
TEST(UnitGalacticPickupHold, EveryLotOfTheNameGrowsOrANewLotIsAppended) {
  Table hold = Table::array({lot(16, "Gold", 1), lot(10, "Copper", 2), lot(16, "Gold", 3)});
  ASSERT_TRUE(galactic::takeIntoHold(hold, 50, 16, "Gold", 30, 0.5).taken);
  EXPECT_EQ(frame::numField(hold[0], 5), 1.5);
  EXPECT_EQ(frame::numField(hold[1], 5), 2);
  EXPECT_EQ(frame::numField(hold[2], 5), 3.5);

  // No lot is called Silver, so a fourth one is added at the end with the price passed in: 40 x
  // 0.25 gives the 10 in field 6.
  ASSERT_TRUE(galactic::takeIntoHold(hold, 50, 7, "Silver", 40, 0.25).taken);
  ASSERT_EQ(hold.size(), 4u);
  EXPECT_EQ(hold[3], galactic::makeLot(7, "Silver", 40, 0.25));
  EXPECT_EQ(frame::numField(hold[3], 6), 10) << "value x quantity";
}

class ScenarioGalacticPickupHold : public PickupFixture {
protected:
  // The object's strength carries the size of the chunk as a percentage of one unit, so 57 becomes
  // 0.57 in the hold. It goes into the cargoes list, unlike the pods further down, which live in
  // starbases.
  Obj& chunk(double percent) {
    return addObject("metal", [&](galactic::SpawnRecord& r) {
      r.name = "16~Gold";
      r.commodity = 16;
      r.strength = percent;
    }, 0, galactic::ListId::cargoes);
  }
  // Lots merge by name, so a seeded lot must carry the name the content table gives commodity 16,
  // or the chunk would open a second lot.
  std::string gold() { return gs().content->commodity(16)->name; }
  // The hold is set in memory and on disk together, since updateCargo takes it from the file and
  // would drop a hold set in memory alone. A failed ASSERT here leaves only this helper; the
  // calling test runs on.
  void setHold(Table t) {
    frame::app().myCargo = std::move(t);
    ASSERT_TRUE(frame::records().save(frame::Record::cargo));
  }
};

// Follows one chunk through every place that shows the hold: 2 + 0.57 gives 2.57 in the saved
// record and in usedcargospace, and the gauge shows the share of capacity, 2.57 / 10 = 0.257.
TEST_F(ScenarioGalacticPickupHold, AnOreChunkIsMergedIntoTheSavedHoldAndLeavesTheMap) {
  auto& s = gs();
  s.ship.maxcargo = 10;
  setHold(Table::array({lot(16, gold(), 2)}));
  auto& c = chunk(57);
  touch(c);
  EXPECT_EQ(status(), "Cargo collected 0.57 " + gold());
  auto saved = frame::PlayerRecords::fresh(frame::Record::cargo);
  ASSERT_TRUE(saved && saved->size() == 1);
  EXPECT_NEAR(frame::numField((*saved)[0], 5), 2.57, 1e-9);
  EXPECT_NEAR(gui::value("CARGO"), 0.257, 1e-9);
  EXPECT_NEAR(s.ship.usedcargospace, 2.57, 1e-9);
  touch(c);  // its hull again before it has gone
  EXPECT_NEAR(galactic::holdInUse(frame::app().myCargo), 2.57, 1e-9);
  // The chunk is not gone at the moment of the touch but a little later, which is why the second
  // touch above could still reach it.
  h->advance(100);
  EXPECT_FALSE(c.alive());
}

TEST_F(ScenarioGalacticPickupHold, SpaceInUseIsTheHoldsSumAfterASaleOrAPurchase) {
  auto& s = gs();
  s.ship.maxcargo = 10;
  // A sale emptied the hold after the ship was loaded full.
  s.ship.usedcargospace = 10;
  // The hold's own sum is 2, so 0.8 fits and gives 2.8. Had the rule believed the 10 left in
  // usedcargospace, it would have refused.
  setHold(Table::array({lot(16, gold(), 2)}));
  auto& a = chunk(80);
  touch(a);
  EXPECT_NEAR(galactic::holdInUse(frame::app().myCargo), 2.8, 1e-9);
  h->advance(100);
  EXPECT_FALSE(a.alive());

  // A purchase filled it after the ship was loaded empty.
  s.ship.usedcargospace = 0;
  // The reverse case: usedcargospace says empty, but the lots add up to 10 of 10, and a hold
  // exactly at capacity has no free unit left.
  setHold(Table::array({lot(10, "Copper", 10)}));
  auto& b = chunk(80);
  touch(b);
  EXPECT_EQ(status(), frame::tr("We have no more room for cargo") + "!");
  EXPECT_EQ(galactic::holdInUse(frame::app().myCargo), 10);
  h->advance(100);
  EXPECT_TRUE(b.alive()) << "a refused chunk stays";
}

// The capacity rule of the unit test, now through real touches: 9.5 + 0.8 is accepted as 10.3, and
// then a chunk of only 0.2 is turned away.
TEST_F(ScenarioGalacticPickupHold, NineAndAHalfOfTenTakesEightyPercentThenRefuses) {
  auto& s = gs();
  s.ship.maxcargo = 10;
  setHold(Table::array({lot(16, gold(), 9.5)}));
  touch(chunk(80));
  EXPECT_NEAR(s.ship.usedcargospace, 10.3, 1e-9);
  auto& next = chunk(20);
  touch(next);
  EXPECT_EQ(status(), frame::tr("We have no more room for cargo") + "!");
  EXPECT_NEAR(galactic::holdInUse(frame::app().myCargo), 10.3, 1e-9);
}

// The gauge read the old hold when "cg.json" gave nothing: a hold file lost
// or damaged after the hub load showed cargo that no trade could sell.
TEST_F(ScenarioGalacticPickupHold, AHoldFileThatGivesNothingEmptiesTheHoldAndADamagedOneIsKept) {
  // The same optional is both what is put on disk and what is expected in the ".bad" file. The
  // missing case has to run first: a ".bad" file left by the other case would still be there and
  // fail it.
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // nothing: no file
  } cases[] = {{"missing", std::nullopt}, {"undecodable", std::string("not a saved table")}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    gs().ship.maxcargo = 10;
    // Four units in memory beforehand make the emptying visible; otherwise an untouched empty hold
    // would pass as well.
    setHold(Table::array({lot(16, gold(), 4)}));
    std::string path = eng::documentPath(frame::files::CARGO);
    std::filesystem::remove(path);
    if (c.bytes) {
      ASSERT_TRUE(eng::writeFileAtomic(path, *c.bytes));
    }
    galactic::updateCargo();
    EXPECT_EQ(frame::app().myCargo, Table::array());
    EXPECT_EQ(gui::value("CARGO"), 0);
    // Without a file no ".bad" copy may appear, so both sides are empty optionals. The undecodable
    // bytes must turn up there unchanged.
    EXPECT_EQ(eng::readFile(path + ".bad"), c.bytes);
  }
}

// ---- cargo pods ----

class ScenarioGalacticPickupPods : public ScenarioGalacticPickupHold {
protected:
  // The shift of 50 for each object already in starbases keeps pods placed one after another from
  // sharing a spot.
  Obj& pod() { return addObject("cargo", {}, float(gs().sector.starbases.size()) * 50); }
  double credits() { return setting("credits"); }
};

// The first draw, 1 to 7, picks the outcome: 1 and 2 give credits, 3 a torpedo, 4 a fuel cell, 5
// to 7 goods. Hold, torpedoes and energy are set anew in each round so that no outcome meets a
// full store.
TEST_F(ScenarioGalacticPickupPods, EachOutcomeOfTheDrawAndThePodAlwaysGoes) {
  auto& s = gs();
  s.ship.maxcargo = 10;
  s.ship.maxTorpedoes = 5;
  s.ship.weapons = 1;  // lasers: the torpedo count shows when torpedoes are next selected
  auto cell6 = gui::cell("RBAR", 6);
  int sector = galactic::currentSector();
  for (int outcome : {1, 2, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE(outcome);
    setHold(Table::array({lot(1, "Nothing held", 1)}));
    settings()["missiles"] = 2;
    s.ship.energy = 100;
    double c0 = credits(), found = setting("itemsFound");
    auto& p = pod();
    // Seeding comes after the pod is placed, so the outcome is the next number drawn. The returned
    // copy stands just past that draw and predicts the amount or commodity drawn after it.
    auto rest = force(1, 7, outcome);
    touch(p);
    EXPECT_EQ(setting("itemsFound"), found + 1);
    if (outcome <= 2) {
      // The amount is the second draw, 20 to 100, plus 50 for each sector number: a draw of 35 in
      // sector 2 would pay 135.
      int c = int(rest.range(20, 100)) + 50 * sector;
      EXPECT_EQ(status(), "We picked up " + std::to_string(c) + " credits!");
      EXPECT_EQ(credits(), c0 + c);
    } else if (outcome == 3) {
      EXPECT_EQ(status(), "We picked up a torpedo!");
      auto saved = frame::PlayerRecords::fresh(frame::Record::settings);
      ASSERT_TRUE(saved);
      EXPECT_EQ(frame::checkedNumber(*saved, "missiles", 0, 0, 1e9), 3) << "saved at once";
      EXPECT_EQ(gui::cell("RBAR", 6)->caption, cell6->caption);
    } else if (outcome == 4) {
      EXPECT_EQ(status(), "We picked up a fuel cell!");
      EXPECT_EQ(s.ship.energy, s.ship.maxenergy);
    } else {
      // For goods the second draw picks one of commodities 1 to 38. One whole unit joins the one
      // already held, hence the sum of 2.
      std::string name = s.content->commodity(int(rest.range(1, 38)))->name;
      EXPECT_EQ(status(), "We picked up some " + name + "!");
      auto saved = frame::PlayerRecords::fresh(frame::Record::cargo);
      ASSERT_TRUE(saved);
      EXPECT_EQ(galactic::holdInUse(*saved), 2);
    }
    h->advance(100);
    EXPECT_FALSE(p.alive());
  }
}

// Torpedoes stand at 4 of 4 and the hold at 10 of 10, so neither find can be stored. The pods go
// all the same, whereas a refused ore chunk stays on the map.
TEST_F(ScenarioGalacticPickupPods, WhatDoesNotFitIsLostWithThePod) {
  auto& s = gs();
  s.ship.maxcargo = 10;
  s.ship.maxTorpedoes = 4;
  s.ship.weapons = 2;
  settings()["missiles"] = 4;
  auto& a = pod();
  force(1, 7, 3);
  touch(a);
  EXPECT_EQ(status(), "Torpedo hold is full!");
  EXPECT_EQ(setting("missiles"), 4);

  setHold(Table::array({lot(10, "Copper", 10)}));
  auto& b = pod();
  force(1, 7, 6);
  touch(b);
  EXPECT_EQ(status(), frame::tr("We have no more room for cargo") + "!");
  EXPECT_EQ(galactic::holdInUse(frame::app().myCargo), 10);
  h->advance(100);
  EXPECT_FALSE(a.alive());
  EXPECT_FALSE(b.alive());
}

// With weapon 2 selected the bar shows the torpedo count, so the pick-up must redraw cell 6 from 6
// to 7 at once.
TEST_F(ScenarioGalacticPickupPods, ATorpedoShowsOnTheBarWhileTorpedoesAreSelected) {
  auto& s = gs();
  s.ship.maxTorpedoes = 9;
  s.ship.weapons = 2;
  settings()["missiles"] = 6;
  force(1, 7, 3);
  touch(pod());
  ASSERT_TRUE(gui::cell("RBAR", 6));
  EXPECT_EQ(gui::cell("RBAR", 6)->icon, 180);
  EXPECT_EQ(gui::cell("RBAR", 6)->caption, "7");
}

TEST_F(ScenarioGalacticPickupPods, GoodsOfAHeldNameRaiseThatLot) {
  auto& s = gs();
  s.ship.maxcargo = 10;
  // This first seeding only looks ahead, to learn which commodity follows a 5, so that the hold
  // can be given a lot of just that name.
  auto rest = force(1, 7, 5);
  int k = int(rest.range(1, 38));
  std::string name = s.content->commodity(k)->name;
  setHold(Table::array({lot(k, name, 2)}));
  // The search for a seed starts from 1 each time and so finds the same one. This rewinds the
  // generator, and the pod draws the commodity seen above: 2 + 1 makes 3 in a single lot.
  force(1, 7, 5);
  touch(pod());
  ASSERT_EQ(frame::app().myCargo.size(), 1u);
  EXPECT_EQ(frame::numField(frame::app().myCargo[0], 5), 3);
}

// The whole chain without touch(): aim, mine, then fly into what is left. The rock's metalPercent
// of 60 becomes a chunk of 0.6 units.
TEST_F(ScenarioGalacticPickupHold, MiningAnOreAsteroidAndFlyingIntoTheChunkFillsTheHold) {
  auto& s = gs();
  s.ship.maxcargo = 10;
  setHold(frame::Table::array());
  // addObject counts from 4000 east of the ship, so -4000 + 1200 puts the rock 1200 away from it.
  auto& rock = addObject("asteroid", [](galactic::SpawnRecord& r) {
    r.name = "16~Gold";
    r.commodity = 16;
    r.strength = 200;
    r.metalPercent = 60;
  }, -4000 + 1200, galactic::ListId::asteroids);
  eng::TouchEvent e;
  ASSERT_TRUE(galactic::onTapAsteroid(rock, e));
  h->step(3);
  ASSERT_TRUE(s.play.miningRecticle);
  e.phase = eng::TouchPhase::Ended;
  galactic::onTapAsteroid(rock, e);
  EXPECT_FALSE(s.play.miningRecticle && s.play.miningRecticle->position()) << "lifting the finger takes the reticle away";
  e.phase = eng::TouchPhase::Began;
  galactic::onTapAsteroid(rock, e);
  h->step(3);
  ASSERT_TRUE(s.play.miningRecticle && s.play.miningRecticle->position()) << "and the next aim shows it again";
  h->runUntil([&] { return !rock.alive(); }, 2000, "the asteroid to be mined");
  ASSERT_FALSE(s.sector.cargoes.empty());
  auto& chunk = *s.sector.cargoes.back();
  auto at = *chunk.pos();
  // The ship is moved onto the chunk and the physics contact does the rest. The position was
  // copied first because the chunk disappears once it is picked up.
  s.sector.tileMap->glideTo(s.ship.player, at.x, at.y, 1);
  h->runUntil([&] { return !chunk.alive(); }, 1000, "the chunk to be picked up");
  EXPECT_NEAR(galactic::holdInUse(frame::app().myCargo), 0.6, 1e-9);
}
