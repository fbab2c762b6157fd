#pragma once
// The collision rules of the fighting in a galactic sector: the player's
// ship (its hazards and the engagements it starts), enemy ships, defence
// turrets, planets and bases, and the tap that focuses and fires at an enemy.
// The factory attaches them to the objects it makes (world/factory.cpp).
// Events arrive after the world step; a rule that would make or remove a
// body does it from a short timer.
#include "engine/input.h"
#include "engine/physics/world.h"
#include "galactic/world/objects.h"

namespace galactic {

// The player's ship's rule: pick-ups first (pickups/pickups.h), then the
// hazards and engagements by the other object's kind; nothing while paused
// or docked.
void onPlayerCollision(const eng::physics::CollisionEvent& e);
void onenemyCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void onTurretCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void onPlanetCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void onStarbaseCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
// A tap on an enemy ship focuses it and fires once a weapon's cool-down.
bool onTapEnemy(GalacticObject& self, const eng::TouchEvent& e);

}  // namespace galactic
