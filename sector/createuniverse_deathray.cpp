// The death ray.
#include "sector/operations.h"
#include "sector/state.h"

namespace sector {

void deathRayGui() { sectorState().tapfirst = true; }

}  // namespace sector
