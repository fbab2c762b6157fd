#pragma once
// The prices and limits of repairs and of the helper ship, as plain rules.
#include <array>
#include <string>

namespace sector {

// Torpedoes the helper ship brings in mission m.
int helperTorpedoLoad(int m);
// Crystals a call for help costs in mission m.
int helpCallPrice(int m);
// Whether a call is answered, given the calls already answered this mission.
bool helpCallAnswered(int m, int callsMade, int raidersleft);
// Epochs a repair of damage slots 1 to 5 takes.
double repairPrice(const std::array<double, 10>& damage);

void callforHelp();
void repairDamage(const std::string& question);
void letsRepairDamge();

}  // namespace sector
