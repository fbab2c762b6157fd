#pragma once
// The upgrade shop's rules as plain functions: what a kind's row shows, and
// whether the next level may be bought. The scene (upgrade.h) only shows
// these and saves.
#include <string>

#include "frame/file.h"
#include "meta/upgrade_catalogue.h"

namespace meta {

// The three text lines under the buy button and its state.
struct UpgradeLines {
  std::string levels, desc, cost;
  bool canBuy = false;
};
// As a kind is selected: the next level's bonus and price, or "Fully
// Upgraded" with the last level's bonus.
UpgradeLines describeUpgrade(const Table& row);
// Right after a purchase: as describeUpgrade while a level is left; at the
// last level only "LVL n", the other two lines empty.
UpgradeLines afterPurchase(const Table& row);

// The description line's name of a kind: the stored name translated, with
// "Lances" read as "Lasers".
std::string shownKindName(const std::string& stored);

enum class PurchaseCheck { ok, maxed, tooFewCredits };
PurchaseCheck checkPurchase(const UpgradeState& s, double price, double credits);

// A purchase as the records after it: credits lowered, the row's level
// raised, the ship's bonus field for the kind set to the level's total
// bonus (replacing the old one, not added to it).
struct UpgradePurchase {
  double credits = 0;
  int bought = 0;
  double bonus = 0;
};
UpgradePurchase applyPurchase(const Table& row, double credits);

}  // namespace meta
