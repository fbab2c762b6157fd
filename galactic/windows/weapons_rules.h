#pragma once
// The weapons shop's offers and charges over one common view of the beam,
// missile and turret tables.
#include <optional>
#include <string>
#include <vector>

#include "galactic/content/galaxy_content.h"

namespace galactic {

enum class WeaponKind { beam = 1, missile = 2, turret = 3 };

struct WeaponInfo {
  int number = 0;
  std::string name;
  int weaponClass = 0, icon = 0;
  double shieldDamage = 0, hullDamage = 0, range = 0, rateOfFire = 0, energy = 0, price = 0, tradeIn = 0;
  bool hasRate = true;  // missiles have no rate of fire or energy use
};

std::optional<WeaponInfo> weaponInfo(const GalaxyContent& c, WeaponKind kind, int number);
// Rows of the kind within the ship's class and the one above, the fitted one
// left out; none at all while nothing of the kind is fitted.
std::vector<WeaponInfo> weaponOffers(const GalaxyContent& c, WeaponKind kind, int fitted, int shipClass);
// The new weapon's price less the fitted one's trade-in (may be negative).
double weaponCharge(const GalaxyContent& c, WeaponKind kind, int offered, int fitted);
// Strict: credits equal to the charge are not enough; the fitted weapon is
// never sold again.
bool weaponBuyable(const GalaxyContent& c, WeaponKind kind, int offered, int fitted, double credits);

}  // namespace galactic
