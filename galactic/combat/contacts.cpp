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
    double d = dist(*o->pos(), *me);
    if (d < best) best = d, slot = i;
  }
  s.sector.enemywithfocus = slot;
}

void removeAllEnemyContacts() { session().sector.contacts.clear(); }

}  // namespace galactic
