/*
 * Launches projectiles, keeps the fire loops running and applies damage to the player's ship. A
 * loop fires through launchProjectile, which records the shot in the sector's projectile table,
 * then arms a timer that calls the loop again with the same slot numbers. Objects are looked up
 * afresh on each call, so a loop whose ship has gone simply ends. Enemy ships and turrets hold one
 * timer each, shared by the loops that fire from them. addDamage runs a hit through the damage
 * model, stores the result and starts the death sequence once.
 */
#include "galactic/combat/engagement.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "galactic/combat/kills.h"
#include "galactic/effects/effects.h"
#include "galactic/common.h"
#include "galactic/world/factory.h"
#include "galactic/world/rules.h"
#include "galactic/missions/score.h"
#include "galactic/session.h"
#include "galactic/world/spawners.h"
#include "galactic/services/status.h"

namespace galactic {
void theendding();

namespace {

constexpr double DEG = 3.14159265358979323846 / 180;


// The shield image shows for a moment after a hit that it held.
void flashShield(const eng::DisplayPtr& shield) {
  if (!shield) return;
  shield->isVisible = true;
  // The weak reference lets the shield image be destroyed before the timer runs.
  std::weak_ptr<eng::DisplayObject> w = shield;
  after(50, [w] {
    if (auto sh = w.lock()) sh->isVisible = false;
  });
}


}  // namespace

Kind kindOf(const eng::DisplayPtr& d) {
  GalacticObject* o = objectOf(d);
  return o ? o->type.kind : Kind::unknown;
}

void countUp(const std::string& key, double by) {
  // A missing counter starts from 0, and the stored value is checked against the bounds before the
  // step is added.
  settingsT()[key] = frame::checkedNumber(settingsT(), key, 0, -1e15, 1e15) + by;
}

void awardScore(double xp, double credits) { updateScore(xp, credits); }

void victoryFanfare() {
  if (!musicOn()) return;
  auto& s = session();
  eng::stopSound(24);
  auto victory = eng::loadSound("sounds/victory.mp3");
  eng::PlayOptions opt;
  opt.onComplete = [](const eng::AudioCompletion&) { resumeSectorMusic(); };
  eng::playSound(victory, opt, eng::Owners(s.visit));
}

// ---- projectiles ----

ProjectileEntry& launchProjectile(Kind kind, eng::Vec2 at, double rotation, double vx, double vy,
                                  float size, float radius) {
  auto& s = session();
  ProjectileEntry e;
  auto sp = eng::newSprite(s.sector.MapGroup.get(), s.sector.torpSheet, s.sector.torpSequence);
  sp->name = kind == Kind::turrettorpedo ? "turrettorpedo" : "torpedo";
  sp->rotation = float(rotation);
  eng::PlaceOptions opt;
  opt.name = sp->name;
  opt.keepPhysicsOffscreen = true;
  // A hostile shot is a long animated bolt; the friendly turret's is a small still one.
  bool bolt = (kind == Kind::utorpedo || kind == Kind::ttorpedo) && size >= 36;
  // A hostile bolt of size 36 is placed 36 by 50; other shots stay square.
  if (s.sector.tileMap) s.sector.tileMap->placeOnMap(sp, levelLayer(1), at.x, at.y, size, bolt ? size * 50 / 36 : size, opt);
  if (bolt) {
    sp->setSequence("plasma2");
    sp->play();
  }
  if (s.sector.world) {
    eng::physics::BodyDef def;
    def.fixtures = {eng::physics::FixtureDef::circle(radius, 1, 1, 0, true)};
    def.bullet = true;
    s.sector.world->addBody(sp, def);
  }
  e.obj = sp;
  e.id = e.type = kind;
  // Shots last longer as the player's rank rises: rank 5 gives 50.
  e.ttl = 40 + 2 * rank();
  e.CvelX = vx;
  e.CvelY = vy;
  e.index = int(s.sector.torpedotable.size()) + 1;
  s.sector.torpedotable.push_back(std::move(e));
  return s.sector.torpedotable.back();
}

Kind projectileKind(const eng::DisplayObject& d) {
  // The answer comes from id, which turns to done once a shot is spent; type keeps the kind it was
  // launched with.
  for (auto& p : session().sector.torpedotable)
    if (p.obj.get() == &d) return p.id;
  return Kind::unknown;
}

void spendProjectile(const eng::DisplayPtr& d, bool removeNow) {
  for (auto& p : session().sector.torpedotable)
    if (p.obj == d) {
      // The entry stays in the table, so a spent shot can be marked while other code is walking
      // it.
      p.id = Kind::done;
      if (removeNow && d) d->isVisible = false;
    }
}

void clearProjectiles() {
  auto& s = session();
  for (auto& p : s.sector.torpedotable) {
    p.id = Kind::done;
    takeOffMap(p.obj);
  }
  s.sector.torpedotable.clear();
}

// ---- fire loops ----
// Their timers belong to the sector: a slot means nothing in the next one.

void repeatfire(int enemySlot, std::optional<double> baseDelay) {
  auto& s = session();
  GalacticObject* o = at(s.sector.enemy, enemySlot);
  auto me = shipPos();
  // Returning here arms no new timer, so even a pause ends this loop, unlike repeatTurretFire.
  if (s.play.theend || s.ship.docked || s.play.pausemap || !o || !o->alive() || o->isdead || !me) return;
  auto p = *o->pos();
  // A turret fires at the player only while the hull is inside its ring; a
  // first shot still pending when the hull left fires nothing.
  if (dist(p, *me) > 2000 || (o->type == Kind::turret && !o->playerInRing)) {
    cancelFire(*o);
    return;
  }
  double rot = o->sprite->rotation;
  if (o->type == Kind::turret) {
    // Turret art is a quarter turn off the heading: at rotation 0 the angle is 90 degrees and the
    // shot starts 30 units towards smaller y. A ship at rotation 0 fires from 40 units towards
    // larger x.
    double a = (rot + 90) * DEG;
    launchProjectile(Kind::ttorpedo, {float(p.x - 30 * std::cos(a)), float(p.y - 30 * std::sin(a))}, rot - 180, 0, 0,
                     36, 16);
    playNamed("turretsound");
  } else {
    double a = rot * DEG;
    launchProjectile(Kind::utorpedo, {float(p.x + 40 * std::cos(a)), float(p.y + 40 * std::sin(a))}, rot - 90, o->velX,
                     o->velY, 36, 16);
    playNamed("enemylaser");
  }
  // The old timer goes before a new one is stored, so that starting a loop twice leaves a single
  // chain of shots.
  cancelFire(*o);
  double next;
  int sector = currentSector();
  if (sector == 40) next = rnd(700, 1800);
  else if (baseDelay) next = rnd(int64_t(*baseDelay), int64_t(*baseDelay) + 200);
  else {
    // Higher sectors fire faster: sector 10 gives a d of 120 and a wait of 120 to 960.
    int d = 140 - 2 * sector;
    next = rnd(d, 8 * d);
  }
  if (!s.play.theygotme) {
    o->timer = afterInSector(next, [enemySlot](const eng::TimerEvent&) { repeatfire(enemySlot); });
    // Target 0 is the player. turretTurnsHostile relies on this to keep such fire while dropping
    // fire at ships.
    o->fireTarget = 0;
  }
}

void repeatTurretFire(int enemySlot) {
  auto& s = session();
  GalacticObject* o = at(s.sector.enemy, enemySlot);
  auto me = shipPos();
  // A paused world spends no charges and fires nothing; the loop waits.
  if (!o || frame::checkedNumber(settingsT(), "countermeasures", 0, -1e9, 1e9) < 1 || s.play.theygotme || s.play.theend ||
      s.ship.docked || o->isdead || !me)
    return;
  if (!s.play.pausemap && o->alive() && dist(*o->pos(), *me) < s.ship.playerRange + 200) {
    // The bearing sets both flight and look: a target at bearing 0 gives a velocity of 35 along x
    // and a sprite turned by -90.
    double a = bearing(*me, *o->pos());
    double h = s.ship.player->rotation * DEG;
    eng::Vec2 from{float(me->x + s.ship.playerTurretOffset * std::cos(h)), float(me->y + s.ship.playerTurretOffset * std::sin(h))};
    launchProjectile(Kind::turrettorpedo, from, a - 90, 35 * std::cos(a * DEG), 35 * std::sin(a * DEG), 16, 10);
    playNamed("pdturret");
    countUp("countermeasures", -1);
  }
  // The player's ship has one timer for this loop, so firing at another enemy replaces the earlier
  // target.
  if (s.play.playerTimer) eng::cancelTimer(s.play.playerTimer);
  s.play.playerTimer = afterInSector(200, [enemySlot](const eng::TimerEvent&) { repeatTurretFire(enemySlot); });
}

void repeatfireatenemy(int turretSlot, int targetSlot) {
  auto& s = session();
  GalacticObject* t = at(s.sector.enemy, turretSlot);
  GalacticObject* target = at(s.sector.enemy, targetSlot);
  // A turret turned hostile fights the player only, whatever shot was pending.
  if (s.play.theygotme || s.play.theend || s.ship.docked || !t || t->isdead || !s.ship.player || !t->alive() || !target ||
      !target->alive() || t->friendly == 3)
    return;
  auto tp = *t->pos(), gp = *target->pos();
  // Out of reach, the loop cancels its timer and stops; something else must start it again.
  if (dist(tp, gp) > 900) {
    cancelFire(*t);
    return;
  }
  double rot = t->sprite->rotation, a = (rot + 90) * DEG;
  launchProjectile(Kind::ttorpedo, {float(tp.x - 30 * std::cos(a)), float(tp.y - 30 * std::sin(a))}, rot - 180, 0, 0,
                   24, 12);
  // Fights between a turret and a ship are heard only when the target is within 1200 of the
  // player.
  if (auto me = shipPos(); me && dist(gp, *me) <= 1200) playNamed("turretsound");
  cancelFire(*t);
  // Rank 20 waits 300 to 700. The inner maximum keeps the upper bound from falling below 300 once
  // the rank passes 60.
  t->timer = afterInSector(rnd(300, std::max(300, 900 - 10 * rank())), [turretSlot, targetSlot](const eng::TimerEvent&) {
    repeatfireatenemy(turretSlot, targetSlot);
  });
  // Recorded after the cancel, so that turretLetsGo can tell whether the fire was at the ship that
  // left.
  t->fireTarget = targetSlot;
}

void shootAtTarget(int enemySlot, int escortedSlot) {
  auto& s = session();
  GalacticObject* e = at(s.sector.enemy, enemySlot);
  GalacticObject* c = at(s.sector.starbases, s.play.playercontact);
  // The shot goes to the object in playercontact; escortedSlot only has to name an existing one.
  if (!at(s.sector.starbases, escortedSlot) || s.play.theend || !e || !e->alive() || !c || !c->alive()) return;
  auto ep = *e->pos(), cp = *c->pos();
  double d = dist(ep, cp);
  if (d > 900) return;
  auto& shot = launchProjectile(Kind::ktorpedo, ep, 0, 0, 0, 44, 12);
  shot.targetid = s.play.playercontact;
  playNamed("torpedosound");
  // The shot was launched with no velocity of its own. The glide carries it to where the target
  // stood at the moment of firing.
  if (s.sector.tileMap) s.sector.tileMap->glideTo(shot.obj, cp.x, cp.y, d <= 300 ? 500 : 600);
}

void repeatfireTarget(int enemySlot, int escortedSlot) {
  auto& s = session();
  GalacticObject* e = at(s.sector.enemy, enemySlot);
  GalacticObject* c = at(s.sector.starbases, s.play.playercontact);
  if (s.play.theend || !e || e->isdead || !s.ship.player || s.play.playercontact <= 0 || !c || !c->alive() || !e->alive()) return;
  if (dist(*c->pos(), *e->pos()) > 800) return;
  shootAtTarget(enemySlot, escortedSlot);
  // This is the same timer repeatfire uses, so firing at the escorted object replaces any pending
  // shot at the player.
  cancelFire(*e);
  e->timer = afterInSector(rnd(400, 1500), [enemySlot, escortedSlot](const eng::TimerEvent&) {
    repeatfireTarget(enemySlot, escortedSlot);
  });
}

// ---- the damage model ----

void addDamage(double amount) {
  auto& s = session();
  // Once the ship is lost further hits are ignored, so the death is counted and its timers are set
  // only once.
  if (s.play.theygotme) return;
  // A shield status of 2 means raised; any other value is treated as lowered.
  auto o = damageOutcome({s.ship.shields, s.ship.maxshields, s.ship.shiphull, s.ship.shieldStatus == 2}, amount,
                         damageFactors(difficulty(), currentSector()));
  s.ship.shields = o.after.shields;
  s.ship.shiphull = o.after.hull;
  if (o.raiseShieldsText) updateStatus(frame::tr("We should raise our shields") + "!");
  if (o.shieldHit) {
    playNamed("shieldhit");
    flashShield(s.ship.playershield);
  }
  if (o.breach) {
    if (auto me = shipPos()) tinyexplosion(me->x, me->y);
    // While nonzero this silences the voice. It clears 5000 ms after the voice ends, so a run of
    // breaches gives one warning.
    if (!s.play.shieldwarning) {
      eng::PlayOptions opt;
      opt.onComplete = [](const eng::AudioCompletion&) {
        after(5000, [] { session().play.shieldwarning = 0; });
      };
      int ch = playNamed("shieldsoffline", opt);
      // At least 1 is stored, because a channel of 0 would read as no warning in progress.
      s.play.shieldwarning = std::max(1, ch);
      // Without the voice the warning still ends, or the shields would never recharge.
      if (!ch) after(5000, [] { session().play.shieldwarning = 0; });
    }
  }
  if (o.emptyShieldsIcon) gui::setCell("RBAR", 1, {177, "Shields", true});
  // The draws are independent, so one system can be hit up to three times.
  for (int i = 0; i < o.systemHits; ++i) s.ship.damageArray[size_t(rnd(1, 8) - 1)] += 1;
  if (o.destroyed) {
    s.play.theygotme = true;
    countUp("deaths");
    clearProjectiles();
    // The body is removed from a timer rather than at once, since the hit may come from a
    // collision rule. The ship is looked up again because it may have gone in those 300 ms.
    after(300, [] {
      auto& ss = session();
      if (!ss.ship.player) return;
      explodePlayer();
      if (ss.sector.world) ss.sector.world->removeBody(*ss.ship.player);
    });
    after(1500, [] { theendding(); });
  }
}

}  // namespace galactic
