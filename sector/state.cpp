#include "sector/state.h"

namespace sector {

void startValues(SectorState& s) {
  SectorState fresh;
  fresh.theend = s.theend;
  fresh.heavyTick = s.heavyTick;
  s = std::move(fresh);
}

SectorState& sectorState() {
  static SectorState state;
  return state;
}

}  // namespace sector
