// Flight controls and radar. For now the ship holds its course under the
// map's own motion; the shield picture rides with it.
#include "sector/operations.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace sector {

void movePlayer() {
  auto& s = sectorState();
  if (!s.player || !s.playershield || s.tractor) return;
  if (auto p = s.player->position()) {
    s.playershield->x = p->x;
    s.playershield->y = p->y;
    s.playershield->rotation = s.player->rotation;
  }
}

bool joystickTouched(const eng::TouchEvent&) { return true; }
bool fireButtonTouched(const eng::TouchEvent&) { return true; }
void updateRadar() {}

}  // namespace sector
