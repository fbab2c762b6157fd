/*
 * Turns a catalogue row into the shop's text lines and works out the purchase of its next level,
 * on plain values only; the caller shows and saves the results.
 */
#include "meta/upgrade_shop.h"

#include "engine/format.h"
#include "frame/translations.h"

namespace meta {

using eng::formatNumber;
using frame::tr;

std::string shownKindName(const std::string& stored) { return tr(stored == "Lances" ? "Lasers" : stored); }

namespace {
// Appending keeps GCC 12 from a false overlap warning on "+" + std::string.
std::string prefixed(const char* sign, const std::string& number) {
  std::string out = sign;
  out.append(number);
  return out;
}
}  // namespace

UpgradeLines describeUpgrade(const Table& row) {
  UpgradeState s = upgradeState(row);
  UpgradeLines out;
  if (s.bought < s.levels) {
    int next = s.bought + 1;
    out.desc = prefixed("+", formatNumber(levelBonus(row, next))) + " " + tr("to") + " " + shownKindName(s.name);
    out.cost = prefixed("$", formatNumber(levelPrice(row, next)));
    out.levels = tr("LVL") + " " + std::to_string(s.bought) + " " + tr("to LVL") + " " + std::to_string(next);
    out.canBuy = true;
  } else {
    out.levels = tr("LVL") + " " + std::to_string(s.levels);
    // With no levels at all the bonus asked for is that of level 0, which reads as 0.
    out.desc = tr("Fully Upgraded") + ": " + prefixed("+", formatNumber(levelBonus(row, s.levels)));
    out.cost.assign(1, ' ');  // not = " ": GCC 12 warns falsely on that assignment
  }
  return out;
}

UpgradeLines afterPurchase(const Table& row) {
  UpgradeState s = upgradeState(row);
  // After the last level the description and cost stay empty, unlike describeUpgrade's "Fully
  // Upgraded" line.
  if (s.bought < s.levels) return describeUpgrade(row);
  return {tr("LVL") + " " + std::to_string(s.bought), "", "", false};
}

PurchaseCheck checkPurchase(const UpgradeState& s, double price, double credits) {
  // Tested before the price, because a row may store a bracketed price beyond its last offered
  // level.
  if (s.bought >= s.levels) return PurchaseCheck::maxed;
  if (credits < price) return PurchaseCheck::tooFewCredits;
  return PurchaseCheck::ok;
}

// Ship 1's Energy with two levels bought and 20000 credits: level 3 costs 9000, so this returns
// 11000 credits, level 3 and bonus 750.
UpgradePurchase applyPurchase(const Table& row, double credits) {
  UpgradeState s = upgradeState(row);
  int next = s.bought + 1;
  return {credits - levelPrice(row, next), next, levelBonus(row, next)};
}

}  // namespace meta
