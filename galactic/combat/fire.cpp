/*
 * Turns a fire command into a lance hit, a torpedo or a missile, and moves the shots in flight.
 * shootPrimary asks shotRefusal whether the selected weapon may fire and takes its direction from
 * aimAngle. It then either adds a projectile to the session's torpedotable through launch or
 * settles the lance at once with a ray cast, a drawn beam and damage. shootMissile shares the
 * refusal rule, the launcher stock and launch. stepProjectiles, called once per frame, retires
 * spent entries, ages the others and steers them.
 */
#include "galactic/combat/fire.h"

#include <cmath>
#include <set>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "frame/weapons.h"
#include "galactic/combat/contacts.h"
#include "galactic/combat/engagement.h"
#include "galactic/combat/kills.h"
#include "galactic/effects/effects.h"
#include "galactic/world/factory.h"
#include "galactic/gstartup.h"
#include "galactic/missions/running.h"
#include "galactic/missions/score.h"
#include "galactic/session.h"
#include "galactic/services/status.h"

namespace galactic {

namespace {

constexpr double DEG = 3.14159265358979323846 / 180;

double setting(const char* k) { return frame::checkedNumber(frame::app().mySettings, k, 0, -1e15, 1e15); }

void setHealth(GalacticObject& o) {
  // The added 0.01 leaves a sliver of bar at strength 0; 50 of 200 gives a scale of 0.26.
  if (o.healthBar1 && o.originalstrength > 0) o.healthBar1->xScale = float(o.strength / o.originalstrength + 0.01);
}

// Direction of a shot in degrees. Manual aim prefers the given point, then the push of the fire
// button away from its base, then the ship's heading. With autoAim on, the given point is ignored
// and the living enemy in focus decides, or else the heading.
double aimAngle(std::optional<float> tx, std::optional<float> ty) {
  auto& s = session();
  float px = s.ship.player->x, py = s.ship.player->y;
  if (!s.ship.autoAim) {
    if (tx && ty) return frame::angleBetweenPoints(px, py, *tx, *ty);
    if (s.play.fireButton && s.play.fireButtonBase && (s.play.fireButton->x != s.play.fireButtonBase->x || s.play.fireButton->y != s.play.fireButtonBase->y))
      return frame::angleBetweenPoints(s.play.fireButtonBase->x, s.play.fireButtonBase->y, s.play.fireButton->x, s.play.fireButton->y);
    return s.ship.player->rotation;
  }
  if (GalacticObject* f = at(s.sector.enemy, s.sector.enemywithfocus); f && f->alive())
    return frame::angleBetweenPoints(px, py, f->pos()->x, f->pos()->y);
  return s.ship.player->rotation;
}

void launch(Kind kind, double aim, const std::string& sequence) {
  auto& s = session();
  auto sp = eng::newSprite(s.sector.MapGroup.get(), s.sector.torpSheet, s.sector.torpSequence);
  double heading = s.ship.player->rotation * DEG;
  float muzzle = currentShipIndex() >= 21 && currentShipIndex() <= 28 ? 80.f : 45.f;
  float x = s.ship.player->x + muzzle * float(std::cos(heading)), y = s.ship.player->y + muzzle * float(std::sin(heading));
  eng::PlaceOptions po;
  po.name = "torpedo";
  s.sector.tileMap->placeOnMap(sp, levelLayer(1), x, y, 45, 45, po);
  sp->setSequence(sequence);
  sp->play();
  // The picture is kept a quarter turn behind the aim, and stepProjectiles adds the 90 degrees
  // back to find the course, so the two must change together. An aim of 30 is stored as -60.
  sp->rotation = float(aim - 90);
  eng::physics::BodyDef def;
  def.fixtures = {eng::physics::FixtureDef::circle(18, 0, 0, 0, true)};
  def.bullet = true;
  if (s.sector.world) s.sector.world->addBody(sp, def);
  ProjectileEntry p;
  p.obj = sp;
  setShotKind(p, kind);
  // Lifetime in calls of stepProjectiles: rank 4 gives 100 frames.
  p.ttl = 88 + 3 * rank();
  p.CvelX = s.ship.playerVelX + 1;
  p.CvelY = s.ship.playerVelY + 1;
  s.sector.torpedotable.push_back(p);
}

// The turret and ship rules of a lance hit, on what the beam struck.
void laserTurret(GalacticObject& t, float hx, float hy) {
  auto& s = session();
  t.strength -= s.ship.shotStrength;
  tinyexplosion(hx, hy);
  t.contact = false;
  setHealth(t);
  if (t.strength > 0) return;
  // Must come before turretLost below: the home's defence count skips turrets with this flag, and
  // without it the lost turret would still count as live.
  t.isdead = true;
  if (auto p = t.pos()) explosion(p->x, p->y);
  applyKillTally(t, tallyKill(Victim::turret, KillWay::lance, 0, t.planetID));
  s.sector.enemywithfocus = 0;
  removeEnemyContact(t.index);
  removeObject(t);
  turretLost(t, turretSurrender(currentSector(), true));
  setNewEnemyFocus();
}

void laserShip(GalacticObject& e, float hx, float hy) {
  auto& s = session();
  e.strength -= s.ship.shotStrength;
  setHealth(e);
  tinyexplosion(hx, hy);
  // From 100 down to just above 0 the ship may cry out, with a chance of one in three on each hit
  // until it has done so once.
  if (e.strength > 100) return;
  if (e.strength > 0) {
    if (!e.spoke && eng::rt().random().range(1, 3) > 2) {
      auto snd = eng::loadSound("sounds/death" + std::to_string(eng::rt().random().range(1, 6)) + ".mp3");
      eng::PlayOptions o;
      o.onComplete = [snd](const eng::AudioCompletion&) { eng::disposeSound(snd); };
      if (snd) eng::playSound(snd, o, eng::Owners(s.visit));
      e.spoke = true;
    }
    return;
  }
  // A defender lost to the beam counts toward its planet's surrender as one lost any other way.
  auto tally = tallyKill(Victim::ship, KillWay::lance, e.inMission.value_or(0), e.planetID);
  auto p = enemyDies(e, tally);
  // Draws of 1 to 5 out of 12 drop a pod. The timer gets a copy of the point because the ship is
  // already off the map.
  if (p && eng::rt().random().range(1, 12) < 6 && tally.cargoChance) {
    float x = p->x, y = p->y;
    afterInSector(800, [x, y](const eng::TimerEvent&) { spawncargo(x, y); });
  }
  setNewEnemyFocus();
}

void beam(float x2, float y2) {
  auto& s = session();
  eng::Group* g = s.sector.tileMap->layerGroup(4);
  if (!g) return;
  double h = s.ship.player->rotation * DEG;
  float mx = s.ship.player->x + 35 * float(std::cos(h)), my = s.ship.player->y + 35 * float(std::sin(h));
  eng::Color c = currentShipIndex() == 9 ? eng::Color{0, 0.75f, 0, 0.8f} : eng::Color{0, 0, 0.75f, 0.8f};
  for (float off : {0.f, 4.f}) {
    auto l = eng::newLine(g, mx, my, x2 + off, y2 + off);
    l->strokeWidth = 3;
    l->setStrokeColor(c.r, c.g, c.b, c.a);
    l->toFront();
    // The timer holds the line weakly, so a line already gone by then is skipped.
    std::weak_ptr<eng::Line> w = l;
    after(50, [w] {
      if (auto me = w.lock()) me->removeSelf();
    });
  }
}

// A shot at the escorted ship homes on it each frame, or on the player once the escort is over.
void steerHoming(ProjectileEntry& p) {
  auto& s = session();
  eng::DisplayPtr goal = s.ship.player;
  // The escort stays the goal while the shot's targetid matches the current contact and that
  // object lives; otherwise the shot turns on the player.
  if (p.targetid == s.play.playercontact)
    if (GalacticObject* c = at(s.sector.starbases, s.play.playercontact); c && c->alive()) goal = c->sprite;
  if (!goal || !goal->position() || !s.sector.tileMap) return;
  double d = distanceBetween(p.obj->x, p.obj->y, goal->x, goal->y);
  p.obj->rotation = float(frame::angleBetweenPoints(p.obj->x, p.obj->y, goal->x, goal->y) + 90);
  s.sector.tileMap->stopGlide(p.obj);
  // The last value is 360 beyond 200 units and distance plus 10 closer in, so 150 units give 160.
  s.sector.tileMap->glideTo(p.obj, goal->x, goal->y, d > 200 ? 360 : d + 10);
}

}  // namespace

// The order of the tests decides which reason is reported. With 9 energy of 1000 and no torpedoes
// the answer is dry, not noTorpedoes, as the 1 percent test comes first. The lance, weapon 1, also
// needs 300, so 250 of 1000 passes the first test and is still refused.
ShotRefusal shotRefusal(bool docked, bool destroyed, int weapons, double torpedoes, double energy, double maxenergy) {
  if (docked || destroyed) return ShotRefusal::inactive;
  if (energy < 0.01 * maxenergy) return ShotRefusal::dry;
  if (weapons == 2 && torpedoes <= 0) return ShotRefusal::noTorpedoes;
  if (weapons == 1 && energy < 300) return ShotRefusal::laserEnergy;
  return ShotRefusal::none;
}

// Ignores the player's own sprite. Without a physics world or a hit the object stays null and the
// coordinates 0, so test the object first.
RayResult shoot_ray(float x1, float y1, float x2, float y2) {
  auto& s = session();
  RayResult r;
  if (!s.sector.world) return r;
  auto hit = s.sector.world->rayCastAny(x1, y1, x2, y2, [&](const eng::DisplayObject& o, int) { return &o != s.ship.player.get(); });
  if (hit) r = {hit->x, hit->y, hit->object};
  return r;
}

double distanceBetween(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

void shootPrimary(std::optional<float> tx, std::optional<float> ty) {
  auto& s = session();
  if (!s.ship.player || !s.ship.player->position() || !s.sector.tileMap || !s.sector.tileMap->isOpen()) return;
  double torps = setting("missiles");
  auto why = shotRefusal(s.ship.docked, s.play.theygotme, s.ship.weapons, torps, s.ship.energy, s.ship.maxenergy);
  if (why == ShotRefusal::inactive) return;
  double aim = aimAngle(tx, ty);
  switch (why) {
    case ShotRefusal::dry: playNamed("beamDry"); return;
    case ShotRefusal::noTorpedoes:
      updateStatus(frame::tr("We're all out of Torpedoes") + "!");
      swapAmmo();
      return;
    case ShotRefusal::laserEnergy:
      gui::setCaption("cmd", frame::tr("Not enough energy to charge lance banks") + "!");
      return;
    default: break;
  }
  if (s.ship.weapons == 2) {
    frame::app().mySettings["missiles"] = torps - 1;
    gui::setCell("RBAR", 6, {180, eng::formatNumber(torps - 1), true});
    s.ship.energy -= s.ship.weaponDischargeRate[0][0] + 5;
    countUp("shotsFired", 1);
    if (s.ship.primaryImage >= 1 && s.ship.primaryImage <= 8) playNamed("torpedosound");
    launch(Kind::torpedo, aim, "plasma");
    return;
  }
  playNamed("lanceSound");
  // The lance is paid for before the target search, so a miss costs as much as a hit.
  s.ship.energy -= frame::lanceShotCost(difficulty(), currentShipIndex());
  float px = s.ship.player->x, py = s.ship.player->y;
  float ex = px + float(s.ship.playerRange * std::cos(aim * DEG)), ey = py + float(s.ship.playerRange * std::sin(aim * DEG));
  // The nearest hull the beam can strike takes the hit, whatever is in focus.
  std::set<const eng::DisplayObject*> strikable;
  // Platforms are left out of the set, so the beam passes through them.
  for (ObjList* l : {&s.sector.enemy, &s.sector.mines})
    for (auto& o : *l)
      if (o && o->sprite && o->alive() && (o->type == Kind::enemy || o->type == Kind::turret || o->type == Kind::mine))
        strikable.insert(o->sprite.get());
  std::optional<eng::physics::RayHit> hit;
  if (s.sector.world)
    for (auto& h : s.sector.world->rayCastAll(px, py, ex, ey, [&](const eng::DisplayObject& o, int el) {
           return el == 1 && strikable.count(&o) > 0;
         })) {
      // The first accepted hit ends the search, so the nearest-hull rule rests on rayCastAll
      // giving its hits from near to far.
      hit = h;
      break;
    }
  if (!hit || distanceBetween(px, py, hit->x, hit->y) > s.ship.playerRange) {
    beam(ex, ey);
    return;
  }
  beam(hit->x, hit->y);
  GalacticObject* o = objectOf(hit->object);
  if (!o) return;
  if (o->type == Kind::mine) {
    tinyexplosion(hit->x, hit->y);
    removeObject(*o);
  } else if (o->type == Kind::turret) {
    laserTurret(*o, hit->x, hit->y);
  } else if (o->type == Kind::enemy) {
    laserShip(*o, hit->x, hit->y);
  }
}

// Passes weapon 2 to the refusal rule whatever is selected, so a missile needs launcher stock and
// 1 percent of full energy, but not the lance's 300. It uses up stock and no energy.
bool shootMissile() {
  auto& s = session();
  if (!s.ship.player || !s.ship.player->position() || !s.sector.tileMap || !s.sector.tileMap->isOpen() || s.ship.secondaryWeapon < 1) return false;
  double torps = setting("missiles");
  if (shotRefusal(s.ship.docked, s.play.theygotme, 2, torps, s.ship.energy, s.ship.maxenergy) != ShotRefusal::none) return false;
  // A missile draws on the same launcher stock as the torpedoes.
  frame::app().mySettings["missiles"] = torps - 1;
  if (s.ship.weapons == 2) gui::setCell("RBAR", 6, {180, eng::formatNumber(torps - 1), true});
  countUp("shotsFired", 1);
  playNamed("torpedosound");
  launch(Kind::torpedo2, aimAngle(std::nullopt, std::nullopt), "plasma2");
  return true;
}

// A spent entry is turned into Kind::unknown in place instead of being erased, which leaves the
// indices of the others alone. The table is emptied by the first pass that finds nothing but such
// entries.
void stepProjectiles() {
  auto& s = session();
  if (!s.ship.player || !s.ship.player->position()) return;
  bool anyLive = false;
  float px = s.ship.player->x, py = s.ship.player->y;
  for (int i = int(s.sector.torpedotable.size()) - 1; i >= 0; --i) {
    auto& p = s.sector.torpedotable[size_t(i)];
    if (p.id == Kind::unknown) continue;
    anyLive = true;
    if (!p.obj || !p.obj->position()) {
      setShotKind(p, Kind::done);
    } else {
      // Measured from where the ship is now, not from the launch point, so following a torpedo
      // extends its reach.
      double d = distanceBetween(px, py, p.obj->x, p.obj->y);
      bool outBox = p.obj->x < 500 || p.obj->x > 65100 || p.obj->y < 500 || p.obj->y > 65100;
      // A plain torpedo also ends outside 500 to 65100 on either axis. The missile and ttorpedo
      // get 350 units more range and no border test; the other kinds have no distance limit here.
      if (p.id == Kind::torpedo && (d > s.ship.playerRange || outBox)) {
        if (outBox) p.obj->isVisible = false;
        setShotKind(p, Kind::done);
      } else if ((p.id == Kind::torpedo2 || p.id == Kind::ttorpedo) && d > s.ship.playerRange + 350) {
        setShotKind(p, Kind::done);
      }
    }
    if (p.id == Kind::done) {
      if (p.obj) {
        if (s.sector.tileMap && s.sector.tileMap->isOpen() && p.obj->position()) s.sector.tileMap->removeFromMap(p.obj, true);
        else p.obj->removeSelf();
      }
      p.obj.reset();
      p.id = Kind::unknown;
      continue;
    }
    p.ttl -= 1;
    // A ship without energy ends the shots in flight, the enemy's included. The entry is just
    // marked here; the next call takes it off the map.
    if (p.ttl < 1 || s.ship.energy <= 0) {
      Kind kind = p.id;
      setShotKind(p, Kind::done);
      // Only the player's own shots count as misses.
      if (kind == Kind::torpedo || kind == Kind::torpedo2) countUp("shotsMissed", 1);
      continue;
    }
    if (p.id == Kind::ktorpedo) {
      steerHoming(p);
      continue;
    }
    // Push per frame and speed limit for the kind; kinds not named in this chain are not moved.
    double step = 4, cap = 67;
    if (p.id == Kind::ttorpedo) cap = 90;
    else if (p.id == Kind::turrettorpedo) step = 2, cap = 57;
    else if (p.id != Kind::torpedo && p.id != Kind::utorpedo && p.id != Kind::torpedo2) continue;
    double course = (p.obj->rotation + 90) * DEG;
    // This kind is pushed toward the living enemy in focus instead of along its picture, whose
    // rotation stays as it was.
    if (p.id == Kind::turrettorpedo)
      if (GalacticObject* f = at(s.sector.enemy, s.sector.enemywithfocus); f && f->alive())
        course = frame::angleBetweenPoints(p.obj->x, p.obj->y, f->pos()->x, f->pos()->y) * DEG;
    p.CvelX += step * std::cos(course);
    p.CvelY += step * std::sin(course);
    // Speed is taken as the sum of both components, not the true length. At a cap of 67,
    // components of 60 and 40 add up to 100 and are scaled to 40.2 and 26.8. A diagonal shot
    // therefore flies slower than one along an axis.
    double sp = std::abs(p.CvelX) + std::abs(p.CvelY);
    if (sp > cap) p.CvelX *= cap / sp, p.CvelY *= cap / sp;
    s.sector.tileMap->glideBy(p.obj, float(p.CvelX), float(p.CvelY));
  }
  if (!anyLive) s.sector.torpedotable.clear();
}

}  // namespace galactic
