// The upgrade catalogue, "ug.json", as the upgrade shop loads it. Whatever
// the file held, every row the shop then offers lies within what the
// catalogue's growth makes (a row outside was repaired from its default row
// and the file kept as "ug.json.bad"), so a purchase never pays the player,
// costs no more than the dearest level growth makes, writes a bonus growth
// could write, and the shop's lines stay short enough to show.
#include <cmath>
#include <filesystem>

#include "engine/storage.h"
#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "fuzz/support.h"
#include "meta/upgrade_catalogue.h"
#include "meta/upgrade_shop.h"

namespace {

using frame::Table;
namespace fs = std::filesystem;

// Far above the dearest level (46,000) and the largest bonus (1,250).
constexpr double MOST_PRICE = 1e5, MOST_BONUS = 1e4;
constexpr size_t LONGEST_LINE = 200;

bool ready() {
  fuzz::useShippedAssetsInEnglish();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = ready();
  (void)once;
  std::string file = fuzz::documentsDir() + "/" + frame::files::UPGRADES;
  std::error_code ec;
  fs::remove(file + ".bad", ec);
  fuzz::writeFile(file, fuzz::text(data, size));
  auto stored = frame::loadTable2(frame::files::UPGRADES);
  Table rows = meta::loadCatalogue();
  if (!rows.is_array()) fuzz::fail("a catalogue that is no list");
  bool repaired = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!meta::rowInRange(rows[i], int(i + 1))) fuzz::fail("a row out of range offered");
    if (stored && stored->is_array() && i < stored->size() && (*stored)[i] != rows[i]) repaired = true;
  }
  if (repaired && stored->size() >= size_t(meta::CATALOGUE_ROWS) && !fs::exists(file + ".bad"))
    fuzz::fail("a repaired catalogue was not kept as ug.json.bad");
  const double credits = 1e6;
  for (const auto& row : rows) {
    auto lines = meta::describeUpgrade(row);
    for (const auto* l : {&lines.levels, &lines.desc, &lines.cost})
      if (l->size() > LONGEST_LINE) fuzz::fail("a shop line too long to show");
    auto state = meta::upgradeState(row);
    if (meta::checkPurchase(state, meta::levelPrice(row, state.bought + 1), credits) != meta::PurchaseCheck::ok)
      continue;
    auto p = meta::applyPurchase(row, credits);
    if (!(p.credits <= credits)) fuzz::fail("a purchase that pays");
    if (!(p.credits >= credits - MOST_PRICE)) fuzz::fail("a purchase dearer than any level");
    if (!(p.bonus >= 0 && p.bonus <= MOST_BONUS)) fuzz::fail("a bonus outside what growth writes");
    if (p.bought < 1 || p.bought > state.levels) fuzz::fail("a level bought past the row's levels");
  }
  fuzz::endOfInput();
  return 0;
}
