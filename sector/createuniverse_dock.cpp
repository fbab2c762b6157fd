// Docking and the orbit approach.
#include "sector/operations.h"

namespace sector {

bool onTapStar(const eng::TouchEvent&) { return false; }
bool onTapMine(const eng::TouchEvent&) { return false; }
bool onTapPlanet(const eng::TouchEvent&) { return false; }

}  // namespace sector
