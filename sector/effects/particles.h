#pragma once
// The burning-ship effect: the particle kit's emitter "E1" with its four
// particle types, made once per run and kept from one mission to the next
// (each new map gets the emitter's view put into its level-1 sprite layer).
#include "engine/particles/particles.h"

namespace sector {

// The run's particle kit; its first use defines "E1" and its types.
eng::particles::Kit& particleKit();
bool burning();
// Starts the effect when it is not running (damaged sequence, looping
// burning sound, the computer's warning).
void startBurning();
// Stops emission and clears the particles, the burning sound and the damaged look.
void stopBurning();

}  // namespace sector
