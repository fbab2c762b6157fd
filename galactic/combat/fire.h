#pragma once
// The ship's primary fire, the missile, and the projectiles' flight.
#include <optional>
#include <string>

#include "engine/display.h"
#include "galactic/world/kinds.h"

namespace galactic {

enum class ShotRefusal { none, inactive, dry, noTorpedoes, laserEnergy };
// Why a shot of the selected weapon would be refused, before any charge.
ShotRefusal shotRefusal(bool docked, bool destroyed, int weapons, double torpedoes, double energy, double maxenergy);

struct RayResult {
  float x = 0, y = 0;
  eng::DisplayPtr object;
};
RayResult shoot_ray(float x1, float y1, float x2, float y2);
double distanceBetween(double x1, double y1, double x2, double y2);

void shootPrimary(std::optional<float> tx = std::nullopt, std::optional<float> ty = std::nullopt);
// Fires the fitted missile when the hold has any; false when it fired nothing.
bool shootMissile();
// One frame of every projectile in flight.
void stepProjectiles();

}  // namespace galactic
