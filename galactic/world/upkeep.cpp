/*
 * Advances the loaded sector by one step of the frame loop, working on the shared state from
 * session(). Timers, mining and escort state live in s.play, object lists and contact rows in
 * s.sector. Speeds persist on the objects between calls, so a step adds thrust or drag and then
 * glides the sprite. contactsStep hands enemy rows to pursue or, for escorted targets, to
 * accelerateEnemytoTarget, and pursue may drop contact rows while that walk is running. Work that
 * must wait goes into callbacks that check again what they captured.
 */
#include "galactic/world/upkeep.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/player_records.h"
#include "galactic/combat/contacts.h"
#include "galactic/combat/engagement.h"
#include "galactic/effects/effects.h"
#include "galactic/common.h"
#include "galactic/world/factory.h"
#include "galactic/world/lifecycle.h"
#include "galactic/session.h"
#include "galactic/world/spawners.h"
#include "galactic/services/status.h"

namespace galactic {

namespace {

constexpr double DEG = 3.14159265358979323846 / 180;
int64_t nowS() { return eng::rt().systemTimeSeconds(); }

// The ship shrinks where it is to a hundredth of its size, then `done` takes it away.
void shrinkAway(const eng::DisplayPtr& d, double ms, std::function<void()> done) {
  auto& s = session();
  eng::TransitionParams t;
  t.xScale = d->xScale * 0.01f;
  t.yScale = d->yScale * 0.01f;
  t.time = ms;
  t.onComplete = [done = std::move(done)](eng::DisplayObject&) {
    // The shrink ends long after the call, and the callers' `done` removes sector objects, so it
    // is skipped when no session is left.
    if (hasSession()) done();
  };
  eng::transitionTo(d, t, eng::Owners(s.visit).add(s.sector.sectorOwner));
}

}  // namespace

// While enemies remain and the clock has started, each call rewrites the elapsed time. Once none
// remain, the last time written is the result, so the clock stops by itself.
void trainingClockStep() {
  auto& s = session();
  if (currentSector() != 40) return;
  auto& st = settingsT();
  if (s.sector.totalenemy < 1) {
    gui::setCaption("cmd2", "");
    // A clock that never ran has no time to record.
    if (s.play.startTime == 0) return;
    // A best time of 0 means none is recorded yet, so a first result is taken whatever its length.
    // With 90 stored, a run of 75 replaces it and a run of 100 does not.
    double best = frame::checkedNumber(st, "bestTrainingTime", 0, 0, 1e12);
    if (s.mission.trainingTime < best || best == 0) st["bestTrainingTime"] = best = s.mission.trainingTime;
    // This branch is reached on every call while the sector stays empty; the flag keeps the window
    // and fanfare to one showing.
    if (best > 0 && !s.mission.traningComplete) {
      showCharacterWindow(1,
                          "Congratulations, you cleared out all the enemies in " + std::to_string(int(s.mission.trainingTime)) +
                              " seconds. Your best time is: " + std::to_string(int(best)) + " seconds.",
                          "", 0);
      s.mission.traningComplete = true;
      victoryFanfare();
    }
  } else if (s.play.startTime != 0) {
    s.mission.trainingTime = double(nowS() - s.play.startTime);
    gui::setCaption("cmd2", "Elapsed Time: " + std::to_string(int(s.mission.trainingTime)));
  }
}

// Runs its reward once per sector: it returns while an enemy or hostile planet is left, and again
// as soon as the sector's flag is set.
void liberationStep() {
  auto& s = session();
  int sector = currentSector();
  if (sector == 40 || s.sector.totalenemy >= 1 || s.sector.hostilePlanets >= 1) return;
  frame::SettingsKeys keys(settingsT());
  if (keys.perObjectFlag("unlockedSystems", sector)) return;
  // A damaged entry is mended without a second reward: only a sector never
  // freed before pays.
  bool pays = keys.perObject("unlockedSystems", sector) == 0;
  // Marked before anything is paid, so the next call already stops at the flag test above.
  keys.setPerObject("unlockedSystems", sector, 1);
  // The attitude list is keyed by map-object id, not by sector: freeing a
  // sector changes no object's attitude.
  bool saved = frame::records().save(frame::Record::settings);
  if (!pays) {
    if (!saved) updateStatus(SAVING_FAILED);
    return;
  }
  closeCharacterWindow();
  countUp("sectorsUnlocked");
  victoryFanfare();
  double reward;
  std::string text;
  auto name = [&](int n) {
    const SectorNameRow* r = s.content ? s.content->sectorName(n) : nullptr;
    return r ? r->name : std::string();
  };
  // Sector 39 is the last to be freed, so only lower ones can name a following sector.
  if (sector < 39) {
    text = "You did it! " + name(sector) + " is free of enemies.  The " + name(sector + 1) +
           " sector co-ordinates have been downloaded, and our planets are open for commerce and missions.  Don't "
           "forget, there are still plenty of enemies out there!";
    // Sector 10 gives 15000 plus 500 to 1500, so 15500 to 16500. The last sector's branch gives
    // 58500 plus 2500 to 5000.
    reward = sector * 1500.0 + rnd(500, 1500);
  } else {
    text = "You did it! The Galaxy is free of enemies!!  At last the Alliance can return to peace and prosperity.  "
           "Enjoy your status as Saviour of the Galaxy and wherever you may go, may order follow!";
    reward = 39 * 1500.0 + rnd(2500, 5000);
  }
  showCharacterWindow(1, text, "", 8000);
  // After the panel, whose own line would cover it.
  if (!saved) updateStatus(SAVING_FAILED);
  double rep = frame::checkedNumber(settingsT(), "reputation", 1, -1e9, 1e9);
  settingsT()["reputation"] = std::min(100.0, rep + 1);
  // The first figure is a fifth of the reward, rounded: a reward of 16000 passes 3200 and 16000.
  awardScore(std::round(reward / 5), reward);
  saveGameData();
  afterInSector(100, [](const eng::TimerEvent&) { createTraffic(8); });
}

// The voice plays once each time the hull falls below a fifth of its maximum. With a maximum of
// 500 it starts at 99, not at 100, and is armed again once the hull is back at 100.
void hullCriticalStep() {
  auto& s = session();
  if (s.ship.shiphull < s.ship.maxhull / 5) {
    // Kept at 1 or more even if playNamed gives 0, since a zero here would start the voice again
    // on the next call.
    if (!s.play.critical) s.play.critical = std::max(1, playNamed("tolvi_critical"));
  } else {
    s.play.critical = 0;
  }
}

namespace {

// The beam is drawn anew each frame, a little behind the reticle; a redraw due
// after mining ended only takes the old line away.
void drawMiningBeam(int slot) {
  auto& s = session();
  if (s.play.miningBeam) s.play.miningBeam->removeSelf();
  s.play.miningBeam.reset();
  GalacticObject* a = at(s.sector.asteroids, slot);
  // The redraw was asked for 100 ms earlier, so mining may have ended or moved to another
  // asteroid; the slot must still match.
  if (s.play.mining != slot || !a || !a->alive() || !s.ship.player || !s.ship.player->position() || !s.sector.tileMap) return;
  eng::Group* g = s.sector.tileMap->layerGroup(3);
  if (!g) return;
  auto p = *a->pos();
  double h = s.ship.player->rotation * 3.14159265358979323846 / 180;
  // Starts 35 units from the ship's centre along its heading: heading 0 adds 35 to x, heading 90
  // adds 35 to y.
  s.play.miningBeam = eng::newLine(g, s.ship.player->x + 35 * float(std::cos(h)), s.ship.player->y + 35 * float(std::sin(h)), p.x, p.y);
  s.play.miningBeam->strokeWidth = 4;
  s.play.miningBeam->setStrokeColor(0, 0.75f, 0, 0.3f);
  if (rnd(1, 3) == 1) tinysparks(p.x, p.y, "small");
}

}  // namespace

// The first call on an asteroid places the reticle; later ones turn it and schedule the beam. Both
// take 20 strength, so 100 lasts five calls. The asteroid is then replaced by its yield and the
// mining slot goes back to 0, which means not mining.
void miningStep() {
  auto& s = session();
  if (s.play.mining <= 0) return;
  GalacticObject* a = at(s.sector.asteroids, s.play.mining);
  if (!a || !a->alive() || !s.sector.tileMap) {
    s.play.mining = 0;
    return;
  }
  auto p = *a->pos();
  if (!s.play.miningRecticle) {
    s.play.miningRecticle = eng::newSprite(s.sector.MapGroup.get(), s.sector.asteroidSheet, s.sector.asteroidSequence);
    s.play.miningRecticle->setSequence("mining");
    eng::PlaceOptions opt;
    opt.name = "miningrecticle";
    s.sector.tileMap->placeOnMap(s.play.miningRecticle, levelLayer(1), p.x, p.y, 164, 164, opt);
    s.play.miningRecticle->alpha = 0.7f;
  } else {
    s.play.miningRecticle->rotation += 25;
    s.sector.tileMap->stopGlide(s.play.miningRecticle);
    s.sector.tileMap->glideTo(s.play.miningRecticle, p.x, p.y, 1);
    int slot = s.play.mining;
    after(100, [slot] { drawMiningBeam(slot); });
  }
  a->strength -= 20;
  // Started again only when its channel has gone quiet; otherwise every call would lay another
  // copy over the last.
  if (!s.play.minesound || !eng::rt().audio().isChannelActive(s.play.minesound)) s.play.minesound = playNamed("mine");
  if (a->strength > 0) return;
  if (s.play.miningRecticle && s.sector.tileMap->isPlaced(*s.play.miningRecticle)) s.sector.tileMap->removeFromMap(s.play.miningRecticle, true);
  // Must be emptied, because an empty reticle is what makes the next asteroid get a newly placed
  // one.
  s.play.miningRecticle.reset();
  if (s.play.miningBeam) s.play.miningBeam->removeSelf();
  s.play.miningBeam.reset();
  playNamed("asteroidcrunch");
  tinysparks(p.x, p.y, "medium");
  countUp("asteroidsMined");
  if (a->metalPercent > 0) {
    SpawnRecord r;
    r.type = Kind::metal;
    r.itemx = p.x;
    r.itemy = p.y;
    // The cargo's strength field carries the asteroid's metal share.
    r.strength = a->metalPercent;
    r.name = a->realname;
    r.commodity = a->commodity;
    r.image = a->image;
    r.objTable = ListId::cargoes;
    spawn(r);
    // The name loses its first three characters, so "12~Iron" would show as "Iron"; a name of
    // three or fewer is shown whole.
    updateStatus((a->realname.size() > 3 ? a->realname.substr(3) : a->realname) + " extracted, ready for pickup");
    countUp("asteroidsMined");
  } else {
    // Only rolls 1 to 3 of 12 yield a crystal, and they pass 4 to 6 on to spawnCrystal.
    int r = int(rnd(1, 12));
    if (r <= 3) {
      updateStatus("Quantium Crystals extracted, ready for pickup");
      spawnCrystal(p.x, p.y, r + 3);
    }
  }
  // Comes after the yield is made, since the spawn record is filled from this asteroid's fields.
  removeObject(*a);
  s.play.mining = 0;
}

// Turns the enemy toward the escorted ship on every call, but starts a new glide only when the
// last one has ended and the player is not docked.
void accelerateEnemytoTarget(int row, double ox, double oy) {
  auto& s = session();
  if (row < 1 || size_t(row) > s.sector.contacts.size()) return;
  const ContactRow& c = s.sector.contacts[size_t(row - 1)];
  GalacticObject* e = at(s.sector.enemy, c.slot);
  GalacticObject* chased = at(s.sector.starbases, s.play.playercontact);
  if (!e || !e->alive() || s.play.playercontact <= 0 || !chased || !chased->alive() || !s.sector.tileMap) return;
  auto ep = *e->pos(), cp = *chased->pos();
  e->sprite->rotation = float(bearing(ep, cp));
  if (s.ship.docked || s.sector.tileMap->isGliding(*e->sprite)) return;
  double D = dist(cp, ep);
  eng::Vec2 goal = ep;
  // Beyond 300 the enemy covers half the distance toward the offset point, over a duration of
  // twice the distance: at 1000 it moves 500 in 2000, so its pace is the same at any range.
  // Nearer, the goal is its own position and it holds still.
  if (D > 300) {
    eng::Vec2 aim{float(cp.x + ox), float(cp.y + oy)};
    double a = bearing(ep, aim) * DEG;
    goal = {float(ep.x + D / 2 * std::cos(a)), float(ep.y + D / 2 * std::sin(a))};
  }
  s.sector.tileMap->glideTo(e->sprite, goal.x, goal.y, 2 * D);
  if (e->healthBar1 && e->healthBar1->position()) s.sector.tileMap->glideTo(e->healthBar1, goal.x - 12, goal.y - 68, 2 * D);
}

namespace {

// One frame of a pursuer of the player's ship.
void pursue(GalacticObject& e) {
  auto& s = session();
  auto me = shipPos();
  if (!e.alive() || !me || !s.sector.tileMap) return;
  auto ep = *e.pos();
  // t is this frame's thrust and theta its direction. The -90 is only a start value: wherever t
  // stays above zero, a branch below has set theta.
  double t = 0.7 * s.ship.shipAcceleration, theta = -90;
  bool returning = false;
  // An enemy with a home is kept on a leash. Past 5000 from home it turns back, and it stays
  // returning until within 400: at 5200 it turns, at 3000 it still heads home, at 390 it may chase
  // again.
  if (e.planetID > 0) {
    if (GalacticObject* home = at(s.sector.starbases, e.planetID); home && home->alive()) {
      auto hp = *home->pos();
      double p = dist(hp, ep);
      if (p > 5000) {
        cancelFire(e);
        t = std::min(t, 0.5);
        e.agression = Agression::returnToBase;
        e.sprite->rotation = float(bearing(ep, hp));
        theta = e.sprite->rotation;
      } else if (p < 400) {
        e.agression = Agression::agressive;
      } else if (e.agression == Agression::returnToBase) {
        e.sprite->rotation = float(bearing(ep, hp));
        theta = e.sprite->rotation;
        t = 0.7;
      }
      returning = e.agression == Agression::returnToBase;
    }
  }
  double d = dist(*me, ep);
  if (d < 300 && !e.run) {
    t = 0;
  } else if (d > 3500 + 50.0 * currentSector() && e.planetID <= 0) {
    // A homeless enemy gives up at 3500 plus 50 per sector, so 4000 in sector 10. Dropping the row
    // shortens the contact list under contactsStep. With a destination set, `accelerate` hands the
    // ship back to travellingPiratesStep.
    removeEnemyContact(e.index);
    e.run = e.rotateOnce = false;
    if (e.destination > 0) e.accelerate = true;
    // A badly hurt ship recovers to its original strength less 100: from 500 it returns to 400,
    // and the bar shows 0.8.
    if (e.strength < 200) e.strength = e.originalstrength - 100;
    if (e.healthBar1 && e.originalstrength > 0 && e.strength > 0)
      e.healthBar1->xScale = float(e.strength / e.originalstrength);
  }
  if (!returning) {
    if (!e.run) {
      e.sprite->rotation = float(bearing(ep, *me));
    } else {
      t = std::min(t, 0.5);
      // The flight heading is taken from the player's once; without the flag the fleeing ship
      // would copy each turn the player makes.
      if (!e.rotateOnce) {
        e.sprite->rotation = s.ship.player->rotation - 60;
        e.rotateOnce = true;
      }
      cancelFire(e);
    }
    // Within 399 the ship only coasts. Farther out, thrust points 10 degrees off the nose, so the
    // approach curves instead of running straight at the player.
    if (d < 399) t = 0;
    else theta = e.sprite->rotation + (e.agression == Agression::normal ? -10 : 10);
  }
  if (e.agression == Agression::training) t = 0;
  e.velX += t * std::cos(theta * DEG);
  e.velY += t * std::sin(theta * DEG);
  double sum = std::abs(e.velX) + std::abs(e.velY);
  // The cap is on the sum of both speed parts, and scaling them alike keeps the direction: with a
  // limit of 10, (9, 6) becomes (6, 4).
  if (sum > s.ship.enemySpeed && sum > 0) {
    e.velX *= s.ship.enemySpeed / sum;
    e.velY *= s.ship.enemySpeed / sum;
  }
  for (auto& part : {eng::DisplayPtr(e.sprite), eng::DisplayPtr(e.healthBar1), eng::DisplayPtr(e.shield)})
    if (part && part->position()) s.sector.tileMap->glideBy(part, float(e.velX), float(e.velY));
  double drag = t == 0 ? 0.95 : 0.96;
  e.velX *= drag;
  e.velY *= drag;
  if ((ep.x < 600 || ep.x > 64800 || ep.y < 600 || ep.y > 64800) && !e.turnedAtEdge) {
    e.sprite->rotation += 170;
    // The ship may still be inside the border band next frame; without this flag it would turn
    // another 170 degrees each time.
    e.turnedAtEdge = true;
    double a = e.sprite->rotation * DEG;
    e.velX = 15 * std::cos(a);
    e.velY = 15 * std::sin(a);
    auto w = weakOf(e);
    after(2000, [w] {
      auto o = w.lock();
      if (o && hasSession() && !session().play.pausemap && o->alive()) o->turnedAtEdge = false;
    });
  }
}

}  // namespace

// Walks the rows from last to first, so removing the current row does not shift those still to be
// visited.
void contactsStep() {
  auto& s = session();
  // Places around the escorted ship by contact row, so pursuers do not all steer for one point.
  // Rows after the fifth aim at the ship itself.
  static const double OFF[5][2] = {{0, 0}, {250, 250}, {-250, 250}, {450, 450}, {-450, 450}};
  for (int i = int(s.sector.contacts.size()); i >= 1; --i) {
    // pursue can remove contacts, so the list may have become shorter than the index. The row is
    // copied below for the same reason.
    if (size_t(i) > s.sector.contacts.size()) continue;
    ContactRow c = s.sector.contacts[size_t(i - 1)];
    if (c.slot == 0) continue;
    if (c.kind == Kind::enemy) {
      if (c.escorted > 0) {
        double ox = i <= 5 ? OFF[i - 1][0] : 0, oy = i <= 5 ? OFF[i - 1][1] : 0;
        accelerateEnemytoTarget(i, ox, oy);
      } else if (GalacticObject* e = at(s.sector.enemy, c.slot)) {
        pursue(*e);
      }
    } else if (c.kind == Kind::turret) {
      GalacticObject* t = at(s.sector.enemy, c.slot);
      if (!t || !t->alive()) continue;
      std::optional<eng::Vec2> target;
      // In a turret's row, x is no coordinate: 0 means the player's ship, and another value is the
      // slot of the enemy it aims at.
      if (c.x == 0) target = shipPos();
      else if (GalacticObject* e = at(s.sector.enemy, int(c.x))) target = e->pos();
      if (target) t->sprite->rotation = float(bearing(*t->pos(), *target) + 90);
    } else if (c.kind == Kind::asteroid) {
      GalacticObject* a = at(s.sector.asteroids, c.slot);
      if (!a) continue;
      if (a->velX == 0) {
        s.sector.contacts.erase(s.sector.contacts.begin() + (i - 1));
        continue;
      }
      if (a->alive() && s.sector.tileMap) s.sector.tileMap->glideBy(a->sprite, float(a->velX), float(a->velY));
      // Drift fades by 1 percent a call, leaving about 37 percent after 100 calls.
      a->velX *= 0.99;
      a->velY *= 0.99;
    }
  }
}

// eventTime is held at the present while the player is docked or standing still, so the wait
// begins on moving off. In Hard, outside a mission, standing still does not hold it back.
void encountersStep(int threatIcon) {
  auto& s = session();
  int sector = currentSector();
  bool hard = difficulty() == frame::Difficulty::Hard;  // an unknown difficulty is not hard here
  if (s.mission.missionID == 0 && !s.ship.docked && (s.ship.acceleration > 0 || hard)) {
    // The wait shortens with the sector number: more than 110 seconds in sector 10, more than 81
    // in sector 39.
    int interval = std::max(65, 120 - sector);
    if (nowS() - s.play.eventTime > interval && threatIcon == 65) {
      updateStatus("Incoming Enemy Detected!");
      s.play.eventTime = nowS();
      s.sector.enemies = sector > 6 ? 2 : 1;
      // The training sector has no enemy class of its own.
      createEnemy(s.sector.enemies, std::min(sector, 39), 0);
    }
  } else if (s.ship.docked || s.ship.acceleration <= 0) {
    s.play.eventTime = nowS();
  }
}

// Applies only in a freed sector with no mission index set. Every 15 seconds or so it rolls, and
// three rolls in four send two launches.
void pirateLaunchStep() {
  auto& s = session();
  frame::SettingsView v(settingsT());
  if (!v.perObjectFlag("unlockedSystems", currentSector()) || s.mission.missionIndex != 0) return;
  if (nowS() - s.play.pirateTime <= 14) return;
  // Reset before the roll and the base search, so a failed attempt also waits out the full
  // interval.
  s.play.pirateTime = nowS();
  if (rnd(1, 4) > 3) return;
  std::vector<int> bases;
  for (auto& o : s.sector.starbases)
    if (o && o->type == Kind::pirate && o->alive()) bases.push_back(o->index);
  if (bases.empty()) return;
  for (double ms : {400.0, 800.0})
    afterInSector(ms, [bases](const eng::TimerEvent&) {
      // Each launch draws its base afresh, so the two may share one. The list is not empty here,
      // and the draw from 1 less 1 gives a valid index.
      spawnEnemyTraffic(bases[size_t(rnd(1, int64_t(bases.size())) - 1)]);
    });
}

void trafficStep() {
  auto& s = session();
  if (!s.sector.tileMap) return;
  for (auto& t : s.sector.traffic) {
    if (!t || !t->alive() || t->exiting) continue;
    auto p = *t->pos();
    if (p.x < 500 || p.x > 65000 || p.y < 500 || p.y > 65000) {
      // The ship stays in the list while it shrinks; the mark keeps later calls from moving it or
      // starting a second shrink.
      t->exiting = true;
      std::weak_ptr<GalacticObject> w = t;
      shrinkAway(t->sprite, 1500, [w] {
        if (auto o = w.lock()) {
          o->accelerate = false;
          removeObject(*o);
        }
      });
      continue;
    }
    s.sector.tileMap->glideBy(t->sprite, float(t->CvelX), float(t->CvelY));
  }
}

// Moves only enemies with `accelerate` set, at constant speed and without steering. Those reaching
// the border shrink away and are removed.
void travellingPiratesStep() {
  auto& s = session();
  if (!s.sector.tileMap) return;
  for (auto& e : s.sector.enemy) {
    if (!e || e->isdead || !e->accelerate || !e->alive() || e->exiting) continue;
    auto p = *e->pos();
    if (p.x < 500 || p.x > 65000 || p.y < 500 || p.y > 65000) {
      // Focus is released when the exit begins, so it does not stay on a ship that is leaving.
      if (s.sector.enemywithfocus == e->index) s.sector.enemywithfocus = 0;
      e->exiting = true;
      std::weak_ptr<GalacticObject> w = e;
      shrinkAway(e->sprite, 500, [w] {
        if (auto o = w.lock()) {
          o->accelerate = false;
          o->isdead = true;
          removeObject(*o);
        }
      });
      continue;
    }
    for (auto& part : {eng::DisplayPtr(e->sprite), eng::DisplayPtr(e->healthBar1), eng::DisplayPtr(e->shield)})
      if (part && part->position()) s.sector.tileMap->glideBy(part, float(e->velX), float(e->velY));
  }
}

// Pushes the escorted ship one unit along its heading per call. The speed is kept in the sector,
// not on the ship.
void escortStep() {
  auto& s = session();
  if (s.play.playercontact <= 0 || !s.sector.tileMap) return;
  GalacticObject* c = at(s.sector.starbases, s.play.playercontact);
  if (!c || !c->alive()) return;
  double a = c->sprite->rotation * DEG;
  s.sector.TvelX += std::cos(a);
  s.sector.TvelY += std::sin(a);
  double sum = std::abs(s.sector.TvelX) + std::abs(s.sector.TvelY);
  // Caps the sum of both parts at 8, keeping the direction: (6, 6) becomes (4, 4).
  if (sum > 8) s.sector.TvelX *= 8 / sum, s.sector.TvelY *= 8 / sum;
  s.sector.tileMap->glideBy(c->sprite, float(s.sector.TvelX), float(s.sector.TvelY));
}

}  // namespace galactic
