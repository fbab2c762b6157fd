#pragma once
// The upgrade catalogue ("ug.json"): for every ship of the sector fleet and
// each of the ten upgrade kinds, one positional row (UpgradeRow) holding the
// number of levels, the level bought, the kind name and the bonus/price pair
// of every stored level. The ship at fleet position s owns rows
// (s - 1) * 10 + 1 to s * 10, in kind order; rows are found by position only.
// Everything here is plain data: the shop and the restore call it and save.
#include <vector>

#include "frame/file.h"

namespace meta {

using frame::Table;

constexpr int UPGRADE_KINDS = 10;
constexpr int CATALOGUE_ROWS = 200;  // 20 ships; rows beyond are kept, never used
constexpr int DEFAULT_CATALOGUE_ROWS = 80;
// The most rows growth makes: a catalogue of 199 rows takes the last step's
// 50. Stored catalogues grown from old ones hold more than 200 rows (140,
// 150 or 170 grow to 210 to 220), so 200 is no bound on a real catalogue.
constexpr int MOST_CATALOGUE_ROWS = 249;

// Positional fields of an UpgradeRow, numbered from 1.
namespace upgrade {
enum Field { LEVELS = 1, BOUGHT, NAME, FIRST_BONUS, FIRST_PRICE };
constexpr int bonusField(int level) { return FIRST_BONUS + 2 * (level - 1); }
constexpr int priceField(int level) { return FIRST_PRICE + 2 * (level - 1); }
}  // namespace upgrade

// The ten rows of ship s (1..20) of the price table, each with level 0.
std::vector<Table> catalogueBlock(int ship);
// The 80 rows a new player starts with: ships 1, 2, 3, 4, 5, 7, 9 and 10 of
// the price table, in this order.
Table defaultCatalogue();

// The growth steps, each run when the row count at that moment is below its
// threshold. Returns how many steps ran; 0 leaves the catalogue untouched.
// The seventh inserts two blocks inside the list: rows after them (and their
// levels bought) move ten places on for each.
int growCatalogue(Table& rows);

// Row (s - 1) * 10 + k, or nothing when the catalogue is shorter or the row
// is not a list.
const Table* catalogueRow(const Table& rows, int ship, int kind);
int catalogueIndex(int ship, int kind);

// Whether row i (from 1) lies within what the catalogue's growth makes for
// its kind ((i - 1) mod 10 + 1): a list of the kind's name, a whole level
// count and level bought (at most the count), and every stored bonus and
// price within the least and most any ship's row of that kind holds at that
// level.
bool rowInRange(const Table& row, int i);
// The row the default catalogue, grown in full, holds at position i; past
// its end, the last ship's row of that kind.
Table defaultRowAt(int i);
// Replaces every row outside its range by its default row, keeping the level
// bought (brought within the default row's levels). Returns how many it
// replaced.
int repairCatalogue(Table& rows);

// What a row offers, read defensively: a damaged field reads as 0.
struct UpgradeState {
  int levels = 0;
  int bought = 0;
  std::string name;
};
UpgradeState upgradeState(const Table& row);
double levelBonus(const Table& row, int level);
double levelPrice(const Table& row, int level);

}  // namespace meta

namespace meta {

// The catalogue load of the shop's every entry: reads "ug.json"; when it
// reads as nothing (or is damaged, which is first set aside as
// "ug.json.bad") starts from the default catalogue; grows it, repairs rows
// out of range (the file first kept as "ug.json.bad"), and saves it whenever
// it was created, grown or repaired.
Table loadCatalogue();
// Saves the whole catalogue as "ug.json"; false when the write fails.
bool saveCatalogue(const Table& rows);

}  // namespace meta
