/*
 * Rows in the session's contact list tie enemy slots to what they fight, and the functions here
 * open and end them. A row ends when its slot is set to 0, which no later lookup matches. Turret
 * rows also carry a target, so that each engagement can end alone, and a turret's fire timer is
 * cancelled alongside only when it serves that target.
 */
#include "galactic/combat/contacts.h"

#include "galactic/common.h"
#include "galactic/session.h"

namespace galactic {

void addEnemyContact(int enemySlot) {
  auto& s = session();
  GalacticObject* o = at(s.sector.enemy, enemySlot);
  if (!o) return;
  o->isdead = false;
  for (auto& c : s.sector.contacts)
    if (c.slot == enemySlot && c.kind != Kind::asteroid) return;
  s.sector.contacts.push_back({enemySlot, 0, 0, 0, Kind::enemy, Side::hostile});
}

void removeEnemyContact(int enemySlot) {
  auto& s = session();
  if (GalacticObject* o = at(s.sector.enemy, enemySlot)) cancelFire(*o);
  for (auto& c : s.sector.contacts)
    if (c.slot == enemySlot && c.kind != Kind::asteroid) c.slot = 0;
}

void setNewEnemyFocus() {
  auto& s = session();
  auto me = shipPos();
  if (s.play.pausemap || s.sector.enemy.empty() || !me) return;
  double best = 16000;
  int slot = 0;
  for (int i = int(s.sector.enemy.size()); i >= 1; --i) {
    GalacticObject* o = at(s.sector.enemy, i);
    if (!o || o->isdead || !o->alive()) continue;
    if (!(o->type == Kind::enemy || (o->type == Kind::turret && o->friendly == 3))) continue;
    // Walking from the top slot down with a strict comparison is what leaves a tie with the higher
    // slot.
    double d = dist(*o->pos(), *me);
    if (d < best) best = d, slot = i;
  }
  s.sector.enemywithfocus = slot;
}

void removeAllEnemyContacts() { session().sector.contacts.clear(); }

namespace {

// A turret at rest mends what it can: below 200 it is set to 100 short of whole.
void patchUp(GalacticObject& t) {
  t.run = t.rotateOnce = false;
  // With an original strength of 500, a turret at 150 goes to 400, while one at 200 or more keeps
  // what it has.
  if (t.strength < 200) t.strength = t.originalstrength - 100;
}

}  // namespace

void endTurretRows(int turretSlot, int target) {
  for (auto& c : session().sector.contacts)
    if (c.kind == Kind::turret && c.slot == turretSlot && int(c.x) == target) c.slot = 0;
}

bool holdsTurretRows(int turretSlot) {
  for (auto& c : session().sector.contacts)
    if (c.kind == Kind::turret && c.slot == turretSlot) return true;
  return false;
}

void turretLetsGo(GalacticObject& t, int enemySlot) {
  endTurretRows(t.index, enemySlot);
  if (t.fireTarget == enemySlot) cancelFire(t);
  // Hostile turrets skip this; their repair waits for the timer in turretLosesPlayer.
  if (t.friendly != 3 && !holdsTurretRows(t.index)) patchUp(t);
}

void turretSeesPlayer(GalacticObject& t) {
  t.playerInRing = true;
  if (t.releaseTimer) eng::cancelTimer(t.releaseTimer);
  t.releaseTimer = 0;
}

void turretLosesPlayer(GalacticObject& t) {
  t.playerInRing = false;
  cancelFire(t);
  if (t.releaseTimer) eng::cancelTimer(t.releaseTimer);
  // The timer keeps the slot number and looks the turret up again, since the object may be gone by
  // then.
  int slot = t.index;
  t.releaseTimer = afterInSector(5000, [slot](const eng::TimerEvent&) {
    GalacticObject* o = at(session().sector.enemy, slot);
    if (!o) return;
    // Cleared before the tests below, so that a timer already spent is not cancelled later.
    o->releaseTimer = 0;
    if (o->playerInRing || o->isdead || !o->alive()) return;
    endTurretRows(slot, 0);
    patchUp(*o);
  });
}

void turretTurnsHostile(GalacticObject& t) {
  for (auto& c : session().sector.contacts)
    if (c.kind == Kind::turret && c.slot == t.index && c.x != 0) c.slot = 0;
  // No target and the player (0) both read as 0 here, so fire at the player goes on.
  if (t.fireTarget.value_or(0) > 0) cancelFire(t);
}

}  // namespace galactic
