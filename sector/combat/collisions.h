#pragma once
// The ship's collision rule and its damage model: shields take a hit before
// the hull, a badly hurt ship loses crew and systems, and a black hole throws
// the ship to a random point. Collision events arrive after the world step,
// so handlers may remove bodies.
#include <string>

#include "engine/physics/world.h"

namespace sector {

void onplayerCollision(const eng::physics::CollisionEvent& e);
void addDamage(double amount);
void crewDamage();
void relocateplayer();
void blackholecomplete();
void shieldRaise();
double enemyTorpedoDamage(int mission, int ship, const std::string& difficulty);

}  // namespace sector
