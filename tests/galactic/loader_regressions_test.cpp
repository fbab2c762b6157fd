// Saved sectors and holds the loaders' fuzzing found faults with, kept as cases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "galactic/save/sector_save.h"
#include "galactic/windows/trade_rules.h"

namespace {

// Builds a record holding one enemy group of 14 values, with the mission number in the sixth
// place. Position, damage and asteroids are left out, and the record must read without them.
frame::Table enemyWithMission(double mission) {
  return frame::Table::parse(R"({"enemy":["enemy",10,20,1,0,)" + frame::Table(mission).dump() +
                             R"(,100,0,0,"normal",0,0,1,0]})");
}

}  // namespace

TEST(UnitGalacticSave, AMissionNumberNoMissionHasReadsAsNoneAndOneNoIntHoldsIsDamage) {
  struct Case {
    double stored;
    std::optional<int> read;  // none: the record is damaged
  };
  // 3e9 is past the largest 32-bit int, 2147483647, so the record is damaged, as it is for 1e20
  // and -1e20. 5e6 fits an int but names no mission and reads as 0, while 2.5 loses its fraction
  // and reads as 2.
  for (auto c : {Case{1e20, {}}, Case{-1e20, {}}, Case{3e9, {}}, Case{5e6, 0}, Case{7, 7}, Case{2.5, 2}}) {
    auto s = galactic::readSectorSave(enemyWithMission(c.stored));
    ASSERT_EQ(s.has_value(), c.read.has_value()) << c.stored;
    // A damaged record has no save to look into, and the line above has already checked that this
    // was expected.
    if (!s) continue;
    ASSERT_EQ(s->enemy.size(), 1u) << c.stored;
    EXPECT_EQ(s->enemy[0].inMission, *c.read) << c.stored;
  }
}

// One group of each restored kind, each value as the game writes it.
frame::Table wellFormed() {
  // The enemy list is flat, with 14 values to a group, so slot 15 is the kind of the second group.
  // An asteroid group takes 9 values. The tests below count slots from 1.
  return frame::Table::parse(R"({"playerx":100,"playery":200,"damage":[0,0,0,0,0,0,0,0,0,0],
    "enemy":["enemy",10,20,1,0,0,100,0,0,"normal",0,0,1,0, "platform",30,40,3,0,0,900,0,50,0,10,100,3,2],
    "asteroids":["asteroid",50,60,9,0,60,1000,72,"16~Gold"]})");
}

TEST(UnitGalacticSave, DamageRefusesTheWholeRecordWhileOlderTolerancesStay) {
  using frame::Table;
  struct Case {
    const char* what;
    std::function<void(Table&)> change;
    bool damaged;
  };
  // Slots are counted from 1 and the list from 0, hence the subtraction. The returned change holds
  // copies of the slot and value, since it runs after this call has ended.
  auto ship = [](int slot, Table v) { return [slot, v](Table& t) { t["enemy"][size_t(slot - 1)] = v; }; };
  auto rock = [](int slot, Table v) { return [slot, v](Table& t) { t["asteroids"][size_t(slot - 1)] = v; }; };
  // Replaces the whole enemy list with n copies of one sound group, so that only the number of
  // groups can cause a refusal: 2000 groups, or 28000 values, pass and 2001 do not.
  auto groups = [](int n) {
    return [n](Table& t) {
      Table e = Table::array();
      for (int i = 0; i < n; ++i)
        for (auto& v : Table::array({"enemy", 10, 20, 1, 0, 0, 100, 0, 0, "normal", 0, 0, 1, 0})) e.push_back(v);
      t["enemy"] = e;
    };
  };
  // A wrong type or an unusable number refuses the whole record, while some gaps are tolerated. A
  // null strength is damage, yet a null attitude or home is not, and an unknown kind or an
  // unfinished last group still reads.
  const Case cases[] = {
      {"as written", [](Table&) {}, false},
      {"no enemy list", [](Table& t) { t.erase("enemy"); }, true},
      {"enemy a table", [](Table& t) { t["enemy"] = Table::object(); }, true},
      {"enemy a text", [](Table& t) { t["enemy"] = "none"; }, true},
      {"asteroids a number", [](Table& t) { t["asteroids"] = 5; }, true},
      {"no asteroids", [](Table& t) { t.erase("asteroids"); }, false},
      {"damage a number", [](Table& t) { t["damage"] = 3; }, true},
      {"damage with a text", [](Table& t) { t["damage"][1] = "x"; }, true},
      {"no damage list", [](Table& t) { t.erase("damage"); }, false},
      {"position a text", [](Table& t) { t["playerx"] = "far"; }, true},
      {"position missing", [](Table& t) { t["playerx"] = nullptr; }, true},
      {"x a text", ship(2, "10"), true},
      {"strength NaN as text", ship(7, "NaN"), true},
      {"strength missing", ship(7, nullptr), true},
      {"rotation 1e39", ship(5, 1e39), true},
      {"x beyond 1e9", ship(2, 2e9), true},
      {"kind a number", ship(1, 5), true},
      {"attitude a text", ship(13, "friendly"), true},
      {"home a text", ship(14, "planet"), true},
      {"a list in a group", ship(3, Table::array({Table::array({20})})), true},
      {"a truth value in a group", ship(8, true), true},
      {"a list in the trailing part", [](Table& t) { t["enemy"].push_back(Table::array()); }, true},
      {"asteroid x a text", rock(2, "50"), true},
      {"asteroid strength missing", rock(7, nullptr), true},
      {"2,001 groups", groups(2001), true},
      {"2,000 groups", groups(2000), false},
      {"unknown kind", ship(15, "freighter"), false},
      {"missing attitude", ship(13, nullptr), false},
      {"home enemy", ship(14, "enemy"), false},
      {"missing home", ship(14, nullptr), false},
      {"negative strength", ship(7, -50), false},
      {"trailing partial", [](Table& t) { t["enemy"].push_back("enemy"); t["enemy"].push_back(4); }, false},
  };
  for (auto& c : cases) {
    // Each case starts from a fresh record, so one change cannot carry over into the next.
    Table t = wellFormed();
    c.change(t);
    auto read = galactic::readSectorRecord(t);
    EXPECT_EQ(!read.save, c.damaged) << c.what << ": " << read.damage;
    // The damage text must be present exactly when the save is absent, so a caller can go by
    // either.
    EXPECT_EQ(read.damage.empty(), !c.damaged) << c.what;
  }
}

TEST(UnitGalacticSave, FiguresComeIntoTheRangesTheirUsesHold) {
  using frame::Table;
  struct Case {
    int slot;
    double stored;
    std::function<double(const galactic::SavedShip&)> field;
    double read;
  };
  // Rotation wraps into 0 up to but not including 360: 7200.5 less 20 turns is 0.5, and -90
  // becomes 270. The tiny negative must give 0, since adding 360 to it would round to 360 itself.
  // The other figures are mostly held at their limits, so a y of 9e8 reads as 64000, whereas an x
  // of 2e9 in the test above damages the record.
  const Case cases[] = {
      {5, 7200.5, [](auto& s) { return s.rotation; }, 0.5},
      {5, -90, [](auto& s) { return s.rotation; }, 270},
      {5, 1e8, [](auto& s) { return s.rotation; }, 280},
      {5, -1e-20, [](auto& s) { return s.rotation; }, 0},
      {13, 7, [](auto& s) { return s.friendly; }, 4},
      {13, -3, [](auto& s) { return s.friendly; }, 0},
      {7, -50, [](auto& s) { return s.strength; }, 0},
      {7, 5e8, [](auto& s) { return s.strength; }, 1e7},
      {8, -1, [](auto& s) { return s.shields; }, 0},
      {9, 2e7, [](auto& s) { return s.firepower; }, 1e7},
      {11, 9e8, [](auto& s) { return s.xp; }, 1e7},
      {12, -9e8, [](auto& s) { return s.reward; }, 0},
      {14, 3.5, [](auto& s) { return s.planetID; }, 0},
      {2, -400, [](auto& s) { return s.x; }, 0},
      {3, 9e8, [](auto& s) { return s.y; }, 64000},
      {4, 0, [](auto& s) { return s.frame; }, 1},
  };
  for (auto& c : cases) {
    Table t = wellFormed();
    // The slot always falls in the first enemy group, which is the one read back below.
    t["enemy"][size_t(c.slot - 1)] = c.stored;
    auto s = galactic::readSectorSave(t);
    // The list must hold a ship before its first entry is used.
    ASSERT_TRUE(s && !s->enemy.empty()) << c.slot << " " << c.stored;
    EXPECT_EQ(c.field(s->enemy[0]), c.read) << "value " << c.slot << " stored as " << c.stored;
  }
}

TEST(UnitGalacticHold, AHoldFarOverItsRoomStillReadsAsAPercentage) {
  // One lot of a billion units in a hold of 25: no int holds the percentage.
  frame::Table hold = frame::Table::parse(R"([[3,3,"Water",14,1000000000,280]])");
  // 1000000000 / 25 is a ratio of 40000000, or 4000000000 percent, above the int limit of
  // 2147483647.
  EXPECT_EQ(galactic::fillText(galactic::fillRatio(hold, 25)), "Cargo: 4000000000%");
}

TEST(UnitGalacticHold, TheFillTextHoldsAnyShareAsAWholePercentage) {
  struct Case {
    double ratio;
    const char* text;
  };
  // 42.5 percent shows as 42. 1e9 / 1e-300 overflows to infinity and shows the same cap as 1e13,
  // whose percentage is exactly 1e15. NaN and negative ratios show as 0.
  for (auto c : {Case{0.425, "Cargo: 42%"}, Case{1e9 / 1e-300, "Cargo: 1000000000000000%"},
                 Case{std::nan(""), "Cargo: 0%"}, Case{-2, "Cargo: 0%"}, Case{1e13, "Cargo: 1000000000000000%"}})
    EXPECT_EQ(galactic::fillText(c.ratio), c.text) << c.ratio;
}
