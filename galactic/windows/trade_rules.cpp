/*
 * Works out trade sums and edits the hold, a table of lots whose quantity sits in field 5. The
 * hold is passed in, and mergeLot and takeFromLot change it in place. A hold that is no list
 * counts as empty when summed, while holdIsReal refuses it. largestHold is worked out once and
 * then serves as the ceiling for that test.
 */
#include "galactic/windows/trade_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/records.h"
#include "galactic/world/ship_figures.h"

namespace galactic {

int tariffFreeJobs(int sector) { return std::min(1 + sector, 10); }
// In sector 3 the limit is 4 jobs, so 3 completed jobs still pay 10 percent and 4 pay none.
int tariffRate(double jobsCompleted, int sector) { return jobsCompleted >= tariffFreeJobs(sector) ? 0 : 10; }

TradeSum tradeSum(double price, double quantity, int ratePercent, bool selling) {
  TradeSum s;
  s.base = price * quantity;
  s.tariff = s.base * (selling ? -ratePercent : ratePercent) / 100.0;
  // Only the total is rounded. Selling at base 205 and 10 percent gives a tariff of -20.5 and a
  // total of 185 from 184.5.
  s.total = std::round(s.base + s.tariff);
  return s;
}

double buyableQuantity(double wanted, double freeRoom) {
  // An overfull hold gives negative room, which counts as none. Wanting 7.9 with 5.6 free yields
  // 5.
  double room = std::floor(std::max(0.0, freeRoom));
  return std::max(0.0, std::min(std::floor(wanted), room));
}

int lotCommodity(const frame::Table& lot, int field) {
  double v = frame::numField(lot, field, 0);
  // The range test comes before the cast, so a huge or missing value gives 0 instead of an
  // undefined conversion.
  return v >= 1 && v <= 38 && v == std::floor(v) ? int(v) : 0;
}

frame::Table makeLot(int commodity, const std::string& name, double price, double quantity) {
  return frame::Table::array({commodity, commodity, name, frame::numberValue(price), frame::numberValue(quantity),
                              frame::numberValue(price * quantity)});
}

void mergeLot(frame::Table& hold, const frame::Table& lot) {
  if (!hold.is_array()) hold = frame::Table::array();
  std::string name = frame::textField(lot, 3);
  bool merged = false;
  // The loop runs on after a match, so rows that share the name are each raised. Price and first
  // value stay as first bought.
  for (auto& row : hold)
    if (frame::textField(row, 3) == name) {
      frame::setField(row, 5, frame::numberValue(lotQuantity(row) + lotQuantity(lot)));
      merged = true;
    }
  if (!merged) hold.push_back(lot);
}

void takeFromLot(frame::Table& hold, int place, double quantity) {
  if (!hold.is_array() || place < 1 || size_t(place) > hold.size()) return;
  auto& row = hold[size_t(place - 1)];
  double left = lotQuantity(row) - quantity;
  // Taking 5 from a lot of 5 erases it, and later lots move down one place, so places read earlier
  // no longer fit.
  if (left > 0) frame::setField(row, 5, frame::numberValue(left));
  else hold.erase(hold.begin() + (place - 1));
}

double holdInUse(const frame::Table& hold) {
  double sum = 0;
  if (hold.is_array())
    for (const auto& row : hold) sum += lotQuantity(row);
  return sum;
}

double largestHold() {
  // Uses the default fleet rows, not the player's, so a changed save cannot raise the ceiling. The
  // result is kept after the first call.
  static const double most = [] {
    double m = 0;
    for (int i = 1; i <= frame::FLEET_COUNT; ++i) {
      frame::Table row = frame::defaultGalacticRow(i);
      m = std::max(m, frame::numField(row, frame::gship::CARGO) + UPGRADE_TOP_LEVEL * upgradeGain(row, 10));
    }
    return m;
  }();
  return most;
}

bool holdIsReal(const frame::Table& hold) {
  if (!hold.is_array() || hold.size() > 38) return false;
  double total = 0;
  for (const auto& lot : hold) {
    // Written as not above 0 so that a quantity that is not a number fails too.
    if (lotCommodity(lot, 2) == 0 || !(frame::numField(lot, 5, 0) > 0)) return false;
    total += lotQuantity(lot);
  }
  return total <= largestHold() + 1;
}

double fillRatio(const frame::Table& hold, double capacity) {
  double used = holdInUse(hold);
  return used == 0 || capacity <= 0 ? 0 : used / capacity;
}

std::string fillText(double ratio) {
  // A hold read from a damaged file, or a room next to nothing, can give a
  // share no whole number holds.
  double percent = ratio * 100;
  // Not a number becomes 0 and positive infinity becomes 1e15, which keeps the cast to int64_t in
  // range. A ratio of 0.429 shows 42.
  percent = std::isfinite(percent) ? std::clamp(std::floor(percent), 0.0, 1e15) : percent > 0 ? 1e15 : 0;
  return "Cargo: " + std::to_string(int64_t(percent)) + "%";
}

BestPrice bestPrice(const GalaxyContent& content, int commodity) {
  BestPrice b;
  if (commodity < 1 || commodity > 38) return b;
  int bestId = -1;
  for (const auto& r : content.tables().tradeMatrix) {
    double v = std::fabs(r.price(commodity));
    // The first row is taken even at price 0, and on a tie the earlier row stays. Prices compare
    // by size without their sign.
    if (bestId < 0 || v > b.value) {
      b.value = v;
      bestId = r.id;
    }
  }
  for (const auto& r : content.tables().sectors)
    if (r.id == bestId && (r.kind == ObjectKind::planet || r.kind == ObjectKind::base)) {
      // Points into the content's sector table, so the result must not outlive it.
      b.place = &r;
      break;
    }
  return b;
}

}  // namespace galactic
