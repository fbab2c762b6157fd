#pragma once
// The ship's collision rule and its damage model: shields take a hit before
// the hull, a badly hurt ship loses crew and systems, and a black hole throws
// the ship to a random point. Collision events arrive after the world step,
// so handlers may remove bodies.
#include <string>
#include <string_view>

#include "engine/physics/world.h"
#include "frame/difficulty.h"
#include "sector/world/kinds.h"

namespace sector {

// What the ship touching something means; the collision handler applies it.
enum class ShipContact {
  None,
  EnemyTorpedo,   // hull damage unless docked or guarded by the helper
  SunEntered,     // radiation begins
  SunLeft,        // radiation ends
  Mine,           // the mine goes off against the ship
  Pod,            // a cargo pod is picked up
  BlackHole,      // the ship is thrown to a random point
  Dock,           // a starbase
  SensorEntered,  // inside an enemy's sensor ring: it gives chase
  SensorLeft,
  Ram,            // hull against hull
};
// The rule for the ship touching a thing of kind other, on its fixture
// otherElement (1 the hull, 2 an enemy's sensor ring), in phase "began" or
// "ended"; other phases mean nothing.
ShipContact shipContact(Kind other, int otherElement, std::string_view phase);

void onplayerCollision(const eng::physics::CollisionEvent& e);
void addDamage(double amount);
void crewDamage();
void relocateplayer();
void blackholecomplete();
void shieldRaise();
double enemyTorpedoDamage(int mission, int ship, frame::Difficulty difficulty);

}  // namespace sector
