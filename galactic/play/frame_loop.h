#pragma once
// The frame of galactic play, run by the play scene's frame handler while the
// listeners are on (flight/listeners.h): the pause, the half-rate steps, the
// upkeep, the projectiles and the ship's flight, in a fixed order. Nothing
// runs while the world is paused but the encounter clock's restart.
#include <string>

namespace galactic {

// One frame of galactic play, in its fixed order.
void galacticFrame();
// Width of a console bar for a value and its maximum.
double barWidth(double value, double maximum, double fullWidth);
// The speed readout for |vx| + |vy|.
std::string speedText(double speed);
}  // namespace galactic
