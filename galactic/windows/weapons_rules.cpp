/*
 * Copies rows of the beam, missile and turret tables into one WeaponInfo shape, from which the
 * offers, the charge and the right to buy are worked out.
 */
#include "galactic/windows/weapons_rules.h"

namespace galactic {

std::optional<WeaponInfo> weaponInfo(const GalaxyContent& c, WeaponKind kind, int number) {
  WeaponInfo w;
  if (kind == WeaponKind::beam) {
    const auto* r = c.beam(number);
    if (!r) return std::nullopt;
    // The values follow the field order of WeaponInfo, so a field added there must be fitted into
    // the three lists here.
    w = {r->number, r->name, r->weaponClass, r->icon, r->shieldDamage, r->hullDamage, r->range, r->rateOfFire,
         r->energy, r->price, r->tradeIn, true};
  } else if (kind == WeaponKind::missile) {
    const auto* r = c.missile(number);
    if (!r) return std::nullopt;
    w = {r->number, r->name, r->weaponClass, r->icon, r->shieldDamage, r->hullDamage, r->range, 0, 0, r->price,
         r->tradeIn, false};
  } else {
    const auto* r = c.turret(number);
    if (!r) return std::nullopt;
    w = {r->number, r->name, r->weaponClass, r->icon, r->shieldDamage, r->hullDamage, r->range, r->rateOfFire,
         r->energy, r->price, r->tradeIn, true};
  }
  // The number asked for replaces the row's own, so an offer can be looked up again by the number
  // it carries.
  w.number = number;
  return w;
}

std::vector<WeaponInfo> weaponOffers(const GalaxyContent& c, WeaponKind kind, int fitted, int shipClass) {
  std::vector<WeaponInfo> out;
  if (fitted == 0) return out;
  size_t rows = kind == WeaponKind::beam      ? c.tables().beams.size()
                : kind == WeaponKind::missile ? c.tables().missiles.size()
                                              : c.tables().turrets.size();
  for (int i = 1; i <= int(rows); ++i) {
    if (i == fitted) continue;
    auto w = weaponInfo(c, kind, i);
    // A ship of class 2 is offered classes 2 and 3.
    if (w && w->weaponClass >= shipClass && w->weaponClass <= shipClass + 1) out.push_back(*w);
  }
  return out;
}

// A weapon that is not found counts as 0. A price of 900 against a trade-in of 400 charges 500.
double weaponCharge(const GalaxyContent& c, WeaponKind kind, int offered, int fitted) {
  auto n = weaponInfo(c, kind, offered);
  auto f = weaponInfo(c, kind, fitted);
  return (n ? n->price : 0) - (f ? f->tradeIn : 0);
}

bool weaponBuyable(const GalaxyContent& c, WeaponKind kind, int offered, int fitted, double credits) {
  // An unknown offer is refused here, because weaponCharge would price it at 0.
  if (offered == fitted || !weaponInfo(c, kind, offered)) return false;
  return credits > weaponCharge(c, kind, offered, fitted);
}

}  // namespace galactic
