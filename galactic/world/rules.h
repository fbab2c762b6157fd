#pragma once
// The shapes of the collision rules and tap handlers the factory attaches to
// each kind of object. The rules are declared where they are defined: the
// fighting in combat/collisions.h, the lesser objects' rules and the map taps
// in pickups/lesser.h, the jumpgate's in travel/warp.h. Collision events
// arrive after the world step, yet bodies are still made or removed from a
// short timer so that no rule changes the world while another reads it.
#include "engine/input.h"
#include "engine/physics/world.h"
#include "galactic/world/objects.h"

namespace galactic {

using CollisionRule = void (*)(GalacticObject& self, const eng::physics::CollisionEvent& e);
using TapHandler = bool (*)(GalacticObject& self, const eng::TouchEvent& e);

}  // namespace galactic
