/*
 * Turns compact price lines into catalogue rows and keeps stored catalogues in shape. makeRow
 * parses one cell of a line, catalogueBlock gathers a ship's ten rows, and defaultCatalogue and
 * growCatalogue put such blocks in place. repairCatalogue checks rows against ranges worked out
 * from the same price lines, so a changed price moves the ranges with it. Growth has to run before
 * repair, because a row's position decides its kind and its default. The readers at the end take a
 * row as stored and limit damaged counts.
 */
#include "meta/upgrade_catalogue.h"

#include <algorithm>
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

// These names are stored in the rows and compared by rowInRange, so after a change here rows
// holding the old name count as out of range and are replaced.
const char* const KIND_NAMES[UPGRADE_KINDS] = {"Energy", "Shields", "Warp", "Torpedoes", "Lances",
                                               "Rate of Fire", "Battle Computer", "Impulse Drive", "Range",
                                               "Cargo Space"};

// The bonus is the total once level L is bought, not a step over L - 1.
double bonusOf(int ship, int kind, int level) {
  switch (kind) {
    case 1: return 250.0 * level;
    case 2: return 100.0 * level;
    case 4: return 10.0 * level;
    // Level 3 gives 200 on ship 1 and 300 on the others.
    case 5: return ship == 1 ? 50.0 + 50.0 * level : 100.0 * level;
    case 6: return 0.25 * level;
    case 9: return 50.0 * level;
    default: return 1.0 * level;  // warp, battle computer, impulse, cargo
  }
}

// Digits and dots gather in a token, and a separator turns the token into one bonus/price pair.
// Ship 1's Torpedoes, "5/7/9 [11/13]", become five pairs with bonuses 10 to 50 and prices 5000 to
// 13000, but a level count of 3.
Table makeRow(int ship, int kind) {
  std::string cell = priceLine(ship)[kind - 1];
  int offered = 0, level = 0;
  bool bracket = false;
  Table row = Table::array({0, 0, kind == 7 && ship != 1 ? "Battle Computer Time" : KIND_NAMES[kind - 1]});
  std::string token;
  std::istringstream in(cell);
  for (char ch; in.get(ch);) {
    // The space before "[" is needed: it closes the 9 of "9 [11/13]" while bracket is still false.
    // Written "9[11", the digits would run together into one price of 911.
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
  // A cell without brackets ends in a digit, so its last price is still open here: "5/7" closes
  // the 5 in the loop and the 7 now.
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
  // Goes from the block's last row to its first, each landing before the one just inserted, which
  // leaves them in order. insert makes old iterators invalid, so its result is taken up each time.
  for (auto it = block.rbegin(); it != block.rend(); ++it) at = rows.insert(at, *it);
}

}  // namespace

std::vector<Table> catalogueBlock(int ship) {
  std::vector<Table> block;
  for (int k = 1; k <= UPGRADE_KINDS; ++k) block.push_back(makeRow(ship, k));
  return block;
}

// Ship 7's block stands at position 6 and ship 9's at position 7 until growth inserts a block
// before each; only then does position s hold the prices of ship s.
Table defaultCatalogue() {
  Table rows = Table::array();
  for (int ship : {1, 2, 3, 4, 5, 7, 9, 10}) append(rows, ship);
  return rows;
}

int growCatalogue(Table& rows) {
  if (!rows.is_array()) return 0;
  // Counted anew for each step, so one step can lift the list past the next threshold. The default
  // 80 rows pass through all seven: 90, 100, 120, 130, 140, 150 and 200.
  auto n = [&] { return rows.size(); };
  int ran = 0;
  if (n() < 85) append(rows, 11), ++ran;
  if (n() < 96) append(rows, 12), ++ran;
  if (n() < 106) append(rows, 12), append(rows, 12), ++ran;
  if (n() < 126) append(rows, 15), ++ran;
  if (n() < 146) append(rows, 15), ++ran;
  if (n() < 166) append(rows, 15), ++ran;
  if (n() < 200) {
    // Row 51 must come first, since 71 counts the ten rows it adds. The blocks land at positions 6
    // and 8, between ships 5, 7 and 9.
    insertAt(rows, 51, 15);
    insertAt(rows, 71, 15);
    for (int i = 0; i < 3; ++i) append(rows, 15);
    ++ran;
  }
  return ran;
}

namespace {

// The ranges every ship's row of one kind spans, level by level.
struct KindRange {
  int leastLevels = 5, mostLevels = 0;
  size_t mostPairs = 0;
  std::vector<std::string> names;
  // One slot per level. A price line with more than five prices would need larger arrays, as
  // kindRanges indexes them by pair.
  std::array<std::pair<double, double>, 5> bonus, price;
};

const std::array<KindRange, UPGRADE_KINDS>& kindRanges() {
  static const auto ranges = [] {
    std::array<KindRange, UPGRADE_KINDS> r;
    // The ends start reversed, so the first value sets both. Warp's first price, for example,
    // comes out as 5000 to 16000 over all ships.
    for (auto& k : r) k.bonus.fill({HUGE_VAL, -HUGE_VAL}), k.price.fill({HUGE_VAL, -HUGE_VAL});
    for (int ship = 1; ship <= 20; ++ship)
      for (int kind = 1; kind <= UPGRADE_KINDS; ++kind) {
        Table row = makeRow(ship, kind);
        KindRange& k = r[size_t(kind - 1)];
        int levels = row[0].get<int>();
        k.leastLevels = std::min(k.leastLevels, levels);
        k.mostLevels = std::max(k.mostLevels, levels);
        std::string name = row[2].get<std::string>();
        if (std::find(k.names.begin(), k.names.end(), name) == k.names.end()) k.names.push_back(name);
        size_t pairs = (row.size() - 3) / 2;
        k.mostPairs = std::max(k.mostPairs, pairs);
        for (size_t l = 0; l < pairs; ++l) {
          auto widen = [](std::pair<double, double>& p, double v) { p = {std::min(p.first, v), std::max(p.second, v)}; };
          widen(k.bonus[l], row[3 + 2 * l].get<double>());
          widen(k.price[l], row[4 + 2 * l].get<double>());
        }
      }
    return r;
  }();
  return ranges;
}

bool wholeIn(const Table& v, double lo, double hi) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  return d >= lo && d <= hi && d == std::floor(d);
}

bool within(const Table& v, const std::pair<double, double>& range) {
  return v.is_number() && v.get<double>() >= range.first && v.get<double>() <= range.second;
}

}  // namespace

bool rowInRange(const Table& row, int i) {
  if (i < 1 || !row.is_array() || row.size() < 3 || (row.size() - 3) % 2 != 0) return false;
  const KindRange& k = kindRanges()[size_t((i - 1) % UPGRADE_KINDS)];
  size_t pairs = (row.size() - 3) / 2;
  // The limit on pairs also keeps the loop below within the slots that kindRanges filled.
  if (pairs > k.mostPairs || !wholeIn(row[0], k.leastLevels, k.mostLevels)) return false;
  double levels = row[0].get<double>();
  // More pairs than levels are allowed, since bracketed prices are stored too; fewer would leave
  // an offered level without a price.
  if (pairs < size_t(levels) || !wholeIn(row[1], 0, levels) || !row[2].is_string()) return false;
  if (std::find(k.names.begin(), k.names.end(), row[2].get<std::string>()) == k.names.end()) return false;
  for (size_t l = 0; l < pairs; ++l)
    if (!within(row[3 + 2 * l], k.bonus[l]) || !within(row[4 + 2 * l], k.price[l])) return false;
  return true;
}

Table defaultRowAt(int i) {
  static const Table grown = [] {
    Table t = defaultCatalogue();
    growCatalogue(t);
    return t;
  }();
  if (i >= 1 && size_t(i) <= grown.size()) return grown[size_t(i - 1)];
  // Position 203 gives 202 % 10 + 1 = 3, the Warp row of ship 15; positions below 1 count as 1.
  return makeRow(15, (std::max(i, 1) - 1) % UPGRADE_KINDS + 1);
}

int repairCatalogue(Table& rows) {
  if (!rows.is_array()) return 0;
  int repaired = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rowInRange(rows[i], int(i + 1))) continue;
    Table fresh = defaultRowAt(int(i + 1));
    double bought = frame::numField(rows[i], upgrade::BOUGHT, 0);
    double levels = fresh[upgrade::LEVELS - 1].get<double>();
    // A stored 7 in a row of five levels becomes 5, and 2.6 becomes 2.
    fresh[upgrade::BOUGHT - 1] = int(std::clamp(std::floor(bought), 0.0, levels));
    rows[i] = std::move(fresh);
    ++repaired;
  }
  return repaired;
}

int catalogueIndex(int ship, int kind) { return (ship - 1) * UPGRADE_KINDS + kind; }

const Table* catalogueRow(const Table& rows, int ship, int kind) {
  // Ship needs no upper limit here, as a position past the last row returns null below.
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
  // Limited by the count just cleaned, so levels must be set first: a stored 9 levels with 7
  // bought reads as 5 and 5.
  s.bought = std::isfinite(bought) ? int(std::clamp(bought, 0.0, double(s.levels))) : 0;
  s.name = frame::textField(row, upgrade::NAME);
  return s;
}

double levelBonus(const Table& row, int level) {
  // Level 0 would address field 2, the level bought, and in levelPrice field 3, the name. Level 3
  // reads its bonus from field 8 and its price from field 9.
  return level < 1 ? 0 : frame::numField(row, upgrade::bonusField(level));
}
double levelPrice(const Table& row, int level) {
  return level < 1 ? 0 : frame::numField(row, upgrade::priceField(level));
}

}  // namespace meta
