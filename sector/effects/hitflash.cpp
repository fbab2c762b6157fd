#include "sector/effects/hitflash.h"

#include <memory>

#include "sector/startup.h"
#include "sector/state.h"

namespace sector {

namespace {
// Working values of this module, kept per runtime (see Runtime::perRuntime).
struct FileState {
  uint64_t serial = 0;
};
FileState& fileState() { return eng::rt().perRuntime<FileState>("sector.effects.hitflash"); }
}  // namespace

void flashPlayerHit() {
  auto& s = sectorState();
  if (!s.player || s.player->removed()) return;
  s.player->setFillColor(1, 0.35f, 0.25f);
  uint64_t serial = ++fileState().serial;
  std::weak_ptr<eng::Sprite> ship = s.player;
  after(HIT_FLASH_MS, [serial, ship] {
    if (serial != fileState().serial) return;
    if (auto p = ship.lock()) p->setFillColor(1, 1, 1);
  });
}

}  // namespace sector
