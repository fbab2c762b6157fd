// The cargo hold, "cg.json", as galactic play reads it and the trade window
// works on it: the room in use, the fill bar's text, a bought lot merged in
// and every lot sold off again. Whatever the file held, the sums stay finite
// and selling a whole lot takes it out of the hold. Each row of the input is
// also read as a galactic fleet row, as the upgrade window and the ship's
// figures read one: levels stay 0 to the top level, gains and prices never
// fall below 0, and every figure is finite. The trade window's own load
// takes the hold only when its lots can be real, else keeps the file as
// "cg.json.bad" and reads it as empty; what it takes never sells for more
// than the largest hold's worth.
#include <cmath>
#include <filesystem>

#include "frame/player_records.h"
#include "frame/records.h"
#include "fuzz/support.h"
#include "galactic/windows/trade.h"
#include "galactic/windows/trade_rules.h"
#include "galactic/windows/upgrades_rules.h"
#include "galactic/world/ship_figures.h"

namespace {

void expectUpgradesSound(const frame::Table& row) {
  for (int kind = 1; kind <= galactic::UPGRADE_KINDS; ++kind) {
    int level = galactic::upgradeLevel(row, kind);
    if (level < 0 || level > galactic::UPGRADE_TOP_LEVEL) fuzz::fail("an upgrade level outside 0 to the top");
    if (!(galactic::upgradeGain(row, kind) >= 0)) fuzz::fail("an upgrade gain below 0");
    double price = galactic::upgradePrice(1, level, galactic::upgradePriceFactor(row, kind), kind);
    if (!std::isfinite(price) || price < 500) fuzz::fail("an upgrade price below the ship's own share");
    if (!std::isfinite(galactic::upgradeFigure(row, kind))) fuzz::fail("an upgrade figure that is not finite");
  }
  auto f = galactic::shipFigures(row, 1, nullptr, nullptr, frame::Difficulty::Normal, 1);
  for (double v : {f.maxenergy, f.maxshields, f.maxhull, f.maxTorpedoes, f.shipMaxSpeed, f.turboMaxSpeed, f.maxturbo,
                   f.enemySpeed, f.rechargeRate, f.shipTurnRate, f.maxcargo})
    if (!std::isfinite(v)) fuzz::fail("a ship figure that is not finite");
  (void)galactic::fillText(galactic::fillRatio(frame::Table::array({row}), f.maxcargo));
}

// The most any place pays for a unit is far below this.
constexpr double PRICE_CEILING = 1e6;

void expectTradeLoadSound(const std::string& bytes) {
  namespace fs = std::filesystem;
  std::string file = fuzz::documentsDir() + "/" + frame::files::CARGO;
  std::error_code ec;
  fs::remove(file + ".bad", ec);
  fuzz::writeFile(file, bytes);
  auto stored = frame::loadTable2(frame::files::CARGO);
  bool real = stored && stored->is_array() && galactic::holdIsReal(*stored);
  frame::app().myCargo = frame::Table::array();
  galactic::loadHold();
  const frame::Table& held = frame::app().myCargo;
  if (real && held != *stored) fuzz::fail("a hold that can be real was not taken as it is");
  if (!real && (!held.empty() || (stored && !fs::exists(file + ".bad"))))
    fuzz::fail("a damaged hold was taken or not kept as cg.json.bad");
  if (held.size() > 38) fuzz::fail("a hold of more lots than there are commodities");
  double worth = 0;
  for (const auto& lot : held) {
    if (galactic::lotCommodity(lot, 2) == 0 || !(galactic::lotQuantity(lot) > 0)) fuzz::fail("a lot that cannot be real");
    worth += galactic::tradeSum(PRICE_CEILING, galactic::lotQuantity(lot), 0, true).base;
  }
  if (!(worth <= PRICE_CEILING * (galactic::largestHold() + 1) * (1 + 1e-12)))
    fuzz::fail("a hold that sells for more than the largest hold could hold");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::useHeadlessRuntime();
  frame::setEncryptedSaveData(false);
  fuzz::writeFile(fuzz::documentsDir() + "/" + frame::files::CARGO, fuzz::text(data, size));
  expectTradeLoadSound(fuzz::text(data, size));
  // The set-aside file back in place, as the other readers meet it.
  fuzz::writeFile(fuzz::documentsDir() + "/" + frame::files::CARGO, fuzz::text(data, size));
  auto hold = frame::PlayerRecords::fresh(frame::Record::cargo);
  if (!hold) return fuzz::endOfInput(), 0;
  for (auto& row : *hold) expectUpgradesSound(row);
  if (!std::isfinite(galactic::cargoInUse(*hold)) || !std::isfinite(galactic::holdInUse(*hold)))
    fuzz::fail("room in use that is not finite");
  for (double capacity : {0.0, 1e-300, 25.0, 400.0}) (void)galactic::fillText(galactic::fillRatio(*hold, capacity));
  galactic::mergeLot(*hold, galactic::makeLot(3, "Ore", 12, 5));
  while (!hold->empty()) {
    size_t before = hold->size();
    // More than the lot holds as the trade window reads it: the whole lot.
    galactic::takeFromLot(*hold, 1, galactic::lotQuantity((*hold)[0]) + 1);
    if (hold->size() != before - 1) fuzz::fail("a lot sold whole stays in the hold");
  }
  fuzz::endOfInput();
  return 0;
}
