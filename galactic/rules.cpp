/*
 * Supplies collision and tap handlers that mostly do nothing: contacts have no effect, and taps on
 * planets, bases and asteroids return false. Only the tap on a civilian and removeAllEnemyContacts
 * change the session.
 */
#include "galactic/rules.h"

#include <cmath>

#include "engine/input.h"
#include "galactic/session.h"

namespace galactic {

void onJumpgateCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onAsteroidCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onWreckCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onCivvyCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onTrafficCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onmineCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void oncrystalCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void oncargoCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onBeaconCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onCollider(GalacticObject&, const eng::physics::CollisionEvent&) {}

bool onTapPlanet(GalacticObject&, const eng::TouchEvent&) { return false; }
bool onTapBase(GalacticObject&, const eng::TouchEvent&) { return false; }
bool onTapAsteroid(GalacticObject&, const eng::TouchEvent&) { return false; }

// followTarget is a slot in the starbases list, so an object from another list is not stored; its
// index would point at some other object there. The result is true for every phase and list, also
// when nothing was stored.
bool onTapCivilian(GalacticObject& self, const eng::TouchEvent& e) {
  if (e.phase == eng::TouchPhase::Began && self.objTable == ListId::starbases) session().followTarget = self.index;
  return true;
}

void removeAllEnemyContacts() { session().contacts.clear(); }

}  // namespace galactic
