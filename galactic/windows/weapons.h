#pragma once
// The weapons shop over the shipyard window: the flown ship's beam, missile
// launcher or point-defence turret traded in for another.
namespace galactic {

void showWindowShipWeapons();
void showWeapons(int kind);
void chooseWeapon(int number);
void buyWeapon();
void closeWindowShip();

}  // namespace galactic
