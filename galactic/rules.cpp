#include "galactic/rules.h"

#include <cmath>

#include "engine/input.h"
#include "galactic/session.h"

namespace galactic {

void onPlanetCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onStarbaseCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onJumpgateCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onAsteroidCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onWreckCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onCivvyCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onTrafficCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onTurretCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onmineCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void oncrystalCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void oncargoCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onBeaconCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onCollider(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onenemyCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onPlayerCollision(const eng::physics::CollisionEvent&) {}

bool onTapPlanet(GalacticObject&, const eng::TouchEvent&) { return false; }
bool onTapBase(GalacticObject&, const eng::TouchEvent&) { return false; }
bool onTapWormhole(GalacticObject&, const eng::TouchEvent&) { return false; }
bool onTapAsteroid(GalacticObject&, const eng::TouchEvent&) { return false; }

bool onTapCivilian(GalacticObject& self, const eng::TouchEvent& e) {
  if (e.phase == eng::TouchPhase::Began && self.objTable == ListId::starbases) session().followTarget = self.index;
  return true;
}

bool onTapEnemy(GalacticObject& self, const eng::TouchEvent& e) {
  auto& s = session();
  if (s.showchart || self.isdead) return false;
  if (e.phase == eng::TouchPhase::Began) s.enemywithfocus = self.index;
  return true;
}

void addEnemyContact(int enemySlot) {
  auto& s = session();
  GalacticObject* o = at(s.enemy, enemySlot);
  if (!o || !o->alive()) return;
  auto p = *o->pos();
  s.contacts.push_back({enemySlot, p.x, p.y, 0, "enemy", "hostile"});
  o->contact = true;
}

void removeEnemyContact(int enemySlot) {
  auto& s = session();
  if (GalacticObject* o = at(s.enemy, enemySlot)) {
    if (o->timer) eng::cancelTimer(o->timer);
    o->timer = 0;
  }
  for (auto& c : s.contacts)
    if (c.slot == enemySlot && c.kind != "asteroid") c.slot = 0;
}

void removeAllEnemyContacts() { session().contacts.clear(); }

void setNewEnemyFocus() {
  auto& s = session();
  if (s.pausemap || s.enemy.empty() || !s.player || !s.player->position()) return;
  auto me = *s.player->position();
  double best = 16000;
  int slot = 0;
  for (auto& o : s.enemy) {
    if (!o || o->isdead || !o->alive()) continue;
    bool target = o->type == "enemy" || (o->type == "turret" && o->friendly == 3);
    if (!target) continue;
    auto p = *o->pos();
    double d = std::hypot(p.x - me.x, p.y - me.y);
    if (d < best) best = d, slot = o->index;
  }
  s.enemywithfocus = slot;
}

}  // namespace galactic
