/*
 * Reacts to shots, touches and taps on wrecks, transports, the escorted civilian, asteroids, pods,
 * mines, bases and planets. The collision handlers act on the began phase only and hand a shot
 * that hit to spendProjectile. An escort is tracked by slots in the session: playercontact names
 * the civilian and nextObjective the object it heads for, beacons pass it on, and the gate
 * completes the mission. Work that must wait for the contact to be over goes through
 * afterInSector, which holds weak references or plain values instead of the objects themselves.
 */
#include "galactic/pickups/lesser.h"

#include "engine/audio.h"
#include "engine/runtime.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "frame/player_records.h"
#include "galactic/combat/engagement.h"
#include "galactic/common.h"
#include "galactic/effects/effects.h"
#include "galactic/world/factory.h"
#include "galactic/gstartup.h"
#include "galactic/missions/running.h"
#include "galactic/pickups/pickups.h"
#include "galactic/session.h"
#include "galactic/world/spawners.h"
#include "galactic/services/status.h"
#include "galactic/travel/warp.h"
#include "galactic/windows/panels.h"

namespace galactic {

namespace {

void bangAt(const eng::DisplayPtr& d) {
  if (auto p = d ? d->position() : std::nullopt) tinyexplosion(p->x, p->y);
}
void bangAt(const GalacticObject& o) {
  if (auto p = o.pos()) tinyexplosion(p->x, p->y);
}

// The pointer leads into torpedotable itself, so use it before anything changes that table. Null
// means that the object is not a listed shot.
const ProjectileEntry* projectileOf(const eng::DisplayPtr& d) {
  for (auto& p : session().sector.torpedotable)
    if (p.obj == d) return &p;
  return nullptr;
}

// The kind of whatever touched: a shot's kind, the player, or an object's type.
Kind touchKind(const eng::physics::CollisionEvent& e) {
  auto& s = session();
  if (e.other == s.ship.player) return Kind::player;
  return kindOf(e.other);
}

// Null when no escort has begun or the civilian is gone, so a caller that gets an object may read
// its position and sprite.
GalacticObject* escorted() {
  auto& s = session();
  GalacticObject* c = s.play.playercontact > 0 ? at(s.sector.starbases, s.play.playercontact) : nullptr;
  return c && c->alive() ? c : nullptr;
}

void turnTo(const eng::DisplayPtr& d, float rotation) {
  eng::TransitionParams t;
  t.rotation = rotation;
  t.time = 1300;
  eng::transitionTo(d, t, eng::Owners(session().visit).add(session().sector.sectorOwner));
}

// The mission step appends its objects in row order, so the slot after the civilian's is its first
// goal: a civilian in slot 12 heads for slot 13.
void escortStarts(GalacticObject& civ) {
  auto& s = session();
  s.play.playercontact = civ.index;
  showCharacterWindow(8, civ.comms);
  s.sector.nextObjective = civ.index + 1;
  s.sector.TvelX = s.sector.TvelY = 0;
  std::weak_ptr<GalacticObject> w = weakOf(civ);
  // Turning waits until the contact callback is over. Either object may vanish in those 50 ms, so
  // both are looked up and checked again.
  afterInSector(50, [w](const eng::TimerEvent&) {
    auto c = w.lock();
    GalacticObject* next = at(session().sector.starbases, session().sector.nextObjective);
    if (!c || !c->alive() || !next || !next->alive()) return;
    auto a = *c->pos(), b = *next->pos();
    c->sprite->rotation = float(frame::angleBetweenPoints(a.x, a.y, b.x, b.y));
  });
}

void escortAtGate(GalacticObject& gate) {
  auto& s = session();
  GalacticObject* c = escorted();
  auto g = gate.pos();
  // A civilian's hull and ring both reach the gate; it enters once.
  if (!c || !g || c->leaving) return;
  c->leaving = true;
  eng::TransitionParams lit;
  lit.alpha = 1;
  lit.time = 300;
  eng::transitionTo(gate.sprite, lit, eng::Owners(s.visit).add(s.sector.sectorOwner));
  s.sector.TvelX = s.sector.TvelY = 0;
  // The civilian is leaving, so contacts that were tied to it must no longer name its slot.
  for (auto& row : s.sector.contacts)
    if (row.escorted == s.play.playercontact) row.escorted = 0;
  // The view goes back to the player's ship before the civilian glides into the gate.
  s.play.followTarget = 0;
  if (s.sector.tileMap) {
    s.sector.tileMap->followWithView(s.ship.player);
    s.sector.tileMap->stopGlide(c->sprite);
    s.sector.tileMap->glideTo(c->sprite, g->x, g->y, 2000);
  }
  eng::TransitionParams shrink;
  shrink.xScale = shrink.yScale = 0.01f;
  shrink.time = 2000;
  // The shrink lasts as long as the glide, 2000, so the civilian vanishes as it arrives, and only
  // then is the mission completed. The sector owns the transition, so it does not outlive the
  // sector.
  shrink.onComplete = [](eng::DisplayObject&) {
    if (hasSession()) missionComplete();
  };
  eng::transitionTo(c->sprite, shrink, eng::Owners(s.visit).add(s.sector.sectorOwner));
}

void escortAtBeacon(GalacticObject& beacon) {
  auto& s = session();
  s.sector.TvelX = s.sector.TvelY = 0;
  // A beacon with this image gives no further objective; the civilian has been stopped and gets no
  // new heading here.
  if (beacon.image == 99) return;
  s.sector.nextObjective = beacon.index + 1;
  GalacticObject* c = escorted();
  GalacticObject* next = at(s.sector.starbases, s.sector.nextObjective);
  if (!c || !next || !next->alive()) return;
  auto a = *c->pos(), b = *next->pos();
  double bearing = frame::angleBetweenPoints(a.x, a.y, b.x, b.y);
  // Turning by the smallest difference, not straight to the bearing, keeps the turn short: from
  // 350 to 10 it is 20 degrees and not 340.
  double d = frame::smallestAngleDiff(c->sprite->rotation, bearing).value_or(0);
  float to = float(c->sprite->rotation - d);
  std::weak_ptr<GalacticObject> w = weakOf(*c);
  afterInSector(50, [w, to](const eng::TimerEvent&) {
    if (auto cc = w.lock(); cc && cc->alive()) turnTo(cc->sprite, to);
  });
  // A followed civilian takes the player's ship along, so the ship is turned to the same heading.
  if (s.play.followTarget > 0)
    afterInSector(50, [to](const eng::TimerEvent&) {
      if (session().ship.player) turnTo(session().ship.player, to);
    });
}

void escortAtCollider(GalacticObject& trigger) {
  GalacticObject* c = escorted();
  // The flag makes the trigger fire once, however many parts of the civilian touch it.
  if (trigger.collided) return;
  trigger.collided = true;
  if (trigger.enemy <= 0) return;
  // Copied out, so the delayed call does not depend on the trigger or the civilian still being
  // there.
  int count = trigger.enemy, cls = trigger.enemyType;
  double heading = c ? c->sprite->rotation : 0;
  afterInSector(50, [count, cls, heading](const eng::TimerEvent&) { createEnemy(count, cls, heading); });
}

void enemyNearCivilian(GalacticObject& civ, GalacticObject& ship, int shipFixture) {
  auto& s = session();
  // Only this element of the ship enters it in the contacts; any element's touch can start the
  // firing below.
  if (shipFixture == 2) {
    bool held = false;
    // Asteroid rows are passed over because their slots count in another list: asteroid 3 and ship
    // 3 are different objects.
    for (auto& row : s.sector.contacts) held = held || (row.slot == ship.index && row.kind != Kind::asteroid);
    if (!held) {
      auto p = ship.pos().value_or(eng::Vec2{});
      s.sector.contacts.push_back({ship.index, p.x, p.y, civ.index, Kind::enemy, Side::hostile});
    }
  }
  if (ship.isdead) return;
  int from = ship.index, to = civ.index;
  // The random wait keeps ships that arrive together from firing in step. Slots are passed, not
  // references, as a ship may be gone by then.
  afterInSector(double(rnd(400, 1500)), [from, to](const eng::TimerEvent&) { repeatfireTarget(from, to); });
}

}  // namespace

// ---- wrecks ----

void onWreckCollision(GalacticObject& self, const eng::physics::CollisionEvent& e) {
  auto& s = session();
  if (s.play.pausemap || e.phase != "began" || !e.other) return;
  Kind shot = kindOf(e.other);
  if ((shot != Kind::torpedo && shot != Kind::torpedo2) || !at(s.sector.starbases, self.index) || self.isdead) return;
  playNamed("shieldhit");
  bangAt(e.other);
  spendProjectile(e.other, true);
  // A wreck with strength 400 falls to 250, 100 and then -50, so the third hit opens it.
  self.strength -= 150;
  if (self.strength > 0) return;
  int sector = currentSector();
  frame::SettingsKeys keys(frame::app().mySettings);
  double salvaged = keys.perObject("wrecks", sector);
  // A sector yields two salvaged wrecks, and the count is stored in the settings: the first raises
  // it to 1, the second to 2, and from then on there is only the message.
  if (salvaged >= 2) {
    updateStatus("Nothing of interest here.");
    return;
  }
  keys.setPerObject("wrecks", sector, salvaged + 1);
  // Salvaged once: shots still in flight must not count it again.
  self.isdead = true;
  std::weak_ptr<GalacticObject> w = weakOf(self);
  // The body is removed and the crystals are spawned after the contact callback, when the physics
  // world may be changed. The weak reference covers a wreck that has gone in the meantime.
  afterInSector(50, [w](const eng::TimerEvent&) {
    auto o = w.lock();
    auto& ss = session();
    if (!o || !o->alive()) return;
    if (ss.sector.world) ss.sector.world->removeBody(*o->sprite);
    auto p = *o->pos();
    spawnCrystal(p.x, p.y, o->crystals);
  });
}

// ---- transports ----

void onTrafficCollision(GalacticObject& self, const eng::physics::CollisionEvent& e) {
  if (e.phase != "began" || !e.other) return;
  Kind shot = kindOf(e.other);
  if (shot == Kind::torpedo || shot == Kind::torpedo2) {
    bangAt(e.other);
    // The damage grows with the player's rank: 120 at rank 1, 200 at rank 5.
    self.strength -= rank() * 20 + 100;
    spendProjectile(e.other, true);
    // The warning is given once per transport, not with each hit.
    if (!self.warining) {
      playNamed(rnd(1, 2) == 1 ? "stopshooting1" : "stopshooting2");
      updateStatus("Civilian Transport Under Fire!");
      self.warining = true;
    }
  } else if (shot == Kind::ktorpedo) {
    bangAt(e.other);
    spendProjectile(e.other, true);
  }
}

// ---- the escorted civilian ----

void onCivvyCollision(GalacticObject& self, const eng::physics::CollisionEvent& e) {
  auto& s = session();
  if (e.phase != "began" || !e.other) return;
  Kind kind = touchKind(e);
  GalacticObject* o = objectOf(e.other);
  if (kind == Kind::ktorpedo) {
    spendProjectile(e.other, true);
  } else if (kind == Kind::enemy && o) {
    enemyNearCivilian(self, *o, e.otherElement);
  } else if (kind == Kind::player) {
    if (s.play.playercontact == 0) escortStarts(self);
  } else if (s.play.playercontact == 0 || !o) {
    return;
  } else if (kind == Kind::wormhole) {
    if (o->image == 99) escortAtGate(*o);
  } else if (kind == Kind::beacon) {
    if (escortMissionRunning()) escortAtBeacon(*o);
  } else if (kind == Kind::collider) {
    escortAtCollider(*o);
  }
}

// ---- asteroids, pods and mines ----

void onAsteroidCollision(GalacticObject& self, const eng::physics::CollisionEvent& e) {
  auto& s = session();
  if (e.phase != "began" || !e.other || !at(s.sector.asteroids, self.index) || self.isdead) return;
  const ProjectileEntry* p = projectileOf(e.other);
  // Other kinds of shot, and objects that are not shots, leave the asteroid untouched.
  if (!p || (p->id != Kind::torpedo && p->id != Kind::utorpedo)) return;
  // The shot's velocity is taken over at a hundredth, so 400 becomes 4. It is read before
  // spendProjectile gets the shot, since p points into the table.
  self.velX = p->CvelX / 100;
  self.velY = p->CvelY / 100;
  bangAt(self);
  spendProjectile(e.other, false);
  self.strength -= 500;
  if (self.strength <= 0) {
    takeOffMapLater(self);
    return;
  }
  // An asteroid that survives a hit is listed as a contact once; later hits find its row and add
  // none.
  for (auto& row : s.sector.contacts)
    if (row.slot == self.index && row.kind == Kind::asteroid) return;
  s.sector.contacts.push_back({self.index, 0, 0, 0, Kind::asteroid, Side::none});
}

void oncargoCollision(GalacticObject& self, const eng::physics::CollisionEvent& e) {
  auto& s = session();
  if (e.phase != "began" || !e.other || kindOf(e.other) != Kind::torpedo) return;
  bangAt(self);
  // A mission pod is not taken off here: it stays until missionFailed clears the mission objects,
  // and another hit meanwhile does not add a second failure.
  if (self.type == Kind::missionCargo) {
    eng::playSound(eng::loadSound("sounds/death3.mp3"), {}, eng::Owners(s.visit));
    updateStatus("Oops.. we just destroyed our mission goal.");
    // The job's own timer: a change of sector fails the job at once and ends it.
    failMissionAfter(2000);
  } else {
    updateStatus("I like my cargo crispy.");
    if (self.alive() && !self.isdead) takeOffMapLater(self);
  }
  spendProjectile(e.other, true);
}

void onmineCollision(GalacticObject& self, const eng::physics::CollisionEvent& e) {
  if (e.phase != "began" || !e.other || kindOf(e.other) != Kind::torpedo || self.isdead) return;
  bangAt(self);
  spendProjectile(e.other, true);
  takeOffMapLater(self);
}

// Crystal pods, beacons and colliders are the player's ship's to handle.
void oncrystalCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onBeaconCollision(GalacticObject&, const eng::physics::CollisionEvent&) {}
void onCollider(GalacticObject&, const eng::physics::CollisionEvent&) {}

// ---- taps ----

bool onTapBase(GalacticObject&, const eng::TouchEvent& e) {
  closeCharacterWindow();
  // Later phases of the same touch still close the window, but the menu and the beep come only
  // once.
  if (e.phase == eng::TouchPhase::Began) {
    repairMenuPress(22);
    playNamed("beep");
  }
  return true;
}

bool onTapPlanet(GalacticObject& self, const eng::TouchEvent& e) {
  auto& s = session();
  // Refused while the chart is open, during a warp or a pause, or with less than 50 energy;
  // further down, also when the ship is more than 1500 away.
  if (s.windows.showchart || warpUnderWay() || s.play.pausemap || s.ship.energy < 50) return false;
  s.ship.docked = false;
  auto p = self.pos();
  auto me = s.ship.player ? s.ship.player->position() : std::nullopt;
  if (!p || !me || frame::lengthOf(p->x, p->y, me->x, me->y) > 1500) return false;
  closeCharacterWindow();
  if (e.phase == eng::TouchPhase::Began) {
    repairMenuPress(22);
    playNamed("beep");
  }
  return true;
}

bool onTapAsteroid(GalacticObject& self, const eng::TouchEvent& e) {
  auto& s = session();
  if (s.windows.showchart || s.play.theygotme) return false;
  if (e.phase == eng::TouchPhase::Began) {
    // mining holds the asteroid's slot while the finger is down. Release and cancel both set it
    // back to 0, so an interrupted touch does not leave it set.
    s.play.mining = self.index;
  } else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
    // The frame loop makes a fresh reticle at the next aim.
    if (s.play.miningRecticle && s.sector.tileMap && s.sector.tileMap->isPlaced(*s.play.miningRecticle))
      s.sector.tileMap->removeFromMap(s.play.miningRecticle, true);
    s.play.miningRecticle.reset();
    s.play.mining = 0;
  }
  return true;
}

bool onTapCivilian(GalacticObject& self, const eng::TouchEvent& e) {
  // followTarget is a slot in starbases, so an object kept in another list must not set it.
  if (e.phase == eng::TouchPhase::Began && self.objTable == ListId::starbases) session().play.followTarget = self.index;
  return false;
}

}  // namespace galactic
