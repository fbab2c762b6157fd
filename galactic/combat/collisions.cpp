// The collision rules of the player's ship, enemy ships, turrets, planets and
// bases, the contact list and the focus.
#include <cmath>

#include "engine/input.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "galactic/combat/contacts.h"
#include "galactic/combat/damage.h"
#include "galactic/combat/engagement.h"
#include "galactic/combat/fire.h"
#include "galactic/combat/kills.h"
#include "galactic/effects/effects.h"
#include "galactic/common.h"
#include "galactic/world/factory.h"
#include "galactic/missions/running.h"
#include "galactic/pickups/pickups.h"
#include "galactic/world/rules.h"
#include "galactic/session.h"
#include "galactic/world/spawners.h"
#include "galactic/services/status.h"

namespace galactic {

namespace {

// The current focus lies beyond reach, so a nearer threat may take it.
bool focusIsFar() {
  auto& s = session();
  if (s.sector.enemywithfocus == 0) return true;
  GalacticObject* f = at(s.sector.enemy, s.sector.enemywithfocus);
  auto me = shipPos();
  if (!f || !f->alive() || !me) return true;
  // With a range of 400 the focus counts as far beyond 600.
  return dist(*f->pos(), *me) > 1.5 * s.ship.playerRange;
}

void showBar(GalacticObject& o) {
  // A ship at 150 of 200 shows a bar scaled to 0.75. At zero strength or below the bar keeps its
  // last scale, so it never gets a zero or negative one.
  if (o.healthBar1 && o.healthBar1->position() && o.originalstrength > 0 && o.strength > 0)
    o.healthBar1->xScale = float(o.strength / o.originalstrength);
}

void panel(int head, const std::string& text) { showCharacterWindow(head, text, "", 8000); }

int defenceClass() { return currentSector() == 40 ? 1 : currentSector(); }

// Damage of one hit by kind, per target row; -1 passes through.
double hitDamage(Kind target, Kind kind) {
  // The -1 also comes back for bodies that are no projectile, so callers can pass any kind and
  // test the sign. The same turret torpedo weighs differently by target: with a shot strength of
  // 60 it takes 10 from a ship, 12 from a turret and 15 from a pirate base.
  auto& s = session();
  double shot = s.ship.shotStrength, missile = s.ship.missileStrength;
  if (target == Kind::enemy) {
    if (kind == Kind::torpedo || kind == Kind::ttorpedo) return shot;
    if (kind == Kind::torpedo2) return missile;
    if (kind == Kind::turrettorpedo) return shot / 6;
  } else if (target == Kind::turret) {
    if (kind == Kind::torpedo || kind == Kind::utorpedo || kind == Kind::ktorpedo) return shot;
    if (kind == Kind::torpedo2) return missile;
    if (kind == Kind::turrettorpedo) return shot / 5;
  } else if (target == Kind::pirate) {
    if (kind == Kind::torpedo || kind == Kind::ttorpedo) return shot;
    if (kind == Kind::torpedo2) return missile;
    if (kind == Kind::turrettorpedo) return shot / 4;
  }
  return -1;
}

void startFire(int slot) {
  // Higher sectors fire sooner: sector 10 gives 120 and draws from 120 to 960, sector 40 gives 60
  // and draws from 60 to 480. The first delay and the base handed to repeatfire are separate
  // draws. The value would reach zero at sector 70, so the formula relies on sector numbers
  // staying well below that.
  int d = 140 - 2 * currentSector();
  double base = rnd(d, 8 * d);
  // The timers carry the slot number and not a reference, so they hold no pointer to a ship that
  // may be gone when they run.
  afterInSector(rnd(d, 8 * d), [slot, base](const eng::TimerEvent&) { repeatfire(slot, base); });
  if (frame::checkedNumber(settingsT(), "countermeasures", 0, -1e9, 1e9) > 0)
    afterInSector(50, [slot](const eng::TimerEvent&) { repeatTurretFire(slot); });
}

void showEnemyMessage() {
  updateStatus(frame::tr("Incoming Message") + "!!!");
  int k = int(rnd(1, 7));
  eng::PlayOptions opt;
  // Built apart from the call: GCC 12 warns falsely on "k" + std::to_string in place.
  std::string taunt = "k";
  taunt += std::to_string(k);
  // The taunt follows the beep from its completion callback. It is captured by value because this
  // function has returned by then.
  opt.onComplete = [taunt](const eng::AudioCompletion&) { playNamed(taunt); };
  playNamed("commsbeep", opt);
}

// The joystick is taken for the passage and given back at its end, its knob at rest both times.
void joystickHeld(bool held) {
  auto& s = session();
  if (s.play.mode > 1) return;
  s.play.enablejoystick = !held;
  if (held) s.ship.acceleration = s.ship.angularVelocity = 0;
  if (s.play.joystick && s.play.joystickBase) s.play.joystick->x = s.play.joystickBase->x, s.play.joystick->y = s.play.joystickBase->y;
}

void scaleShip(float to, double ms, std::function<void(eng::DisplayObject&)> done = {}) {
  auto& s = session();
  eng::TransitionParams t;
  t.xScale = t.yScale = to;
  t.time = ms;
  t.onComplete = std::move(done);
  eng::transitionTo(s.ship.player, t, eng::Owners(s.visit));
}

void blackholecomplete() {
  auto& s = session();
  if (s.sector.tileMap) s.sector.tileMap->followWithView(s.ship.player);
  // The ship grows back first and the controls return at the end of that, so the player cannot
  // steer during the passage. The session may have ended meanwhile, hence the check before
  // session() is used.
  scaleShip(0.75f, 1000, [](eng::DisplayObject&) {
    if (!hasSession()) return;
    auto& ss = session();
    updateStatus(frame::tr("I'VE NEVER SEEN SUCH READINGS BEFORE") + "!");
    joystickHeld(false);
    if (ss.sector.tileMap && ss.ship.player) ss.sector.tileMap->stopGlide(ss.ship.player);
    ss.play.holecollision = false;
  });
}

void relocateplayer() {
  auto& s = session();
  if (!s.ship.player) return;
  s.play.holecollision = false;
  auto to = generatemapcoords(Kind::player);
  if (s.sector.tileMap) s.sector.tileMap->stopGlide(s.ship.player);
  // The old glide is stopped before this call and the new one starts after it, so the view already
  // follows the ship when it jumps. The jump is a glide with a time of 1.
  blackholecomplete();
  if (s.sector.tileMap) s.sector.tileMap->glideTo(s.ship.player, to.x, to.y, 1);
  s.play.holeSound = 0;
}

void blackHole(GalacticObject& hole) {
  // The passage runs on timers: from 0 to 400 the ship is drawn to the centre and shrinks to 0.1,
  // at 1500 relocateplayer moves it, and about 1000 later blackholecomplete has grown it to 0.75
  // and hands back the joystick.
  auto& s = session();
  // Non-zero means the sound has been started for this passage. A result of 0 is stored as 1 so
  // that it still counts, and relocateplayer clears the mark for the next hole.
  if (!s.play.holeSound) s.play.holeSound = std::max(1, playNamed("blackhole"));
  s.play.holecollision = true;
  s.ship.docked = false;
  if (s.sector.tileMap) s.sector.tileMap->stopGlide(s.ship.player);
  s.ship.playerVelX = s.ship.playerVelY = 0;
  joystickHeld(true);
  if (auto p = hole.pos(); p && s.sector.tileMap) s.sector.tileMap->glideTo(s.ship.player, p->x, p->y, 400);
  scaleShip(0.1f, 400);
  updateStatus(frame::tr("WE SEEM TO BE ENTERING A SPACE-TIME WARP! FA-CINA") + ".  .  .");
  after(1500, [] { relocateplayer(); });
}

}  // namespace

bool onTapEnemy(GalacticObject& self, const eng::TouchEvent& e) {
  auto& s = session();
  if (s.windows.showchart || s.play.theygotme) return false;
  if (e.phase != eng::TouchPhase::Began) return true;
  // Moves the focus on each new touch, even while the cool-down below holds back the shot.
  s.sector.enemywithfocus = self.index;
  // A tap fires once at the ship and then waits out the weapon's cool-down.
  if (!s.play.shootTapTimer) {
    if (auto p = self.pos()) shootPrimary(p->x, p->y);
    s.play.shootTapTimer = after(s.ship.shootDelay, [] { session().play.shootTapTimer = 0; });
  }
  return true;
}

// ---- the player's ship ----

void onPlayerCollision(const eng::physics::CollisionEvent& e) {
  auto& s = session();
  if (s.play.pausemap || s.ship.docked || !e.other) return;
  playerPickups(e);  // selection, triggers and pick-ups; their kinds meet nothing below
  const Kind kind = kindOf(e.other);
  Kind shot = projectileKind(*e.other);
  GalacticObject* o = objectOf(e.other);
  auto me = shipPos();
  // Any phase other than "began" is handled as the end of contact, which must undo what the
  // branches below started: fire, the turret's hold on the player, and the sun's sound and damage.
  if (e.phase != "began") {
    if (kind == Kind::enemy && e.otherElement == 2 && o) {
      if (s.play.playerTimer) eng::cancelTimer(s.play.playerTimer);
      s.play.playerTimer = 0;
      cancelFire(*o);
    } else if (kind == Kind::turret && e.otherElement == 2 && o && o->alive() && o->friendly == 3) {
      turretLosesPlayer(*o);
    } else if (kind == Kind::sun) {
      if (s.play.radfun) eng::stopSound(s.play.radfun);
      s.play.radfun = 0;
      if (s.play.novadamagetimer) eng::cancelTimer(s.play.novadamagetimer);
      s.play.novadamagetimer = 0;
      s.play.sunCollision = false;
    }
    return;
  }
  int shipselect = currentShipIndex();
  if (kind == Kind::enemy) {
    if (!o || e.otherElement != 2) return;
    // A ship without the accelerate flag joins the fight at once. One with it joins if the draw is
    // below 3, which clears the flag; otherwise it passes by and gets a new draw at the next
    // contact.
    if (!o->accelerate) {
      addEnemyContact(o->index);
      startFire(o->index);
    } else if (rnd(1, 3) < 3) {
      o->accelerate = false;
      s.sector.contacts.push_back({o->index, 0, 0, 0, Kind::enemy, Side::hostile});
      startFire(o->index);
    }
    if (focusIsFar()) s.sector.enemywithfocus = o->index;
    // The spoke flag is shared with the cry in onenemyCollision, so a ship that has sent its taunt
    // will not cry out when hit later.
    if (rnd(1, 4) < 2 && !o->spoke) {
      showEnemyMessage();
      o->spoke = true;
    }
  } else if (shot == Kind::ktorpedo || shot == Kind::ttorpedo || shot == Kind::utorpedo) {
    spendProjectile(e.other, false);
    // Damage grows with the ship flown and with rank: ship 4 at rank 10 takes 60 + 60 + 50 = 170.
    addDamage(60 + 15.0 * shipselect + 5.0 * rank());
  } else if (kind == Kind::turret) {
    // A friendly value of 3 marks a hostile turret here; the lower values are left to
    // onenemyCollision, where such turrets fire at enemy ships instead.
    if (!o || o->isdead || o->friendly != 3) return;
    turretSeesPlayer(*o);
    if (focusIsFar()) s.sector.enemywithfocus = o->index;
    s.sector.contacts.push_back({o->index, 0, 0, 0, Kind::turret, Side::hostile});
    int t = 300 - currentSector();
    // The first three sectors give the player 300 more. In sector 2 the draw runs from 298 to 2384
    // and the delay from 798 to 2884; in sector 20 it is 480 to 2440. The same figure is also
    // passed on to repeatfire.
    double d = rnd(t, 8 * t) + 200 + (currentSector() <= 3 ? 300 : 0);
    int slot = o->index;
    afterInSector(d, [slot, d](const eng::TimerEvent&) { repeatfire(slot, d); });
    if (s.ship.playerTurret > 0) afterInSector(50, [slot](const eng::TimerEvent&) { repeatTurretFire(slot); });
  } else if (kind == Kind::hole) {
    if (o) blackHole(*o);
  } else if (kind == Kind::sun) {
    s.play.sunCollision = true;
    // The sound and the damage timer each start only while their handle is zero, so a repeated
    // contact does not stack them. The end of contact must zero both handles, or the next sun
    // would be silent and harmless. The first 200 of damage falls after 1500, so a quick crossing
    // costs nothing.
    if (!s.play.radfun) {
      eng::PlayOptions loop;
      loop.loops = -1;
      s.play.radfun = playNamed("radiation", loop);
    }
    updateStatus(RADIATION_LINE);
    if (!s.play.novadamagetimer)
      s.play.novadamagetimer = eng::performWithDelay(1500, [](const eng::TimerEvent&) { addDamage(200); }, 0,
                                                eng::Owners(s.visit));
  } else if (kind == Kind::mine) {
    if (o)
      if (auto at = o->pos()) playerexplosion(at->x, at->y);
    if (me) tinyexplosion(me->x, me->y);
    if (o) takeOffMap(o->sprite);
    // Ship 4 takes 500 + 400 = 900.
    addDamage(500 + 100.0 * shipselect);
    playNamed("warpstop");
    updateStatus(frame::tr("We just collided with a mine") + "!");
  } else if (kind == Kind::asteroid) {
    if (!o) return;
    bool held = false;
    // Renewed bumps against the same asteroid must not add a second contact for its slot.
    for (auto& c : s.sector.contacts) held = held || c.slot == o->index;
    if (!held) s.sector.contacts.push_back({o->index, 0, 0, 0, Kind::asteroid, Side::none});
    // The asteroid takes a third of the ship's speed, so this has to come before the ship is
    // stopped: at 90 the asteroid leaves with 30 and the ship stands still.
    o->velX = s.ship.playerVelX / 3;
    o->velY = s.ship.playerVelY / 3;
    s.ship.playerVelX = s.ship.playerVelY = 0;
    if (auto at = o->pos()) tinysparks(at->x, at->y, "small");
    addDamage(100 + 50.0 * shipselect);
    playNamed("asteroidcrunch");
    updateStatus("We collided with an asteroid!");
  }
}

// ---- enemy ships ----

void onenemyCollision(GalacticObject& self, const eng::physics::CollisionEvent& e) {
  auto& s = session();
  // Element 2 of the ship is its outer reach, which onPlayerCollision uses to open a fight. Shots,
  // mines and turret rings count against the other elements.
  if (s.play.pausemap || !e.other || e.selfElement == 2) return;
  if (!at(s.sector.enemy, self.index)) return;
  const Kind kind = kindOf(e.other);
  GalacticObject* o = objectOf(e.other);
  if (e.phase != "began") {
    // The hull has left a turret's ring, so the turret lets go of this ship
    // and of nothing else: its fight with the player goes on.
    if (kind == Kind::turret && e.otherElement == 2 && o) turretLetsGo(*o, self.index);
    return;
  }
  Kind shot = projectileKind(*e.other);
  if (kind == Kind::turret) {
    if (!o || o->isdead || o->friendly == 3) return;
    // The second value names the ship this turret fights, by slot. Contacts made against the
    // player carry 0 there.
    s.sector.contacts.push_back({o->index, double(self.index), 0, 0, Kind::turret, Side::friendly});
    self.destination = 0;
    int t = o->index, target = self.index;
    afterInSector(rnd(100, 1200), [t, target](const eng::TimerEvent&) { repeatfireatenemy(t, target); });
    return;
  }
  bool mine = kind == Kind::mine;
  // The two kinds left out, ktorpedo and utorpedo, pass through enemy ships, just as hitDamage
  // gives them no value in that row.
  bool hit = shot == Kind::torpedo || shot == Kind::ttorpedo || shot == Kind::torpedo2 || shot == Kind::turrettorpedo;
  if (!mine && !hit) return;
  if (mine) {
    if (auto at = self.pos()) tinyexplosion(at->x, at->y);
    if (o) takeOffMap(o->sprite);
    // A mine takes a flat 1000. A ship of 3000 falls to 2000 and keeps its look, falls to 1000,
    // which is below half, and shows the last frame of its sequence, and the third mine leaves 0
    // and kills it.
    self.strength -= 1000;
    showBar(self);
    if (self.originalstrength > 0 && self.strength / self.originalstrength < 0.5 && self.sprite)
      for (auto& q : s.sector.sequenceData)
        if (q.name == "enemies") self.sprite->setFrame(q.frameCount());
    if (self.strength > 0) return;
    enemyDies(self, tallyKill(Victim::ship, KillWay::mine, self.inMission.value_or(0), self.planetID));
    return;
  }
  // A ttorpedo still does damage below, but it does not end the ship's cruise or bring it into the
  // fight with the player.
  if (shot != Kind::ttorpedo) {
    self.accelerate = false;
    addEnemyContact(self.index);
    // A ship whose timer is already set gets no second firing loop from further hits.
    if (!self.timer && !self.isdead) {
      int slot = self.index;
      afterInSector(200, [slot](const eng::TimerEvent&) { repeatfire(slot, 600.0); });
    }
    if (s.sector.enemywithfocus == 0) s.sector.enemywithfocus = self.index;
  }
  // Also reached by a ttorpedo, which skipped the block above. The strength is still the one
  // before this hit.
  if (self.strength > 0 && s.sector.enemywithfocus == 0) s.sector.enemywithfocus = self.index;
  // Works out the outcome without changing the ship; the new strength is stored further down, and
  // the later steps read both that and the flags returned here.
  auto hitRule = enemyHit(self.strength, self.originalstrength, hitDamage(Kind::enemy, shot),
                          self.agression == Agression::chicken);
  if (hitRule.shieldFlash) {
    playNamed("shieldhit");
    if (self.shield) {
      self.shield->isVisible = true;
      // The ship and its shield may be gone when the timer runs, so it holds a weak pointer and
      // does nothing if the shield no longer exists.
      std::weak_ptr<eng::DisplayObject> w = self.shield;
      after(50, [w] {
        if (auto sh = w.lock()) sh->isVisible = false;
      });
    }
  }
  if (shot == Kind::torpedo2) countUp("missilesHit");
  countUp("shotsHit");
  if (auto at = e.other->position()) tinyexplosion(at->x, at->y);
  self.strength = hitRule.strength;
  self.contact = true;
  if (hitRule.flees) {
    self.run = true;
    self.rotateOnce = false;
  }
  spendProjectile(e.other, true);
  showBar(self);
  // The isdead test keeps a ship already marked dead from being tallied and rewarded twice.
  if (self.strength <= 0 && !self.isdead) {
    auto tally = tallyKill(Victim::ship, KillWay::shot, self.inMission.value_or(0), self.planetID);
    auto p = enemyDies(self, tally);
    setNewEnemyFocus();
    // Cargo needs a known place of death, a kill that allows it and a draw below 6. The place is
    // copied because the crate appears 800 later, when the ship may be gone.
    if (p && tally.cargoChance && rnd(1, 12) < 6) {
      double x = p->x, y = p->y;
      afterInSector(800, [x, y](const eng::TimerEvent&) { spawncargo(x, y); });
    }
  } else if (hitRule.mayCry && !self.spoke && rnd(1, 3) == 3) {
    eng::playSound(eng::loadSound("sounds/death" + std::to_string(int(rnd(1, 6))) + ".mp3"), {},
                   eng::Owners(s.visit));
    self.spoke = true;
  }
}

// ---- turrets ----

void onTurretCollision(GalacticObject& self, const eng::physics::CollisionEvent& e) {
  auto& s = session();
  // Enemy ships are left out because onenemyCollision handles that meeting from the ship's side.
  if (s.play.pausemap || e.phase != "began" || !e.other || e.selfElement != 1 || kindOf(e.other) == Kind::enemy) return;
  Kind shot = projectileKind(*e.other);
  double dmg = hitDamage(Kind::turret, shot);
  // A negative value means the body is no projectile that harms a turret. The isdead test stops
  // late shots from destroying it again.
  if (dmg < 0 || self.isdead) return;
  auto where = self.pos();
  if (where) tinyexplosion(where->x, where->y);
  self.strength -= dmg;
  self.contact = true;
  spendProjectile(e.other, true);
  showBar(self);
  if (self.strength > 0) return;
  // Marked before anything else is taken down, so a further hit returns early above.
  self.isdead = true;
  if (where) explosion(where->x, where->y);
  takeOffMap(self.sprite);
  applyKillTally(self, tallyKill(Victim::turret, KillWay::shot, 0, self.planetID));
  // The focus is given up before a new one is chosen, so the search does not start from the
  // destroyed turret.
  if (s.sector.enemywithfocus == self.index) s.sector.enemywithfocus = 0;
  setNewEnemyFocus();
  removeEnemyContact(self.index);
  takeOffMap(self.healthBar1);
  turretLost(self, turretSurrender(currentSector(), false));
  // A turret whose planetID leads to no base has nobody to offend, and the work ends with the kill
  // itself.
  GalacticObject* home = at(s.sector.starbases, self.planetID);
  if (!home) return;
  int p = self.planetID;
  // Destroying a turret of a planet at peace is an act of war.
  if (self.friendly < 3) {
    // Missiles and turret torpedoes may destroy the turret without this consequence; a plain
    // torpedo alone counts as the act of war.
    if (shot != Kind::torpedo) return;
    for (auto& o : s.sector.enemy)
      if (o && o->planetID == p) {
        // All objects in the enemy list that belong to this home turn hostile, but the turrets
        // also need their own switch.
        o->friendly = 3;
        if (o->type == Kind::turret) turretTurnsHostile(*o);
      }
    if (home->type != Kind::shipyard) {
      home->friendly = 3;
      // Kept with the player's records, so the planet is still hostile after a reload.
      if (home->id > 0) frame::SettingsKeys(settingsT()).setPerObject("hostilityLevel", home->id, 3);
      ++s.sector.hostilePlanets;
      updateStatus("");
      panel(rank() + 5,
            "Warning! You have destroyed one of our defensive platforms.  We consider this an act of war!");
      countUp("EnemiesMade");
    } else {
      panel(rank() + 5, "Destroying your support facility won't help your reputation any..");
      frame::SettingsKeys k(settingsT());
      double rep = frame::checkedNumber(settingsT(), "reputation", 1, -1e9, 1e9);
      // Costs one point with a floor of 1: 5 becomes 4, and 1 stays 1. The shipyard itself does
      // not turn hostile, unlike a planet.
      settingsT()["reputation"] = std::max(1.0, rep - 1);
    }
  }
}

// ---- planets and bases ----

namespace {

void provoke(GalacticObject& self, int enemyClass, bool stopAll) {
  auto& s = session();
  // The callers provoke at exactly 3, so moving on to 4 keeps the next contact from sending a
  // second wave. It is set even when there are no defenders to send.
  self.friendly = 4;
  if (self.defenders <= 0) return;
  s.play.cancelEnemySpawn = false;
  if (musicOn() && currentSector() != 40) {
    if (stopAll) eng::stopSound(0);
    eng::playSound(eng::loadSound("sounds/attackplanet.mp3"), {}, eng::Owners(s.visit));
  }
  spawnPlanetaryDefense(self.index, self.defenders, enemyClass);
}

void dockTraffic(GalacticObject& self, GalacticObject& t, double delay) {
  if (t.leaving) return;
  // The timer needs a weak pointer, but the caller has only a reference, so the owning pointer is
  // looked up in the traffic list. A ship not found there leaves it empty, and the timer then does
  // nothing.
  std::weak_ptr<GalacticObject> wt;
  for (auto& o : session().sector.traffic)
    if (o.get() == &t) wt = o;
  auto c = self.pos();
  if (!c) return;
  afterInSector(delay, [wt, c](const eng::TimerEvent&) {
    auto tr = wt.lock();
    auto& ss = session();
    // The state is checked again because the delay leaves time for the ship to be destroyed or the
    // map paused. The "exiting" mark lets one of several queued timers start the flight, since
    // repeated contacts can each queue one.
    if (!tr || !tr->alive() || tr->CvelX == 0 || ss.play.pausemap || tr->sprite->num.count("exiting")) return;
    // It flies into the port, growing smaller as it goes; its cruise is over.
    tr->sprite->num["exiting"] = 1;
    eng::TransitionParams in;
    in.x = c->x;
    in.y = c->y;
    // Scales relative to the present size: 0.5 shrinks to 0.005, and the sprite is removed when
    // the flight ends.
    in.xScale = tr->sprite->xScale * 0.01f;
    in.yScale = tr->sprite->yScale * 0.01f;
    in.time = 1500;
    in.onComplete = [wt](eng::DisplayObject&) {
      if (!hasSession()) return;
      if (auto t2 = wt.lock()) {
        t2->accelerate = false;
        takeOffMap(t2->sprite);
      }
    };
    eng::transitionTo(tr->sprite, in, eng::Owners(ss.visit).add(ss.sector.sectorOwner));
  });
}

}  // namespace

void onPlanetCollision(GalacticObject& self, const eng::physics::CollisionEvent& e) {
  auto& s = session();
  if (s.play.pausemap || e.phase != "began" || !e.other) return;
  if (kindOf(e.other) == Kind::traffic && e.selfElement == 1) {
    if (GalacticObject* t = objectOf(e.other)) dockTraffic(self, *t, 100);
  } else if (e.other.get() == s.ship.player.get() && self.friendly == 3) {
    provoke(self, defenceClass(), true);
  }
}

void onStarbaseCollision(GalacticObject& self, const eng::physics::CollisionEvent& e) {
  auto& s = session();
  if (s.play.pausemap || !e.other) return;
  if (e.phase != "began") {
    s.sector.planetName.clear();
    return;
  }
  if (!at(s.sector.starbases, self.index) || !self.alive()) return;
  Kind shot = projectileKind(*e.other);
  // Looked up for whatever touched the base; it is the type test below that limits the damage to
  // pirate bases, and -1 sends other bodies on to the traffic and player cases.
  double dmg = hitDamage(Kind::pirate, shot);
  if (self.type == Kind::pirate && dmg >= 0) {
    if (e.selfElement == 2) return;
    // The hit that brings the strength to zero or below does not destroy the base; the next one
    // does. At 100 strength and 60 damage the base goes to 40, then to -20, and falls to the third
    // hit.
    if (self.strength > 0) {
      self.strength -= dmg;
      playNamed("shieldhit");
      if (auto at = e.other->position()) tinyexplosion(at->x, at->y);
      showBar(self);
      // A base without defenders calls up two at its first hit. Storing the 2 keeps later hits
      // from calling more.
      if (self.defenders == 0) {
        self.defenders = 2;
        s.play.cancelEnemySpawn = false;
        spawnPlanetaryDefense(self.index, 2, defenceClass());
      }
    } else {
      // Outside a mission the destruction gets its own fanfare and message. Inside one
      // missionBaseDestroyed takes over at the end, and sector 40 gets neither the fanfare nor the
      // message.
      bool story = s.mission.missionID == 0 && currentSector() != 40;
      if (story) {
        victoryFanfare();
        updateStatus("We just destroyed a pirate base!");
        panel(63, "Enjoy your temporary victory, you may think you've gained the upper hand, in reality you have no "
                  "idea who you just attacked.  A word of warning... watch your back!");
        s.sector.planetName.clear();
      }
      // Stops the pending spawns, so a destroyed base sends no more ships from this timer.
      if (s.play.spawnEnemyTimer) eng::cancelTimer(s.play.spawnEnemyTimer);
      s.play.spawnEnemyTimer = 0;
      countUp("enemybasesDestroyed");
      awardScore(self.xp, self.reward);
      if (auto at = self.pos()) explodeBig(at->x, at->y);
      takeOffMap(self.healthBar1);
      takeOffMap(self.sprite);
      if (s.sector.tileMap)
        for (auto& d : s.sector.tileMap->listMapSprites("target")) s.sector.tileMap->removeFromMap(d, true);
      s.sector.enemywithfocus = 0;
      if (s.mission.missionID > 0) missionBaseDestroyed();
    }
    // The shot is used up whether it wounded the base or destroyed it.
    spendProjectile(e.other, true);
    return;
  }
  if (kindOf(e.other) == Kind::traffic) {
    if (GalacticObject* t = objectOf(e.other)) dockTraffic(self, *t, 50);
  } else if (e.other.get() == s.ship.player.get() && e.selfElement == 2 && self.friendly == 3) {
    // Unlike a planet, a base draws its defenders' class from 1 up to the sector number, so in
    // sector 12 they may be of any class up to 12. Sector 40 again uses 1.
    int c = int(rnd(1, currentSector()));
    provoke(self, currentSector() == 40 ? 1 : c, false);
  }
}

}  // namespace galactic
