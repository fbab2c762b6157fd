#pragma once
// The rules of the sector's lesser objects and the map's touch handlers:
// - wrecks yield a crystal pod when shot apart, at most two a sector (the
//   settings list "wrecks" by sector); later ones only say so on every hit;
// - transports take damage but never die, and complain at their first hit;
// - a mission civilian starts its escort when the player's ship touches it,
//   draws enemy rings onto itself, turns at beacons, sets off colliders and
//   is paid for at a gate of frame 99;
// - asteroids drift with the shot that hit them; pods, mission cargo and
//   mines break under the player's torpedo;
// - taps on bases and near planets send the docking request, a touch on an
//   asteroid aims the mining laser, a tap on a civilian follows it.
// Bodies are only made or removed from a 50 ms timer, never inside the
// collision event.
#include "galactic/world/rules.h"

namespace galactic {

void onAsteroidCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void onWreckCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void onCivvyCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void onTrafficCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void onmineCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void oncrystalCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void oncargoCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void onBeaconCollision(GalacticObject& self, const eng::physics::CollisionEvent& e);
void onCollider(GalacticObject& self, const eng::physics::CollisionEvent& e);

bool onTapPlanet(GalacticObject& self, const eng::TouchEvent& e);
bool onTapBase(GalacticObject& self, const eng::TouchEvent& e);
bool onTapAsteroid(GalacticObject& self, const eng::TouchEvent& e);
bool onTapCivilian(GalacticObject& self, const eng::TouchEvent& e);

}  // namespace galactic
