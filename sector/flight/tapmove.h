#pragma once
// Tap-to-move, the ship's control in control mode 2: a tap on the map sends
// the ship there, unless the tap is on an enemy, whose own handler fires.
#include "engine/input.h"

namespace sector {

bool mapTapMove(const eng::TapEvent& e);

}  // namespace sector
