/*
 * Gives an upgrade kind its text, price and figure, reading base values and levels from a fleet
 * row without changing it.
 */
#include "galactic/windows/upgrades_rules.h"

#include <algorithm>
#include <cmath>

#include "frame/records.h"

namespace galactic {

const std::string& upgradeText(int kind) {
  static const std::string texts[] = {"",          "Energy",        "Shields",      "Hull Armor",
                                      "Torpedo Hold", "Max Impulse", "Recharge Rate", "Turn Rate",
                                      "Acceleration", "Impulse Boost", "Cargo Space"};
  return texts[kind >= 1 && kind <= UPGRADE_KINDS ? kind : 0];
}

// Maps a kind to the row field holding its base value; a kind outside 1 to 10 gives field 0.
int upgradeBaseField(int kind) {
  static const int fields[] = {0, 6, 7, 8, 12, 14, 17, 18, 19, 27, 16};
  return fields[kind >= 1 && kind <= UPGRADE_KINDS ? kind : 0];
}

// Ship 2 at level 1 with factor 0 pays 1000 + 150 + 75 = 1225 for kind 3.
double upgradePrice(int ship, double level, double factor, int kind) {
  return ship * 500 + (level + factor) * 150 + kind * 25;
}

double upgradePriceFactor(const frame::Table& row, int kind) {
  return std::max(0.0, frame::numField(row, frame::gship::priceFactorField(kind), 0));
}

bool upgradeAffordable(double credits, double price) { return credits > price; }
// Rounding down makes 1000 credits less a price of 900.5 leave 99.
double creditsAfterUpgrade(double credits, double price) { return std::floor(credits - price); }

double upgradeFigure(const frame::Table& row, int kind) {
  return frame::numField(row, upgradeBaseField(kind)) +
         upgradeLevel(row, kind) * upgradeGain(row, kind);
}

double shownFigure(const frame::Table& row, int kind) {
  // Rounds before the factor of ten, so 4.26 shows as 40, not 43.
  double r = std::floor(upgradeFigure(row, kind) + 0.5);
  return kind == 5 || kind == 8 ? r * 10 : r;
}

}  // namespace galactic
