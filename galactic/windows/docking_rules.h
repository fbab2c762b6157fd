#pragma once
// The prices and limits of what a docked ship can buy, kept apart from the
// windows so their credit boundaries can be checked on their own.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace galactic {

enum class Kit { shieldRepair, hullRepair };

// The hub clamps both kit counts to this at each of its loads, so a higher
// limit here would only sell kits the next hub visit throws away.
constexpr int KIT_LIMIT = 2;

int kitPrice(Kit k, int ship);
int chargesPrice(int ship);
// Purchases need more credits than the price: an exact match is refused.
bool affords(double credits, double price);
// Charges after one purchase of a hundred, never past the capacity.
double chargesAfterPurchase(double held, double capacity);
// What that purchase costs: the price of a hundred in proportion to the
// charges it adds, rounded up to a whole credit (0 when the rack is full).
int chargesCharge(double held, double capacity, int ship);

struct RepairRow {
  int system = 0;  // 1 to 10
  std::string name;
  int price = 0;
};
// The system names shown in the repair list, in damage-counter order.
const std::string& systemName(int system);
// One row per damaged system in counter order; draw(lo, hi) supplies each
// system's rate anew.
std::vector<RepairRow> repairQuote(const std::array<double, 10>& damage, int ship,
                                   const std::function<int(int, int)>& draw);
int quoteTotal(const std::vector<RepairRow>& rows);

}  // namespace galactic
