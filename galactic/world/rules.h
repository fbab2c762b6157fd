#pragma once
// Collision rules and tap handlers of galactic play: the
// names and hooks the factory attaches to each kind. The combat rules live
// in combat/collisions.cpp, the pick-ups in pickups/pickups.cpp and the lesser
// objects' rules and map taps in pickups/lesser.cpp. Collision events arrive after the
// world step, yet bodies are still made or removed from a short timer so
// that no rule changes the world while another reads it.
#include "engine/physics/world.h"
#include "galactic/world/objects.h"

namespace galactic {

using CollisionRule = void (*)(GalacticObject& self, const eng::physics::CollisionEvent& e);
using TapHandler = bool (*)(GalacticObject& self, const eng::TouchEvent& e);

void onPlanetCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void onStarbaseCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void onJumpgateCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void onAsteroidCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void onWreckCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void onCivvyCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void onTrafficCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void onTurretCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void onmineCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void oncrystalCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void oncargoCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void onBeaconCollision(GalacticObject&, const eng::physics::CollisionEvent&);
void onCollider(GalacticObject&, const eng::physics::CollisionEvent&);
void onenemyCollision(GalacticObject&, const eng::physics::CollisionEvent&);
// The player's ship's rule.
void onPlayerCollision(const eng::physics::CollisionEvent&);

bool onTapPlanet(GalacticObject&, const eng::TouchEvent&);
bool onTapBase(GalacticObject&, const eng::TouchEvent&);
bool onTapWormhole(GalacticObject&, const eng::TouchEvent&);
bool onTapAsteroid(GalacticObject&, const eng::TouchEvent&);
bool onTapCivilian(GalacticObject&, const eng::TouchEvent&);
bool onTapEnemy(GalacticObject&, const eng::TouchEvent&);


}  // namespace galactic
