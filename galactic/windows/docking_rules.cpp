/*
 * Works out what docked purchases and repairs cost, from the ship number and the amounts held,
 * without touching any window or session. The charge price rests on chargesAfterPurchase, and a
 * repair quote is a list of rows that quoteTotal adds up.
 */
#include "galactic/windows/docking_rules.h"

#include <algorithm>
#include <cmath>

namespace galactic {

int kitPrice(Kit k, int ship) { return (k == Kit::shieldRepair ? 300 : 100) + 50 * ship; }
int chargesPrice(int ship) { return 100 + 100 * ship; }
bool affords(double credits, double price) { return price < credits; }

double chargesAfterPurchase(double held, double capacity) {
  return std::max(held, std::min(held + 100, capacity));
}

// With 250 held, a capacity of 300 and ship 2, only 50 charges fit, so half of the 300 price is
// due: 150. Stock already above capacity is kept and adds nothing, so it costs 0.
int chargesCharge(double held, double capacity, int ship) {
  double added = chargesAfterPurchase(held, capacity) - held;
  return int(std::ceil(chargesPrice(ship) * added / 100));
}

const std::string& systemName(int system) {
  static const std::string names[] = {"",
                                      "Weapons        ",
                                      "Hull                ",
                                      "Impulse Engines          ",
                                      "Shield Generator  ",
                                      "Flight Systems    ",
                                      "Sensor Arrray     ",
                                      "Life Support      ",
                                      "Inertial Dampeners",
                                      "",
                                      ""};
  // An index outside 1 to 10 reads entry 0, so the lookup stays inside the table.
  return names[system >= 1 && system <= 10 ? system : 0];
}

std::vector<RepairRow> repairQuote(const std::array<double, 10>& damage, int ship,
                                   const std::function<int(int, int)>& draw) {
  std::vector<RepairRow> rows;
  for (int i = 1; i <= 10; ++i) {
    double d = damage[size_t(i - 1)];
    if (!(d > 0)) continue;
    // Damage is cut to a whole number first: 12.7 at a drawn rate of 10 on ship 2 costs 12 * 10 +
    // 20 = 140.
    rows.push_back({i, systemName(i), int(d) * draw(5, 24) + 10 * ship});
  }
  return rows;
}

int quoteTotal(const std::vector<RepairRow>& rows) {
  int t = 0;
  for (const auto& r : rows) t += r.price;
  return t;
}

}  // namespace galactic
