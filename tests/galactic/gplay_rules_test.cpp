// The plain rules of galactic play: the stored sector's check, the ship's
// figures, the saved sector's format, where the ship starts, and the point
// layouts of rings and lines.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/records.h"
#include "galactic/world/lifecycle.h"
#include "galactic/save/sector_save.h"
#include "galactic/session.h"
#include "galactic/world/ship_figures.h"
#include "galactic/world/spawners.h"

using frame::Table;

// Only a whole number from 1 to 40 passes through acceptedSector; anything else turns into sector
// 1. The check goes by value and not by stored type, so 39.0 is taken as 39 while 2.5, a text, a
// null and a missing key all read as 1.
TEST(UnitGalacticSector, OnlyAWholeNumberOneToFortyIsAccepted) {
  struct Case {
    Table stored;
    int sector;
  };
  for (const Case& c : {Case{0, 1}, Case{41, 1}, Case{95, 1}, Case{2.5, 1}, Case{"x", 1}, Case{40, 40},
                        Case{nullptr, 1}, Case{-3, 1}, Case{17, 17}, Case{39.0, 39}}) {
    Table settings = {{"sector", c.stored}};
    EXPECT_EQ(galactic::acceptedSector(settings), c.sector) << c.stored.dump();
  }
  EXPECT_EQ(galactic::acceptedSector(Table::object()), 1);
  // The file name is built from the accepted number and never from the stored text, so a path-like
  // value cannot steer it: "../st2" reads as 1 and gives "1.json".
  EXPECT_EQ(galactic::sectorFileName(galactic::acceptedSector({{"sector", "../st2"}})), "1.json");
}

namespace {

// A galactic fleet row with round figures, levels set per kind.
Table shipRow(int level) {
  // Fields are numbered from 1 while the array counts from 0, so set takes one off. The row is
  // filled with zeros to its full length first, because set writes into existing places.
  Table row = Table::array();
  for (int f = 1; f <= frame::gship::FIELD_COUNT; ++f) row.push_back(0);
  auto set = [&](int f, Table v) { row[size_t(f - 1)] = v; };
  using namespace frame::gship;
  set(CLASS, "Scout");
  set(NAME, "Test");
  set(ENERGY, 1000);
  set(SHIELDS, 500);
  set(HULL, 300);
  set(TURRET_MOUNT, 4);
  set(TORPEDO_HOLD, 20);
  set(MAX_SPEED, 10);
  set(CARGO, 50);
  set(RECHARGE, 2);
  set(TURN_RATE, 7);
  set(BEAM, 1);
  set(MISSILE, 1);
  // The gain differs per kind, which lets a case show which level went into which figure. At level
  // 2 energy gains 2 x 10 and becomes 1020, while cargo gains 2 x 100 and becomes 250.
  for (int k = 1; k <= 10; ++k) {
    set(levelField(k), level);
    set(gainField(k), 10 * k);
  }
  return row;
}

}  // namespace

// Runs shipFigures over ship number, difficulty and level together, since one figure can depend on
// several of them. Ship 16 on hard at level 1 has max speed 10 + 50 = 60, so its enemy speed is
// (42 + 0.03) x 1.1 = 46.233, and its turn rate is (7 + 70 - 2) x 1.2 = 90. An unlisted difficulty
// turns at the normal 0.9 but slows at the 0.96 of hard.
TEST(UnitGalacticShipFigures, ShipByDifficultyByLevels) {
  galactic::BeamRow beam;
  beam.weaponClass = 2;
  beam.shieldDamage = 10;
  beam.hullDamage = 4;
  beam.range = 600;
  beam.rateOfFire = 5.6;
  beam.energy = 3;
  beam.projectile = 2;
  galactic::MissileRow missile;
  missile.shieldDamage = 20;
  missile.hullDamage = 10;
  missile.frame = 5;
  struct Case {
    int ship;
    const char* difficulty;
    int level;
    double maxenergy, maxcargo, turn, enemySpeed, decel;
    int turret, offset;
  };
  // rank 3 throughout: enemy speed 0.7 x max speed + 0.03
  const Case cases[] = {
      {1, "easy", 0, 1000, 50, 5 * 0.6, (7 + 0.03) * 0.7, 0.9, 0, 0},
      {1, "normal", 2, 1020, 250, (7 + 2 * 70 - 2) * 0.9, 0.7 * (10 + 2 * 50) + 0.03, 0.92, 0, 0},
      {16, "hard", 1, 1010, 150, (7 + 70 - 2) * 1.2, (0.7 * 60 + 0.03) * 1.1, 0.96, 0, 0},
      {17, "normal", 0, 1000, 50, 5 * 0.9, 7.03, 0.92, 4, 30},
      {21, "other", 0, 1000, 50, 5 * 0.9, 7.03, 0.96, 4, 50},
  };
  // The turret and its offset follow the ship number alone in these cases: 1 and 16 have none,
  // while 17 and 21 carry the row's mount of 4 at different offsets.
  for (const Case& c : cases) {
    auto f = galactic::shipFigures(shipRow(c.level), c.ship, &beam, &missile, frame::difficultyOf(c.difficulty), 3);
    SCOPED_TRACE(std::to_string(c.ship) + " " + c.difficulty + " level " + std::to_string(c.level));
    EXPECT_DOUBLE_EQ(f.maxenergy, c.maxenergy);
    EXPECT_DOUBLE_EQ(f.maxshields, 500 + 20.0 * c.level);
    EXPECT_DOUBLE_EQ(f.maxTorpedoes, 20 + 40.0 * c.level);
    EXPECT_DOUBLE_EQ(f.maxcargo, c.maxcargo);
    EXPECT_NEAR(f.shipTurnRate, c.turn, 1e-9);
    EXPECT_NEAR(f.enemySpeed, c.enemySpeed, 1e-9);
    EXPECT_DOUBLE_EQ(f.shipDecceleration, c.decel);
    EXPECT_DOUBLE_EQ(f.turboMaxSpeed, 1.65 * f.shipMaxSpeed);
    EXPECT_DOUBLE_EQ(f.shipAcceleration, 0.9);
    EXPECT_EQ(f.playerTurret, c.turret);
    EXPECT_EQ(f.playerTurretOffset, c.offset);
    EXPECT_DOUBLE_EQ(f.playerRange, 700);
    EXPECT_NEAR(f.shootDelay, 300, 1e-9);
    // With the beam above this comes to (6 + 10 + 4) x 2 = 40, the 10 and 4 being its shield and
    // hull damage.
    EXPECT_DOUBLE_EQ(f.shotStrength, (6 + 10 + 4) * 2);
    EXPECT_DOUBLE_EQ(f.missileStrength, 45);
    EXPECT_EQ(f.weaponDischargeRate[0][4], 3);
    EXPECT_EQ(f.weaponDischargeRate[1][0], 0);
  }
  // A fleet row naming a beam the tables lack keeps the start values.
  auto bare = galactic::shipFigures(shipRow(0), 1, nullptr, nullptr, frame::Difficulty::Normal, 1);
  EXPECT_DOUBLE_EQ(bare.playerRange, 400);
  EXPECT_DOUBLE_EQ(bare.shotStrength, 1);
}

// A lot counts by its fifth value, so the sum is 12.5 + 3 = 15.5. A row too short to have one adds
// nothing and does not stop the sum.
TEST(UnitGalacticShipFigures, HoldInUseSumsTheLots) {
  Table hold = Table::array({Table::array({1, "Gold", 16, 100, 12.5}), Table::array({2, "Ore", 3, 50, 3}),
                             Table::array({"short"})});
  EXPECT_DOUBLE_EQ(galactic::cargoInUse(hold), 15.5);
  EXPECT_DOUBLE_EQ(galactic::cargoInUse(Table::array()), 0);
}

// Objects are stored as one flat list without separators, so a reader finds them only by the fixed
// group size: two ships take 2 x 14 = 28 values and one asteroid takes 9. A change in group length
// shifts everything after it.
TEST(UnitGalacticSave, RoundTripKeepsGroupsOfFourteenAndNine) {
  galactic::SectorSave s;
  s.playerx = 1000;
  s.playery = 2000.5;
  s.damage[3] = 2;
  s.enemy.push_back({"enemy", 500, 600, 12, 45, 7, 80.5, 40, 30, "chicken", 20, 90, 0, 3});
  s.enemy.push_back({"platform", 700, 800, 3, 0, 0, 1200, 0, 250, "", 10, 100, 3, 2});
  s.asteroids.push_back({300, 400, 4, 90, 60, 1300, 72, "16~Gold"});
  Table t = galactic::toTable(s);
  ASSERT_EQ(t["enemy"].size(), 28u);
  // Place 23 is 14 + 9, the tenth value of the second group.
  EXPECT_EQ(t["enemy"][23], 0) << "a platform saves 0 for its aggression";
  ASSERT_EQ(t["asteroids"].size(), 9u);
  // Going through text and back makes the test cover what a file would hold, number types
  // included, and not just the table in memory.
  auto back = galactic::readSectorSave(Table::parse(t.dump()));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back->playerx, 1000);
  EXPECT_EQ(*back->playery, 2000.5);
  EXPECT_EQ(back->damage[3], 2);
  ASSERT_EQ(back->enemy.size(), 2u);
  EXPECT_EQ(back->enemy[0].agression, "chicken");
  EXPECT_EQ(back->enemy[0].strength, 80.5);
  EXPECT_EQ(back->enemy[0].inMission, 7);
  EXPECT_EQ(back->enemy[1].kind, "platform");
  EXPECT_EQ(back->enemy[1].planetID, 2);
  EXPECT_EQ(back->enemy[1].friendly, 3);
  ASSERT_EQ(back->asteroids.size(), 1u);
  EXPECT_EQ(back->asteroids[0].name, "16~Gold");
  EXPECT_EQ(back->asteroids[0].metalPercent, 60);
}

// Feeds the reader damaged and partial data. A bad value is replaced or brought into range, a
// group of unknown kind is dropped whole, and neither may move the borders of the groups that
// follow.
TEST(UnitGalacticSave, OlderFilesTolerancesReadAsBeforeWithoutShiftingTheRest) {
  Table good = Table::array({"enemy", 100, 200, 5, 0, 0, 300, 50, 20, "normal", 10, 50, 1, 0});
  Table t = {{"playerx", 7}, {"damage", Table::array({1, 2, 3})}};
  Table e = Table::array();
  // Appends a group's values one by one, because the stored list is flat and not a list of groups.
  auto add = [&](Table g) {
    for (auto& v : g) e.push_back(v);
  };
  add(good);
  Table unknown = good;
  unknown[0] = "ship";
  add(unknown);
  Table odd = good;
  odd[3] = 999;          // frame beyond the sheet
  odd[4] = -90;          // rotation below 0
  odd[12] = nullptr;     // attitude missing
  odd[13] = "enemy";     // home planet as a text
  odd[9] = 42;           // aggression of the wrong type
  odd[6] = 5e8;          // strength beyond what a ship holds
  add(odd);
  e.push_back("enemy");  // a trailing partial group
  e.push_back(1);
  t["enemy"] = e;
  Table a = Table::array();
  // 105 groups of nine plus one stray value; the reader stops at 99 asteroids and ignores the
  // rest.
  for (int i = 0; i < 105; ++i)
    for (auto v : Table::array({"asteroid", i, i, 9, 0, 0, 1000, 50, "asteroid"})) a.push_back(v);
  a.push_back("asteroid");
  t["asteroids"] = a;
  auto s = galactic::readSectorSave(t);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->playerx) << "half a position is no position";
  // A short damage list is filled up with zeros to ten entries.
  EXPECT_EQ(s->damage, (std::vector<double>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
  // The unknown "ship" group is gone and the odd one has moved up to index 1. Its values below are
  // right only if the reader skipped exactly 14 values.
  ASSERT_EQ(s->enemy.size(), 2u);
  EXPECT_EQ(s->enemy[0].x, 100);
  // Frame 999 is cut to 64, and on the next line the rotation of -90 is wrapped by a full turn to
  // 270 instead of being cut to 0.
  EXPECT_EQ(s->enemy[1].frame, 64);
  EXPECT_EQ(s->enemy[1].rotation, 270);
  EXPECT_EQ(s->enemy[1].friendly, 1);
  EXPECT_EQ(s->enemy[1].planetID, 0);
  EXPECT_EQ(s->enemy[1].agression, "normal");
  EXPECT_EQ(s->enemy[1].strength, galactic::MAX_SHIP_FIGURE);
  EXPECT_EQ(s->asteroids.size(), 99u);
  // A table that is a list and not an object gives no save at all.
  EXPECT_FALSE(galactic::readSectorSave(Table::array({1, 2})));
}

// Each case sets its expected source together with those ranking below it, so a swapped order
// shows up. Training wins with its fixed point, then the gate, the saved position, the player row
// and last the random point.
TEST(UnitGalacticStart, PositionPrecedence) {
  eng::Vec2 gate{1, 1}, saved{2, 2}, row{3, 3}, random{4, 4};
  struct Case {
    bool training;
    bool hasGate, hasSaved, hasRow;
    eng::Vec2 expected;
  };
  const Case cases[] = {
      {true, true, true, true, {32000, 32000}}, {false, true, true, true, gate}, {false, false, true, true, saved},
      {false, false, false, true, row},         {false, false, false, false, random},
  };
  for (const Case& c : cases) {
    galactic::StartChoices ch;
    ch.training = c.training;
    if (c.hasGate) ch.besideGate = gate;
    if (c.hasSaved) ch.saved = saved;
    if (c.hasRow) ch.playerRow = row;
    auto p = galactic::startPosition(ch, [&] { return random; });
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
  }
}

// The step is 360 / count whatever the arc: 0 to 90 with count 4 steps by 90 and gives two points,
// not five. A full ring of 12 gives 13, as 360 is reached exactly, but 7 steps of 360 / 7 miss the
// end by rounding and give 7. Count 0 gives no points.
TEST(UnitGalacticLayout, CirclePointCounts) {
  struct Case {
    double start, end;
    int count;
    size_t points;
  };
  // Summed steps that land on 360 include the end point on top of the first.
  for (Case c : {Case{0, 360, 12, 13}, Case{0, 360, 8, 9}, Case{0, 360, 13, 14}, Case{0, 360, 7, 7},
                 Case{0, 360, 11, 11}, Case{0, 360, 1, 2}, Case{0, 90, 4, 2}, Case{90, 0, 4, 2}, Case{0, 360, 0, 0}}) {
    auto pts = galactic::makeCircle(0, 0, c.start, c.end, 100, c.count);
    EXPECT_EQ(pts.size(), c.points) << c.start << " to " << c.end << " in " << c.count;
  }
  auto ring = galactic::makeCircle(10, 20, 0, 360, 500, 12);
  EXPECT_NEAR(ring[0].x, 10, 1e-3);
  EXPECT_NEAR(ring[0].y, 520, 1e-3) << "angle 0 lies below the centre";
  // Twelve points lie 30 degrees apart, so the fourth is at 90 degrees, to the right of the centre
  // at 10 + 500.
  EXPECT_NEAR(ring[3].x, 510, 1e-3);
  auto down = galactic::makeCircle(0, 0, 90, 0, 100, 4);
  EXPECT_NEAR(down[0].x, 100, 1e-3) << "a downward arc starts at its start angle";
  EXPECT_NEAR(galactic::makeCircle(0, 0, 0, 360, 0, 4)[0].y, 400, 1e-3) << "no radius reads as 400";
}

// The start point is left out and the end point is included: four points from 0 to 100 lie at 25,
// 50, 75 and 100. Equal ends still give the full count, all on the same spot, and without a count
// there are 50.
TEST(UnitGalacticLayout, LinePoints) {
  auto pts = galactic::makeLine(0, 0, 100, 0, 4);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_FLOAT_EQ(pts[0].x, 25);
  EXPECT_FLOAT_EQ(pts[3].x, 100);
  auto same = galactic::makeLine(5, 5, 5, 5, 3);
  ASSERT_EQ(same.size(), 3u);
  EXPECT_FLOAT_EQ(same[2].x, 5);
  EXPECT_EQ(galactic::makeLine(0, 0, 1, 1).size(), 50u);
}
