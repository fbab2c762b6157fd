#include "meta/upgrade_catalogue.h"

#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "frame/records.h"

namespace meta {

namespace {

// Prices in thousands of credits per kind, level order; the prices after
// "[" are stored with the row but never offered. One line per group of ships.
using PriceLine = std::array<const char*, UPGRADE_KINDS>;
// clang-format off
constexpr PriceLine SHIP1 = {"5/7/9/11/13", "5/7/9/11 [13]", "5/7", "5/7/9 [11/13]", "5/7/9/11 [13]",
                             "5/7/9/11 [13]", "5/7/9/11 [13]", "5/7/9/11", "5", "5"};
constexpr PriceLine SHIP2 = {"5/7/9/11/14", "5/7/9/11/14", "5/7", "5/7/9/11 [14]", "5/7/9/11 [14]",
                             "5/7/9/11 [14]", "5/7/9/11 [14]", "5/7/9/14", "5", "5"};
constexpr PriceLine SHIP3 = {"5/7/9/11/15", "5/7/9/11/15", "5/7", "5/7/9/11/15", "5/7/9/11/15",
                             "5/7/9/11/15", "5/7/9/11/15", "5/7/9/11", "5", "5/7"};
constexpr PriceLine SHIP4 = {"5/7/9/11/19", "5/7/9/11/19", "5/7", "5/7/9/11/19", "5/7/9/11/19",
                             "5/7/9/11/19", "5/7/9/11/19", "5/7/9/11", "6", "5/7"};
constexpr PriceLine SHIP5 = {"5/7/9/11/19", "5/7/9/11/19", "5/7", "5/7/9/11/19", "5/7/9/11/19",
                             "5/7/9/11/19", "5/7/9/11/19", "5/7/9/11", "7", "5/7"};
constexpr PriceLine SHIP7 = {"6/9/11/14/19", "6/9/11/14/19", "6/9", "6/9/11/14/19", "6/9/11/14/19",
                             "6/9/11/14/19", "6/11/14/11/19", "6/9/14/15", "9/12", "6/11/14"};
constexpr PriceLine SHIP9 = {"7/11/14/16/19", "7/11/14/16/19", "7/11", "7/11/9/11/19", "7/11/9/11/19",
                             "7/11/9/11/19", "11/7/9/11/19", "7/11/9/11", "11/15", "7/11/12"};
constexpr PriceLine SHIP10 = {"10/14/18/22/26", "10/14/18/22/26", "10/7", "10/14/18/22/26", "10/14/18/22/26",
                              "10/14/18/22/26", "10/7/9/11/13", "10/14/18/22", "10/20/30", "10/7/24"};
constexpr PriceLine SHIP11 = {"10/14/18/22/26", "10/14/18/22/26", "10/7", "10/14/18/22/26", "10/14/18/22/26",
                              "10/14/18/22/26", "15/10/12/15/20", "10/14/18/22", "15/25/30.5", "10/15/24"};
constexpr PriceLine SHIP12 = {"12/16/20/24/28", "12/16/20/24/28", "16/18", "12/16/20/24/30", "12/16/20/24/30",
                              "12/16/20/24/30", "19/22/26/36/46", "20/34/36/38", "24/35/39", "10/15/24"};
constexpr PriceLine SHIP15 = {"15/16/20/24/28", "15/16/20/24/28", "16/18", "15/16/20/24/30", "15/16/20/24/30",
                              "15/17/20/24/30", "19/22/26/36/46", "20/34/36/38", "24/35/39", "10/15/24"};
// clang-format on

const PriceLine& priceLine(int ship) {
  switch (ship) {
    case 1: return SHIP1;
    case 2: return SHIP2;
    case 3: return SHIP3;
    case 4: return SHIP4;
    case 5: return SHIP5;
    case 7: return SHIP7;
    case 9: return SHIP9;
    case 10: return SHIP10;
    case 11: return SHIP11;
    case 12: case 13: case 14: return SHIP12;
    default: return SHIP15;  // 6, 8 and 15 to 20
  }
}

const char* const KIND_NAMES[UPGRADE_KINDS] = {"Energy", "Shields", "Warp", "Torpedoes", "Lances",
                                               "Rate of Fire", "Battle Computer", "Impulse Drive", "Range",
                                               "Cargo Space"};

// The bonus is the total once level L is bought, not a step over L - 1.
double bonusOf(int ship, int kind, int level) {
  switch (kind) {
    case 1: return 250.0 * level;
    case 2: return 100.0 * level;
    case 4: return 10.0 * level;
    case 5: return ship == 1 ? 50.0 + 50.0 * level : 100.0 * level;
    case 6: return 0.25 * level;
    case 9: return 50.0 * level;
    default: return 1.0 * level;  // warp, battle computer, impulse, cargo
  }
}

Table makeRow(int ship, int kind) {
  std::string cell = priceLine(ship)[kind - 1];
  int offered = 0, level = 0;
  bool bracket = false;
  Table row = Table::array({0, 0, kind == 7 && ship != 1 ? "Battle Computer Time" : KIND_NAMES[kind - 1]});
  std::string token;
  std::istringstream in(cell);
  for (char ch; in.get(ch);) {
    if (ch == '[') bracket = true;
    if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.') token += ch;
    if ((ch == '/' || ch == ' ' || ch == ']') && !token.empty()) {
      ++level;
      if (!bracket) ++offered;
      row.push_back(frame::numberValue(bonusOf(ship, kind, level)));
      row.push_back(frame::numberValue(std::stod(token) * 1000));
      token.clear();
    }
  }
  if (!token.empty()) {
    ++level;
    if (!bracket) ++offered;
    row.push_back(frame::numberValue(bonusOf(ship, kind, level)));
    row.push_back(frame::numberValue(std::stod(token) * 1000));
  }
  row[0] = offered;
  return row;
}

void append(Table& rows, int ship) {
  for (auto& r : catalogueBlock(ship)) rows.push_back(std::move(r));
}

// Inserts a block so that its first row becomes row `firstRow` (from 1).
void insertAt(Table& rows, int firstRow, int ship) {
  auto block = catalogueBlock(ship);
  auto at = rows.begin() + std::min<std::ptrdiff_t>(firstRow - 1, std::ptrdiff_t(rows.size()));
  for (auto it = block.rbegin(); it != block.rend(); ++it) at = rows.insert(at, *it);
}

}  // namespace

std::vector<Table> catalogueBlock(int ship) {
  std::vector<Table> block;
  for (int k = 1; k <= UPGRADE_KINDS; ++k) block.push_back(makeRow(ship, k));
  return block;
}

Table defaultCatalogue() {
  Table rows = Table::array();
  for (int ship : {1, 2, 3, 4, 5, 7, 9, 10}) append(rows, ship);
  return rows;
}

int growCatalogue(Table& rows) {
  if (!rows.is_array()) return 0;
  auto n = [&] { return rows.size(); };
  int ran = 0;
  if (n() < 85) append(rows, 11), ++ran;
  if (n() < 96) append(rows, 12), ++ran;
  if (n() < 106) append(rows, 12), append(rows, 12), ++ran;
  if (n() < 126) append(rows, 15), ++ran;
  if (n() < 146) append(rows, 15), ++ran;
  if (n() < 166) append(rows, 15), ++ran;
  if (n() < 200) {
    insertAt(rows, 51, 15);
    insertAt(rows, 71, 15);
    for (int i = 0; i < 3; ++i) append(rows, 15);
    ++ran;
  }
  return ran;
}

int catalogueIndex(int ship, int kind) { return (ship - 1) * UPGRADE_KINDS + kind; }

const Table* catalogueRow(const Table& rows, int ship, int kind) {
  if (!rows.is_array() || ship < 1 || kind < 1 || kind > UPGRADE_KINDS) return nullptr;
  auto i = std::size_t(catalogueIndex(ship, kind));
  if (i > rows.size() || !rows[i - 1].is_array()) return nullptr;
  return &rows[i - 1];
}

UpgradeState upgradeState(const Table& row) {
  UpgradeState s;
  double levels = frame::numField(row, upgrade::LEVELS);
  double bought = frame::numField(row, upgrade::BOUGHT);
  // A damaged count must not index pairs the row does not hold.
  s.levels = std::isfinite(levels) ? int(std::clamp(levels, 0.0, 5.0)) : 0;
  s.bought = std::isfinite(bought) ? int(std::clamp(bought, 0.0, double(s.levels))) : 0;
  s.name = frame::textField(row, upgrade::NAME);
  return s;
}

double levelBonus(const Table& row, int level) {
  return level < 1 ? 0 : frame::numField(row, upgrade::bonusField(level));
}
double levelPrice(const Table& row, int level) {
  return level < 1 ? 0 : frame::numField(row, upgrade::priceField(level));
}

}  // namespace meta
