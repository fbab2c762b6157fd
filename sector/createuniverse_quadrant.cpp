// Quadrant tracking, tap-to-move and warp.
#include <algorithm>

#include "engine/tilemap/tilemap.h"
#include "sector/operations.h"
#include "sector/state.h"

namespace sector {

// Keeps the quadrant within 1 to 8 each way; without a position the last quadrant stands.
void setquadrant() {
  auto& s = sectorState();
  if (!s.player) return;
  if (auto p = s.player->position()) {
    s.qx = std::clamp(eng::mapCellOf(p->x), 1, 8);
    s.qy = std::clamp(eng::mapCellOf(p->y), 1, 8);
  }
}

}  // namespace sector
