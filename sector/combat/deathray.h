#pragma once
// The death ray's price and reach as plain rules.

namespace sector {

// Half the side of the square the ray sweeps, in map units (strictly inside).
constexpr double DEATHRAY_REACH = 620;
// Energy a ray costs at a rank; the payment never leaves less than 100.
double deathrayEnergyCost(int rank);
// Whether an offset from the ray's centre lies inside its reach.
bool inDeathrayReach(double dx, double dy);

// The bridge's death-ray order: the question, then the ray at the ship.
void deathRayGui();
// Fires the ray at a map position; quiet leaves the status line alone.
void deathray(double x, double y, bool quiet);
void deathrayComplete();

}  // namespace sector
