// The upgrade catalogue: its content, its growth from every size a stored
// catalogue can have, and levels bought staying with their ships.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "frame/file.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "harness/harness.h"
#include "meta/upgrade_catalogue.h"

namespace {

using frame::Table;
using namespace meta;

// Puts the rows catalogueBlock makes for one ship at the end, so where a block lands depends on
// the order of the calls and not on the ship's number.
void appendBlock(Table& rows, int ship) {
  for (auto& r : catalogueBlock(ship)) rows.push_back(r);
}

// A stored catalogue of n rows as an older game would have left it: the
// default, then the append-only growth of that version, then more blocks.
Table storedOfSize(std::size_t n) {
  Table rows = defaultCatalogue();
  // The default has 80 rows and a block ten, so the seven entries reach 150. Size 100 takes 11 and
  // 12, size 140 stops after the second 15, and size 170 uses all seven and two more blocks of 15.
  // The size is met exactly only for multiples of ten from 80 up.
  const std::vector<int> history = {11, 12, 12, 12, 15, 15, 15};
  for (int ship : history)
    if (rows.size() < n) appendBlock(rows, ship);
  while (rows.size() < n) appendBlock(rows, 15);
  return rows;
}

// Collects the price of each stored pair, whether or not the row offers that level. Field numbers
// count from 1 and bonuses alternate with prices, hence the minus one and the step of two.
std::vector<double> prices(const Table& row) {
  std::vector<double> p;
  for (std::size_t i = upgrade::FIRST_PRICE - 1; i < row.size(); i += 2) p.push_back(row[i].get<double>());
  return p;
}

// Levels are put on chosen rows before the growth and looked for after it. Rows 1 to 50 keep their
// place, rows 51 to 60 move down by ten and rows from 61 on by twenty, which makes room at 51 to
// 60 for ship 6 and at 71 to 80 for ship 8.
TEST(UnitMetaUpgradeCatalogue, GrowsFromEveryStoredSizeWithLevelsKeptOnTheirRows) {
  struct Case {
    const char* what;
    std::size_t start;  // 0: no stored catalogue
    // A stored catalogue may end up longer than a new player's 200 rows: 140 rows grow to 210 and
    // 170 to 220.
    std::size_t end;
    int steps;
    // Row bought before (from 1) -> where the level is found after.
    std::vector<std::pair<int, int>> moves;
  };
  // In the case of 170 rows the last one goes to 220 - 30 = 190, so twenty rows come in before it
  // and thirty after it.
  const std::vector<Case> cases = {
      {"new player", 0, 200, 7, {}},
      {"default size", 80, 200, 7, {{45, 45}, {51, 61}, {61, 81}, {80, 100}}},
      {"100 rows", 100, 200, 5, {{50, 50}, {55, 65}, {75, 95}, {100, 120}}},
      {"140 rows", 140, 210, 3, {{52, 62}, {140, 160}}},
      {"170 rows", 170, 220, 1, {{60, 70}, {61, 81}, {170, 220 - 30}}},
      {"complete", 200, 200, 0, {{51, 51}, {61, 61}, {200, 200}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Table rows = c.start == 0 ? defaultCatalogue() : storedOfSize(c.start);
    // storedOfSize(200) has the right length but not the blocks of ships 6 and 8 in their places,
    // so the complete case takes a default catalogue that has been grown once.
    if (c.start == 200) growCatalogue(rows = defaultCatalogue());
    // The level is written before the copy is taken, so the comparison of whole rows further down
    // includes it.
    for (auto [from, to] : c.moves) rows[from - 1][upgrade::BOUGHT - 1] = 1;
    Table before = rows;
    EXPECT_EQ(growCatalogue(rows), c.steps);
    ASSERT_EQ(rows.size(), c.end);
    for (auto [from, to] : c.moves) {
      EXPECT_EQ(rows[to - 1][upgrade::BOUGHT - 1], 1) << "row " << from << " should be at " << to;
      // The whole row moved, not only its level.
      EXPECT_EQ(rows[to - 1], before[from - 1]);
    }
    // Looking only at the expected places would miss a level copied to a second row, so the bought
    // rows of the whole catalogue are counted.
    int boughtRows = 0;
    for (auto& r : rows) boughtRows += r[upgrade::BOUGHT - 1].get<int>() > 0;
    EXPECT_EQ(boughtRows, int(c.moves.size())) << "a level appeared or vanished";
    // The price table's order holds from whatever size it grew.
    EXPECT_EQ(prices(rows[0]), (std::vector<double>{5000, 7000, 9000, 11000, 13000}));
    // The index of a row is (ship - 1) * 10 + kind - 1, so 6 and 16 are both kind 7, for ships 1
    // and 2, and the name differs between them.
    EXPECT_EQ(rows[6][upgrade::NAME - 1], "Battle Computer");
    EXPECT_EQ(rows[16][upgrade::NAME - 1], "Battle Computer Time");
    // Index 50 is the first row of ship 6, a block the growth puts in. Index 60 is the first row
    // of ship 7, which stood at 50 in the default.
    EXPECT_EQ(rows[50][upgrade::NAME - 1], "Energy");
    EXPECT_EQ(prices(rows[50])[0], 15000);
    EXPECT_EQ(prices(rows[60]), (std::vector<double>{6000, 9000, 11000, 14000, 19000}));
    // Ship 10's falling Warp step and ship 11's fractional range price.
    EXPECT_EQ(prices(rows[92]), (std::vector<double>{10000, 7000}));
    EXPECT_EQ(prices(rows[108]), (std::vector<double>{15000, 25000, 30500}));
    // A grown catalogue is never grown again.
    Table grown = rows;
    // The return value counts the steps taken, so 0 here means that catalogues of 210 and 220 rows
    // also pass as finished.
    EXPECT_EQ(growCatalogue(rows), 0);
    EXPECT_EQ(rows, grown);
  }
}

// A row can store more pairs than it offers: kind 4 of ship 1 has five bonuses but 3 levels. The
// number of levels therefore cannot be worked out from the row's length.
TEST(UnitMetaUpgradeCatalogue, RowsOfferTheirLevelsAndKeepUnofferedPairs) {
  Table rows = defaultCatalogue();
  growCatalogue(rows);
  struct Case {
    int ship, kind, levels;
    std::vector<double> bonuses;  // every stored pair
  };
  const std::vector<Case> cases = {
      {1, 1, 5, {250, 500, 750, 1000, 1250}},
      {1, 4, 3, {10, 20, 30, 40, 50}},
      {1, 5, 4, {100, 150, 200, 250, 300}},
      {2, 5, 4, {100, 200, 300, 400, 500}},
      {1, 6, 4, {0.25, 0.5, 0.75, 1, 1.25}},
      {1, 9, 1, {50}},
      {10, 10, 3, {1, 2, 3}},
      {20, 8, 4, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ship " + std::to_string(c.ship) + " kind " + std::to_string(c.kind));
    const Table* row = catalogueRow(rows, c.ship, c.kind);
    ASSERT_NE(row, nullptr);
    auto st = upgradeState(*row);
    EXPECT_EQ(st.levels, c.levels);
    EXPECT_EQ(st.bought, 0);
    std::vector<double> got;
    // Level l has its bonus in field 2 * l + 2, so a row of 13 fields gives levels 1 to 5 (field
    // 12) and stops before level 6 (field 14). The loop runs to the end of the row, past the
    // offered levels.
    for (int l = 1; 2 * l + 2 <= int(row->size()); ++l) got.push_back(levelBonus(*row, l));
    EXPECT_EQ(got, c.bonuses);
  }
  EXPECT_EQ(catalogueRow(rows, 21, 1), nullptr);
  // By arithmetic alone kind 11 of ship 1 would land on the first row of ship 2, so the lookup has
  // to check the range of the kind as well as that of the ship.
  EXPECT_EQ(catalogueRow(rows, 1, 11), nullptr);
}

// Every row of a grown catalogue against the price table, one line per
// group of ships: the prices of every stored level in thousands, the offered
// ones first and the unoffered ones in brackets, whose count outside the
// brackets is the row's number of levels.
TEST(UnitMetaUpgradeCatalogue, EveryRowHoldsThePriceTablesPricesAndLevels) {
  struct Line {
    const char* ships;
    // One cell for each kind, kind 1 first. A cell left out would be a null pointer, from which no
    // std::string may be built, so a new line needs all of them.
    std::array<const char*, UPGRADE_KINDS> cells;
  };
  // clang-format off
  const Line table[] = {
      {"1", {"5/7/9/11/13", "5/7/9/11 [13]", "5/7", "5/7/9 [11/13]", "5/7/9/11 [13]", "5/7/9/11 [13]", "5/7/9/11 [13]", "5/7/9/11", "5", "5"}},
      {"2", {"5/7/9/11/14", "5/7/9/11/14", "5/7", "5/7/9/11 [14]", "5/7/9/11 [14]", "5/7/9/11 [14]", "5/7/9/11 [14]", "5/7/9/14", "5", "5"}},
      {"3", {"5/7/9/11/15", "5/7/9/11/15", "5/7", "5/7/9/11/15", "5/7/9/11/15", "5/7/9/11/15", "5/7/9/11/15", "5/7/9/11", "5", "5/7"}},
      {"4", {"5/7/9/11/19", "5/7/9/11/19", "5/7", "5/7/9/11/19", "5/7/9/11/19", "5/7/9/11/19", "5/7/9/11/19", "5/7/9/11", "6", "5/7"}},
      {"5", {"5/7/9/11/19", "5/7/9/11/19", "5/7", "5/7/9/11/19", "5/7/9/11/19", "5/7/9/11/19", "5/7/9/11/19", "5/7/9/11", "7", "5/7"}},
      {"7", {"6/9/11/14/19", "6/9/11/14/19", "6/9", "6/9/11/14/19", "6/9/11/14/19", "6/9/11/14/19", "6/11/14/11/19", "6/9/14/15", "9/12", "6/11/14"}},
      {"9", {"7/11/14/16/19", "7/11/14/16/19", "7/11", "7/11/9/11/19", "7/11/9/11/19", "7/11/9/11/19", "11/7/9/11/19", "7/11/9/11", "11/15", "7/11/12"}},
      {"10", {"10/14/18/22/26", "10/14/18/22/26", "10/7", "10/14/18/22/26", "10/14/18/22/26", "10/14/18/22/26", "10/7/9/11/13", "10/14/18/22", "10/20/30", "10/7/24"}},
      {"11", {"10/14/18/22/26", "10/14/18/22/26", "10/7", "10/14/18/22/26", "10/14/18/22/26", "10/14/18/22/26", "15/10/12/15/20", "10/14/18/22", "15/25/30.5", "10/15/24"}},
      {"12, 13, 14", {"12/16/20/24/28", "12/16/20/24/28", "16/18", "12/16/20/24/30", "12/16/20/24/30", "12/16/20/24/30", "19/22/26/36/46", "20/34/36/38", "24/35/39", "10/15/24"}},
      {"6, 8, 15 to 20", {"15/16/20/24/28", "15/16/20/24/28", "16/18", "15/16/20/24/30", "15/16/20/24/30", "15/17/20/24/30", "19/22/26/36/46", "20/34/36/38", "24/35/39", "10/15/24"}},
  };
  // clang-format on
  auto shipsOf = [](const std::string& text) {
    std::vector<int> out;
    // Only two group labels are spelled out. Other text goes to std::stoi, which stops after the
    // first number, so a label such as "1, 2" would give ship 1 alone.
    if (text == "12, 13, 14") return std::vector<int>{12, 13, 14};
    if (text == "6, 8, 15 to 20") {
      out = {6, 8};
      for (int s = 15; s <= 20; ++s) out.push_back(s);
      return out;
    }
    return std::vector<int>{std::stoi(text)};
  };
  Table rows = defaultCatalogue();
  growCatalogue(rows);
  ASSERT_EQ(rows.size(), size_t(CATALOGUE_ROWS));
  std::set<int> covered;
  for (const Line& line : table)
    for (int ship : shipsOf(line.ships)) {
      covered.insert(ship);
      for (int kind = 1; kind <= UPGRADE_KINDS; ++kind) {
        std::string cell = line.cells[size_t(kind - 1)];
        std::vector<double> want;
        int offered = 0;
        bool bracket = false;
        std::string number;
        // The added space ends the last number of the cell, because a number is stored only once a
        // character other than a digit or a point follows it.
        for (char ch : cell + " ") {
          if (std::isdigit((unsigned char)ch) || ch == '.') {
            number += ch;
            continue;
          }
          // The number is stored before '[' is looked at, and bracket is not reset within a cell,
          // so prices in brackets have to come last. "5/7/9 [11/13]" gives five prices from 5000
          // to 13000 and offered = 3.
          if (!number.empty()) {
            want.push_back(std::stod(number) * 1000);
            offered += !bracket;
            number.clear();
          }
          if (ch == '[') bracket = true;
        }
        const Table* row = catalogueRow(rows, ship, kind);
        ASSERT_NE(row, nullptr) << ship << "/" << kind;
        EXPECT_EQ(prices(*row), want) << "ship " << ship << ", kind " << kind << ": " << cell;
        EXPECT_EQ(upgradeState(*row).levels, offered) << "ship " << ship << ", kind " << kind << ": " << cell;
      }
    }
  // Nine ships on lines of their own, three in one group and eight in the other make the 20.
  EXPECT_EQ(covered.size(), 20u) << "the table names every ship once";
}

TEST(UnitMetaUpgradeCatalogue, DamagedRowReadsWithinItsPairs) {
  struct Case {
    Table row;
    int levels, bought;
  };
  // Nine levels read as 5, and the 7 bought are held to those 5. A bought value of -3 reads as 0.
  // Text in the levels field gives 0 levels, which also takes the 1 bought down to 0.
  const std::vector<Case> cases = {
      {Table::array({9, 7, "Energy", 250, 5000}), 5, 5},
      {Table::array({2, -3, "Warp"}), 2, 0},
      {Table::array({"x", 1}), 0, 0},
      {Table::object(), 0, 0},
  };
  for (const auto& c : cases) {
    auto st = upgradeState(c.row);
    EXPECT_EQ(st.levels, c.levels) << c.row.dump();
    EXPECT_EQ(st.bought, c.bought) << c.row.dump();
  }
}

TEST(UnitMetaUpgradeCatalogue, LoadCreatesOnceAndKeepsFractionsAndDamagedFile) {
  harness::Harness h;
  Table first = loadCatalogue();
  ASSERT_EQ(first.size(), 200u);
  auto stored = frame::loadTable2(frame::files::UPGRADES);
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, first);
  // Index 5 is kind 6 of ship 1, whose first bonus would come back as 0 if the file kept whole
  // numbers only.
  EXPECT_EQ((*stored)[5][upgrade::bonusField(1) - 1].get<double>(), 0.25);

  (*stored)[12][upgrade::BOUGHT - 1] = 2;
  ASSERT_TRUE(saveCatalogue(*stored));
  EXPECT_EQ(loadCatalogue(), *stored) << "a complete catalogue is left row for row";

  // This is a table that can be saved and loaded but is not a list of rows, so only a look at its
  // content can tell that it is damaged.
  ASSERT_TRUE(frame::saveTable2(Table::object({{"not", "rows"}}), frame::files::UPGRADES));
  EXPECT_EQ(loadCatalogue().size(), 200u);
  EXPECT_TRUE(frame::loadTable2(std::string(frame::files::UPGRADES) + ".bad")) << "damaged catalogue kept";
}

}  // namespace

namespace {

// Kind names reach the screen through keys made at run time, which the
// sources' literal-key check cannot see.
TEST(UnitMetaUpgradeCatalogue, EveryKindAndFigureNameHasTenLanguages) {
  harness::Harness h;
  ASSERT_TRUE(frame::loadTranslations());
  Table rows = defaultCatalogue();
  growCatalogue(rows);
  std::set<std::string> keys = {"Max Warp", "Laser Level", "Max Impulse", "Upgrade", "Upgrade Energy"};
  for (auto& r : rows) {
    std::string n = upgradeState(r).name;
    // The shop shows "Lasers" where the row says "Lances", so the key that is looked up has to be
    // the shown one.
    keys.insert(n == "Lances" ? "Lasers" : n);
  }
  auto& t = frame::app().translations;
  for (auto& k : keys)
    for (auto& code : frame::languageCodes()) {
      auto it = t.find(k);
      // The order of the conditions matters: the iterator may be used only if find() found the
      // key, and at() would throw for a language that is not there.
      EXPECT_TRUE(it != t.end() && it->second.count(code) && !it->second.at(code).empty()) << k << " [" << code << "]";
    }
}

}  // namespace
