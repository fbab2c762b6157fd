#pragma once
// The ship-upgrades window over the shipyard window: ten kinds, five levels each.
#include <string>

namespace galactic {

void showWindowShipUpgrades();
// The pressed button's name, "b" and the kind's number.
void buyUpgrade(const std::string& button);
void closeWindowShipUpgrades();

}  // namespace galactic
