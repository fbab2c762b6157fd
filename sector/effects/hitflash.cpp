/*
 * Tints the hull, then restores white from a timer; each hit raises a serial, so only the newest
 * hit's timer acts and overlapping hits extend the flash.
 */
#include "sector/effects/hitflash.h"

#include <memory>

#include "sector/startup.h"
#include "sector/state.h"

namespace sector {

void flashPlayerHit() {
  auto& s = sectorState();
  if (!s.player || s.player->removed()) return;
  s.player->setFillColor(1, 0.35f, 0.25f);
  uint64_t serial = ++session().hitFlash.serial;
  std::weak_ptr<eng::Sprite> ship = s.player;
  after(HIT_FLASH_MS, [serial, ship] {
    if (serial != session().hitFlash.serial) return;
    if (auto p = ship.lock()) p->setFillColor(1, 1, 1);
  });
}

}  // namespace sector
