// Hits on suns, mines, starbases and enemies, and the kill step every
// destroyed enemy goes through whoever destroyed it. A destroyed object keeps
// its slot with no position, body or further events.
#include "sector/combat/hits.h"

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "sector/combat/enemies.h"
#include "sector/combat/explosions.h"
#include "sector/combat/kills.h"
#include "sector/flight/controls.h"
#include "sector/play/frameloop.h"
#include "sector/services/dock.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/notices.h"
#include "sector/world/setup.h"

namespace sector {

namespace {

// The body is found through the sprite, so it is removed before the picture leaves the map. An
// empty slot or an object without a picture is left alone.
void takeOff(const ObjPtr& o) {
  SectorRes& r = session();
  if (!o || !o->sprite) return;
  r.world->removeBody(*o->sprite);
  r.tileMap->removeFromMap(o->sprite, true);
}

// Draws nothing when the picture has no position, so callers run this before they take the picture
// off the map.
void tinyAt(const eng::DisplayPtr& obj) {
  if (auto p = obj->position()) tinyexplosion(p->x, p->y);
}

// Starts a five-second fade to full alpha and returns at once. Until the fade lifts alpha above
// 0.1, stillCloaked still answers true. The health bar fades in only when bar is set.
void decloak(SectorObject& e, bool bar) {
  eng::TransitionParams p;
  p.alpha = 1;
  p.time = 5000;
  eng::transitionTo(e.sprite, p, eng::Owners(session().session));
  if (bar && e.healthBar1) eng::transitionTo(e.healthBar1, p, eng::Owners(session().session));
  playNamed("corsairdecloak");
}

// Applies a blow's outcome: the new strength, the reveal, the health bar and the kill.
void applyHit(SectorObject& e, const EnemyHit& h) {
  // The strength is stored first because healthBarStep reads it from the enemy. The kill comes
  // last because killEnemy removes the bar and the sprite that the steps before it change.
  e.strength = h.strength;
  if (h.decloaks) decloak(e, false);
  healthBarStep(e);
  if (h.destroyed) killEnemy(e.index, h.way);
}

void torpedoOnEnemy(const ObjPtr& e, const eng::DisplayPtr& torpedo) {
  auto& s = sectorState();
  tinyAt(torpedo);
  double hit = torpedoHitValue(currentRank(), currentShip(), session().mode);
  // An enemy hit for the first time becomes a contact and starts its repeated fire; one already in
  // contacts gets neither a second entry nor a second firing cycle.
  bool known = false;
  for (auto& c : s.contacts) known = known || c.enemy == e->index;
  if (!known) {
    auto p = *e->pos();
    s.contacts.push_back({e->index, p.x, p.y});
    repeatfire(e->index);
  }
  // The cloak is read before applyHit, which may start the fade that changes the answer.
  EnemyHit h = enemyHit(e->kind, e->strength, e->originalstrength, stillCloaked(*e), Kind::Torpedo, hit);
  spendTorpedo(torpedo);
  applyHit(*e, h);
  updateRadar();
}

}  // namespace

// Works out a blow without touching the enemy. A wraith at 300 of 300, cloaked and hit by a
// torpedo worth 95, is left with 205; 205 / 300 is about 0.68, below 0.9, so it decloaks and
// survives. Strength is not held at zero and may come out negative.
EnemyHit enemyHit(Kind k, double strength, double originalstrength, bool cloaked, Kind by, double torpedoValue) {
  EnemyHit h;
  double damage = 0;
  if (by == Kind::Torpedo) damage = torpedoValue, h.way = KillKind::Torpedo;
  else if (by == Kind::Mine) damage = 1000, h.way = KillKind::Mine;
  else if (by == Kind::Sun) damage = k == Kind::Behemoth ? 1500 : 1000, h.way = KillKind::Supernova;
  h.strength = strength - damage;
  // Only a torpedo shakes a wraith out of its cloak, and only once it hurts.
  h.decloaks = by == Kind::Torpedo && cloaked && h.strength / originalstrength < 0.9;
  // A blow that deals no damage never counts as a kill, even when the strength passed in is
  // already zero or less.
  h.destroyed = damage > 0 && h.strength <= 0;
  return h;
}

// Rank 2 in ship 1 gives 75 + 40 + 25 = 140; control mode 1 takes a quarter off, leaving 105.
double torpedoHitValue(int rank, int ship, int controlMode) {
  double v = 75 + 20.0 * rank + 25.0 * ship;
  return controlMode == 1 ? v * 0.75 : v;
}

bool spendTorpedo(const eng::DisplayPtr& torpedo) {
  auto& s = sectorState();
  if (!torpedo || torpedo->removed()) return false;
  int slot = slotOf(*torpedo);
  // Slots count from 1, the table from 0. A torpedo whose slot lies outside the table has no row
  // to mark but is still retagged and taken off the map.
  if (slot >= 1 && size_t(slot) <= s.torpedotable.size()) {
    auto& row = s.torpedotable[size_t(slot - 1)];
    if (row.kind == Kind::SpentTorpedo) return false;
    row.kind = Kind::SpentTorpedo;
  }
  // The new tag matters to the collision rules: they act only on Kind::Torpedo, so a spent one no
  // longer counts as a hit.
  retagPicture(*torpedo, Kind::SpentTorpedo);
  session().world->removeBody(*torpedo);
  session().tileMap->removeFromMap(torpedo, true);
  return true;
}

// Needs a bar and a positive original strength, which also guards the division. An enemy at 120 of
// 300 gets a bar scaled to 0.4 and, being under half, moves to its next frame. The damaged flag
// lets that frame step happen once only, and Behemoth is left out of it.
void healthBarStep(SectorObject& e) {
  if (!e.healthBar1 || e.originalstrength <= 0) return;
  double ratio = e.strength / e.originalstrength;
  // At zero or below the bar keeps its last width; killEnemy removes it.
  if (ratio > 0) e.healthBar1->xScale = float(ratio);
  if (ratio < 0.5 && e.kind != Kind::Behemoth && !e.damaged && e.sprite) {
    e.sprite->setFrame(e.sprite->frame() + 1);
    e.damaged = true;
  }
}

bool stillCloaked(const SectorObject& e) {
  return e.kind == Kind::Wraith && e.sprite && e.sprite->alpha <= 0.1f;
}

void onstarCollision(const eng::physics::CollisionEvent& e) {
  auto& s = sectorState();
  if (e.phase != "began" || !e.other || pictureKind(*e.other) != Kind::Torpedo) return;
  auto sun = entry(s.suns, slotOf(*e.self));
  // A sun already going nova ignores further torpedoes, so the blast is scheduled and counted
  // once.
  if (!sun || sun->supernova || !sun->alive()) return;
  tinyAt(e.other);
  sun->strength -= 200;
  if (sun->strength <= 0) {
    updateStatus(frame::tr("Supernova Detected") + "!!!");
    s.starsdestroyed += 1;
    // Set at once rather than when the blast comes: from here on an enemy touching the sun takes
    // supernova damage.
    sun->supernova = true;
    eng::TransitionParams p;
    p.xScale = sun->sprite->xScale * 2;
    p.yScale = sun->sprite->yScale * 2;
    p.time = 500;
    eng::transitionTo(sun->sprite, p, eng::Owners(session().session));
    // The timer keeps the slot number, not the sun, and fires as the swelling to double size ends.
    int slot = sun->index;
    after(500, [slot] { supernova(slot); });
  }
  spendTorpedo(e.other);
}

void onmineCollision(const eng::physics::CollisionEvent& e) {
  auto& s = sectorState();
  if (e.phase != "began" || !e.other || pictureKind(*e.other) != Kind::Torpedo) return;
  auto mine = entry(s.mines, slotOf(*e.self));
  if (!mine || !mine->alive()) return;
  // One torpedo destroys a mine whatever its strength. The explosion needs the mine's position, so
  // it comes before takeOff.
  tinyAt(e.self);
  spendTorpedo(e.other);
  takeOff(mine);
}

void onStarbaseCollision(const eng::physics::CollisionEvent& e) {
  auto& s = sectorState();
  // Only contacts with the base's first body element count, both for torpedoes and for docking.
  if (e.phase != "began" || e.selfElement != 1 || !e.other) return;
  auto base = entry(s.starbases, slotOf(*e.self));
  if (!base || !base->alive()) return;
  Kind id = pictureKind(*e.other);
  if (id == Kind::Torpedo) {
    updateStatus(frame::tr("Warning") + " " + rankName() + " " + frame::tr("you are firing on a Starbase") + "!!!");
    tinyAt(e.other);
    spendTorpedo(e.other);
    // Each torpedo takes 1000. The bar is rescaled only while strength is left, so its scale stays
    // above zero.
    base->strength -= 1000;
    if (base->strength <= 0) explodeStarbase(base->index);
    else if (base->healthBar1) base->healthBar1->xScale = float(base->strength / base->originalstrength);
  } else if (id == Kind::Player) {
    letsDock();
  }
}

void onenemyCollision(const eng::physics::CollisionEvent& e) {
  auto& s = sectorState();
  // While the map is paused or the tractor is on, enemies take no damage from contacts.
  if (s.pausemap || s.tractor) return;
  if (e.phase != "began" || e.selfElement != 1 || !e.other) return;
  auto en = entry(s.enemy, slotOf(*e.self));
  if (!en || en->isdead || !en->alive()) return;
  Kind id = pictureKind(*e.other);
  if (id == Kind::Mine) {
    auto mine = entry(s.mines, slotOf(*e.other));
    // A mine already taken off does no damage, so each mine strikes one enemy at most.
    if (!mine || !mine->alive()) return;
    tinyAt(e.self);
    takeOff(mine);
    applyHit(*en, enemyHit(en->kind, en->strength, en->originalstrength, false, Kind::Mine, 0));
  } else if (id == Kind::Sun) {
    auto sun = entry(s.suns, slotOf(*e.other));
    // An ordinary sun does not harm an enemy; only one marked supernova does.
    if (!sun || !sun->supernova) return;
    playNamed("radiation");
    applyHit(*en, enemyHit(en->kind, en->strength, en->originalstrength, false, Kind::Sun, 0));
  } else if (id == Kind::Torpedo) {
    torpedoOnEnemy(en, e.other);
  }
}

}  // namespace sector
