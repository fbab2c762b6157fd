#pragma once
// What the player's ship does on touching an object that is neither a weapon
// nor a hazard: selecting planets, bases, yards, gates and wrecks (a marker
// sprite "target" and the console caption), mission arrivals, ambush
// triggers and nav points, and picking up crystals, ore, mission items and
// cargo pods. The player's collision rule hands every report here after its
// own branches.
//
// The hold. The space in use is the sum of the hold, taken afresh at every
// pick-up: the trade and cargo windows change the hold between pick-ups, so a
// running total would drift from it.
#include <string>

#include "engine/physics/world.h"
#include "frame/file.h"
#include "galactic/world/objects.h"

namespace galactic {

// The player's ship's report for selection, triggers and pick-ups.
void playerPickups(const eng::physics::CollisionEvent& e);

// Frame of the selection marker for a touched kind and its attitude.
int markerFrame(Kind kind, int attitude);

struct HoldPickup {
  bool taken = false;
  double used = 0;  // space in use afterwards
};
// Takes quantity of a commodity into the hold while the hold's sum is below
// the capacity (the last pick-up may pass it), merging lots by name.
HoldPickup takeIntoHold(frame::Table& hold, double capacity, int commodity, const std::string& name, double value,
                        double quantity);

// The object stops answering contacts now and leaves the map 50 ms later,
// outside the collision event that took it.
void takeOffMapLater(GalacticObject& o);
// Every selection marker still on the map leaves it.
void clearMarkers();

}  // namespace galactic
