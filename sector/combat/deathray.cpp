// The death ray: for 25 crystals and rank x 50 + 500 energy it wipes out the
// enemies and starbases within 620 of the ship on both axes, and one time in
// four the ship as well.
#include "sector/combat/deathray.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "frame/translations.h"
#include "sector/combat/enemies.h"
#include "sector/combat/explosions.h"
#include "sector/combat/kills.h"
#include "sector/effects/particles.h"
#include "sector/flight/controls.h"
#include "sector/play/frameloop.h"
#include "sector/services/common.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/notices.h"
#include "sector/world/setup.h"

namespace sector {

namespace {
using namespace services;

// Removes a struck enemy from play; it keeps its slot.
void destroyStruck(SectorRes& r, const ObjPtr& e, int slot) {
  auto& s = sectorState();
  // The position has to be read while the picture is still on the map.
  if (auto p = e->pos()) deathrayexplosion(slot, p->x, p->y);
  e->isdead = true;
  // Zero stands for no target, as slots count from 1.
  if (s.starbasesAttackingEnemy == slot) s.starbasesAttackingEnemy = 0;
  if (e->healthBar1) e->healthBar1->removeSelf();
  auto& c = s.contacts;
  // Runs from the end because removeEnemyContact erases by place, which moves the later rows down.
  for (int i = int(c.size()); i >= 1; --i)
    if (c[size_t(i - 1)].enemy == slot) removeEnemyContact(i);
  if (e->sprite) {
    r.world->removeBody(*e->sprite);
    r.tileMap->removeFromMap(e->sprite, true);
  }
}
}  // namespace

// Rank 4 pays 4 * 50 + 500 = 700.
double deathrayEnergyCost(int rank) { return rank * 50.0 + 500; }

// The area is a square and not a circle: an offset of (600, 600) is inside although it is about
// 849 away.
bool inDeathrayReach(double dx, double dy) { return std::abs(dx) < DEATHRAY_REACH && std::abs(dy) < DEATHRAY_REACH; }

// Tests what forbids the order and the crystals, while the energy is checked in deathray. The tap
// mark is set before any refusal, so a refused order sets it as well.
void deathRayGui() {
  auto& s = sectorState();
  s.tapfirst = true;
  clearTapfirstLater(500);
  // Refused before play has started as well: there is no ship to fire from.
  if (!playStarted() || s.deathrays || s.novadamagetimer || s.smessage || s.theend || s.holecollision ||
      s.helpership)
    return;
  // Must match the 25 that deathray takes, since that function doesn't test the crystals again.
  if (crystals() < 25) {
    showMessage(frame::tr("NOT ENOUGH QUANTIUM TO POWER THE DEATHRAY") + "!!!");
    return;
  }
  if (s.docked) {
    showMessage(frame::tr("I CAN SEE THE HEADLINES NOW...THEY USED THE DEATHRAY WHILE DOCKED") + "!!!");
    return;
  }
  if (auto p = playerPos()) deathray(p->x, p->y, false);
}

// Charges the ship, sweeps enemies and starbases, and then lets the roll decide whether the ship
// survives. The sweep is the same for both outcomes. The growing flash ends in deathrayComplete,
// which reads exploded to tell them apart.
void deathray(double x, double y, bool quiet) {
  auto& s = sectorState();
  SectorRes& r = session();
  if (s.deathbyray) return;
  int rank = currentRank();
  double cost = deathrayEnergyCost(rank);
  if (s.energy < cost) {
    updateStatus(frame::tr("NOT ENOUGH ENERGY TO CHARGE THE DEATHRAY") + "!!!");
    return;
  }
  s.deathrays = true;
  if (r.mode == 0) r.joystickListening = false;
  if (!s.theygotme) {
    // Paying can't kill the ship: at rank 2 the cost is 600, and 650 energy would leave 50, which
    // is lifted to 100. A ship already lost pays nothing.
    s.energy = std::max(100.0, s.energy - cost);
    setCrystals(crystals() - 25);
    updateStatus("!!! " + rankName() + ", " + frame::tr("THE INSTRUMENTS ARE GOING WILD") + "!!!");
  }
  s.dr = eng::newSprite(nullptr, r.planetSheet, r.deathraySequence);
  s.dr->setSequence("dr");
  s.dr->setFrame(2);
  r.tileMap->placeOnMap(s.dr, layer1(), float(x), float(y), 16, 16);
  if (!quiet) updateStatus(frame::tr("WE'RE MEDDLING WITH FORCES WE CANNOT COMPREHEND") + "!");
  // A 1 destroys the ship; 2, 3 and 4 let it live.
  int roll = int(eng::rt().random().range(1, 4));

  for (size_t i = 0; i < s.enemy.size(); ++i) {
    auto e = s.enemy[i];
    if (!e || e->isdead) continue;
    auto p = e->pos();
    if (!p || !inDeathrayReach(p->x - x, p->y - y)) continue;
    if (e->kind == Kind::Behemoth) {
      // A Behemoth with 9000 is left with 1000 and skips the tally and removal; one with 8000 or
      // less is destroyed like the rest.
      e->strength -= 8000;
      if (e->strength > 0) continue;
    } else {
      e->strength = 0;
    }
    e->sprite->alpha = 0;
    applyKillTally(e->kind, KillKind::DeathRay);
    // Slots count from 1 and the list from 0. The entry stays in the list, so its length doesn't
    // change during the loop.
    destroyStruck(r, e, int(i) + 1);
  }
  bool baseLost = false;
  for (size_t i = 0; i < s.starbases.size(); ++i) {
    auto& b = s.starbases[i];
    auto p = b ? b->pos() : std::nullopt;
    if (!p || !inDeathrayReach(p->x - x, p->y - y)) continue;
    explodeStarbase(int(i) + 1);
    baseLost = true;
  }

  eng::TransitionParams grow;
  grow.xScale = grow.yScale = s.dr->xScale * 8;
  grow.time = 400;
  if (roll >= 2) {
    s.deathbyray = false;
    s.exploded = false;
    playNamed("deathraysound");
    grow.onComplete = [](eng::DisplayObject& flash) {
      flash.alpha = 0;
      deathrayComplete();
    };
    eng::transitionTo(s.dr, grow, eng::Owners(r.session));
    if (s.energy > 0) {
      if (r.mode == 0) r.joystickListening = true;
      after(3000, [] { updateStatus(frame::tr("SOMEHOW WE HAVE SURVIVED") + " " + rankName() + "!!!"); });
      updateRadar();
      if (baseLost) {
        // The quadrant is copied now, because the message comes a second later and should name the
        // place where the base was lost.
        int qx = s.qx, qy = s.qy;
        after(1000, [qx, qy] {
          showMessage(frame::tr("Starbase in quadrant") + " Q(" + std::to_string(qx) + "," + std::to_string(qy) +
                      ") " + frame::tr("has been destroyed!!!   Consider yourself under investigation") + " " +
                      rankName() + "!!!");
        });
      }
    }
  } else {
    s.deathbyray = true;
    // Set before the flash starts, so that its end takes the losing branch of deathrayComplete.
    s.exploded = true;
    s.energy = 0;
    // The fireball sound loops without end, so its handle is kept for deathrayComplete to stop,
    // and one already playing is reused.
    if (!s.playFireball) s.playFireball = playNamed("fireball", looping(-1));
    explodePlayer();
    grow.onComplete = [](eng::DisplayObject&) { deathrayComplete(); };
    eng::transitionTo(s.dr, grow, eng::Owners(r.session));
  }
}

// Clearing deathrays lets the ray be ordered again. After a survived shot the map resumes; after a
// fatal one it is paused, the listeners stop and the ending follows 2 seconds later.
void deathrayComplete() {
  auto& s = sectorState();
  SectorRes& r = session();
  s.deathrays = false;
  if (r.button8) r.button8->isVisible = true;
  if (s.dr) r.tileMap->removeFromMap(s.dr, true);
  s.dr.reset();
  if (s.exploded) {
    if (s.playFireball) eng::stopSound(s.playFireball);
    s.playFireball = 0;
    s.pausemap = true;
    stopListeners();
    auto& kit = particleKit();
    kit.stop("E1");
    kit.clear("E1");
    after(2000, theendding);
  } else {
    s.pausemap = false;
  }
}

}  // namespace sector
