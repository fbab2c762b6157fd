// Explosions, the ship's destruction and the mission's end. The end of play
// hands over to the result scene through "missionend.json".
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "sector/game.h"
#include "sector/operations.h"
#include "sector/particles.h"
#include "sector/sgui.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace sector {

// The ship is only hidden, not removed from the map, so s.player still points at it afterwards.
void explodePlayer() {
  auto& s = sectorState();
  s.exploded = true;
  if (s.player) s.player->isVisible = false;
  playNamed("kexplode");
}

void theendding() {
  auto& s = sectorState();
  // The ending runs once. A second call would save again and queue another scene change.
  if (s.theend) return;
  if (gui::exists("WIN_COMMANDS")) closeWindowCommand();
  s.theend = true;
  battlecomputerOff();
  stopBurning();
  if (s.updatetimer) eng::cancelTimer(s.updatetimer);
  s.updatetimer = 0;
  stopListeners();
  // Victory depends on the raiders alone, so a ship that exploded can still have won.
  bool win = s.raidersleft == 0;
  frame::saveTable2(frame::app().mySettings, "st2.json");
  if (win) eng::stopSound(0);
  gotoEnding(win);
}

void gotoEnding(bool win) {
  // The result is written before garbageCollection and before the delayed scene change, because
  // the result scene loads it from this file.
  frame::saveTable2(missionResult(win), "missionend.json");
  garbageCollection();
  after(2000, [] {
    eng::stopSound(0);
    eng::removeScene("startup");
    eng::gotoScene("missionend", {"fade", 1});
  });
}

void explodeStarbase(int slot) {
  auto& s = sectorState();
  // Slots count from 1, so slot 1 is starbases[0]. Testing for less than 1 first keeps a negative
  // slot from becoming a huge size_t.
  if (slot < 1 || size_t(slot) > s.starbases.size()) return;
  auto& b = s.starbases[size_t(slot - 1)];
  if (b->healthBar1) b->healthBar1->removeSelf();
  if (SectorRes* r = res(); r && b->sprite) r->tileMap->removeFromMap(b->sprite, true);
  s.starbasesdestroyed += 1;
  s.starbasesUnderAttack = s.starbasesAttackingEnemy = 0;
  playNamed("explode");
}

void tinyexplosion(double, double) {}

}  // namespace sector
