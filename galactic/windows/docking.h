#pragma once
// The docking windows a docked ship sees (planet or base, shipyard, second
// yard), their emergency purchases, and the repair window over them.
#include <string>

namespace galactic {

void showPlanetWindow();
void showWindowShipyard();
void showWindowFunyard();
void closeWindowPlanet();
void closeWindowShipyard();
void closeWindowFunyard();

void showWindowRepair();
void repairShip();
void closeWindowRepair();
void setRepairWindow();

void buyShieldRepair();
void buyHullRepair();
void buyCountermeasures();
void buyMissiles();

void showWindowF1();
void showWindowBattle();
void showWindowMine();

// The repair quote of the open repair window.
int repairQuoteTotal();

}  // namespace galactic
