// Enemy approach and fire, and the player's tap attacks. An enemy sits still
// until it is a contact (the ship entered its sensor ring or hit it); the
// frame loop then moves it each heavy tick and its own timer chain fires.
// The glide facility ignores orders for a gliding sprite, which paces the
// approach: an enemy finishes each leg before it takes the next.
#include "sector/combat/enemies.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "sector/combat/collisions.h"
#include "sector/combat/explosions.h"
#include "sector/combat/hits.h"
#include "sector/combat/kills.h"
#include "sector/flight/controls.h"
#include "sector/play/frameloop.h"
#include "sector/services/hud.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/world/setup.h"

namespace sector {

using frame::Difficulty;

namespace {

Difficulty difficulty() { return frame::SettingsView(frame::app().mySettings).difficulty(); }

// Slots count from 1. Zero and numbers past the end give null, so callers test for null and
// nothing else.
ObjPtr enemyAt(int slot) {
  auto& s = sectorState();
  return slot >= 1 && size_t(slot) <= s.enemy.size() ? s.enemy[size_t(slot - 1)] : nullptr;
}

std::optional<eng::Vec2> shipPos() {
  auto& s = sectorState();
  return s.player ? s.player->position() : std::nullopt;
}

bool hasRow(int slot) {
  auto& c = sectorState().contacts;
  return std::any_of(c.begin(), c.end(), [slot](const ContactRow& r) { return r.enemy == slot; });
}

// Keeps one row for each enemy however often it is seen or hit. The caller must know that the
// enemy has a position, as it is read here without a test.
void addRow(const SectorObject& e) {
  if (hasRow(e.index)) return;
  auto p = *e.pos();
  sectorState().contacts.push_back({e.index, p.x, p.y});
}

// Turns by the smallest difference and not straight to the bearing, which could spin the picture
// the long way round across 0. Where no difference can be worked out it keeps its rotation.
void turnToward(const SectorObject& e, eng::Vec2 ep, eng::Vec2 pp, double ms) {
  double bearing = frame::getImageRotation(ep.x, ep.y, pp.x, pp.y);
  double diff = frame::smallestAngleDiff(double(e.sprite->rotation), bearing).value_or(0);
  eng::TransitionParams p;
  p.rotation = float(e.sprite->rotation - diff);
  p.time = ms;
  eng::transitionTo(e.sprite, p, eng::Owners(session().session));
}

// Two lines share a start and end 3 units apart, so the beam widens towards its target. The
// callback holds both until it removes them.
void lines(eng::Group* g, double x1, double y1, double x2, double y2, eng::Color c, double ms) {
  auto a = eng::newLine(g, float(x1), float(y1), float(x2), float(y2));
  auto b = eng::newLine(g, float(x1), float(y1), float(x2 + 3), float(y2 + 3));
  for (auto& l : {a, b}) {
    l->strokeWidth = 3;
    l->setStrokeColor(c.r, c.g, c.b, c.a);
  }
  after(ms, [a, b] {
    a->removeSelf();
    b->removeSelf();
  });
}

// A Raider's beam is green before mission 25 and yellow from then on; Wraith and Behemoth fire
// green, the remaining kinds blue.
eng::Color beamColour(Kind k, int m) {
  if (k == Kind::Raider) return m >= 25 ? eng::Color{1, 1, 0, 0.6f} : eng::Color{0, 1, 0, 0.6f};
  if (k == Kind::Wraith || k == Kind::Behemoth) return {0, 1, 0, 0.6f};
  return {0, 0, 1, 0.6f};
}

void enemyTorpedo(SectorRes& r, const SectorObject& e, eng::Vec2 ep, eng::Vec2 pp) {
  auto& s = sectorState();
  auto t = eng::newSprite(nullptr, r.torpSheet, r.torpSequence);
  t->setSequence("shoot");
  t->setFrame(2);
  // Taken before the push, so the number in the tag matches the place the torpedo gets in the
  // table.
  int slot = int(s.torpedotable.size()) + 1;
  tagPicture(t, Kind::EnemyTorpedo, ListId::Torpedoes, slot);
  s.torpedotable.push_back({t, Kind::EnemyTorpedo, 30 + 2 * currentRank(), 0});
  // The torpedo starts 45 units ahead along the enemy's heading: at a rotation of 90 degrees that
  // is 45 below its centre.
  double rot = e.sprite->rotation * M_PI / 180;
  r.tileMap->placeOnMap(t, layer1(), float(ep.x + 45 * std::cos(rot)), float(ep.y + 45 * std::sin(rot)), 48, 48,
                        eng::PlaceOptions{.name = "torpedo"});
  using eng::physics::FixtureDef;
  r.world->addBody(t, {eng::physics::BodyType::Dynamic, {FixtureDef::circle(16, 1, 1, 0, true)}});
  playNamed("torpedosound");
  bool close = frame::lengthOf(ep.x, ep.y, pp.x, pp.y) < 300;
  eng::TransitionParams spin;
  spin.rotation = 2000;
  spin.time = close ? 600 : 1200;
  eng::transitionTo(t, spin, eng::Owners(r.session));
  // It flies to where the ship is now and doesn't follow it, so a ship that moves off can be
  // missed. Within 300 units it takes 500 ms, otherwise 700.
  r.tileMap->glideTo(t, pp.x, pp.y, close ? 500 : 700);
}

void enemyBeam(SectorRes& r, const SectorObject& e) {
  auto& s = sectorState();
  playNamed(e.kind == Kind::Wraith || e.kind == Kind::Behemoth ? "corsairshot" : "klance");
  if (!s.docked) {
    // Shields below 100 collapse before the damage is dealt, so this hit falls on energy in full
    // where it would have been shared. A helper ship keeps off the damage but not the collapse.
    if (s.shields < 100) {
      s.shields = 0;
      s.shieldsup = false;
      updateStatus(frame::tr("Power to Shields has Failed"));
    }
    if (!s.helpership) {
      addDamage(beamDamage(currentMission(), currentShip(), difficulty()));
      // Below a quarter of the maximum energy a beam costs crew and a system, in addition to any
      // crew damage addDamage has just dealt.
      if (s.energy < s.maxenergy / 4) {
        playNamed("crunch");
        crewDamage();
      }
      if (s.energy <= 0) s.energy = 0;
    }
  }
  auto ep = e.pos();
  auto pp = shipPos();
  if (!ep || !pp) return;
  double rot = e.sprite->rotation * M_PI / 180;
  lines(r.tileMap->layerGroup(3), ep->x + 45 * std::cos(rot), ep->y + 45 * std::sin(rot), pp->x, pp->y,
        beamColour(e.kind, currentMission()), 50);
  auto& rnd = eng::rt().random();
  playerexplosion(std::round(pp->x) + double(rnd.range(-15, 15)), std::round(pp->y) + double(rnd.range(-15, 15)));
}

void warnLowEnergy() {
  auto& s = sectorState();
  // The lower limit is tested first, since energy below 1000 would pass the second test too.
  if (s.energy < 1000) playNamed("warning", looping(2));
  else if (s.energy < 2000) playNamed("warning", looping(1));
}

// The shot lands at once: energy is paid, the enemy becomes a contact if it wasn't one, and its
// strength falls by 200 plus 100 for each level of "morelances", so 400 at level 2.
void tapLances(SectorRes& r, const ObjPtr& e) {
  auto& s = sectorState();
  playNamed("lanceSound");
  s.energy -= tapLanceCost(currentRank(), currentShip(), difficulty());
  addRow(*e);
  e->strength -= 200 + 100 * frame::numKey(frame::app().mySettings, "morelances", 0);
  auto ep = *e->pos();
  tinyexplosion(ep.x, ep.y);
  // The small addition keeps the scale above zero at a strength of exactly 0; 300 left of 600
  // gives 0.51.
  if (e->healthBar1) e->healthBar1->xScale = float(e->strength / e->originalstrength + 0.01);
  // A hit that leaves less than 70 percent of the strength brings a cloaked enemy into view over 5
  // seconds.
  if (stillCloaked(*e) && e->strength / e->originalstrength < 0.7) {
    eng::TransitionParams p;
    p.alpha = 1;
    p.time = 5000;
    eng::transitionTo(e->sprite, p, eng::Owners(r.session));
    playNamed("corsairdecloak");
  }
  if (auto pp = shipPos()) lines(r.tileMap->layerGroup(3), pp->x, pp->y, ep.x, ep.y, {0, 0, 1, 1}, 100);
  tinyexplosion(ep.x, ep.y);
  // Comes last because the steps above still use the enemy's picture and health bar.
  if (e->strength <= 0) killEnemy(e->index, KillKind::LanceTap);
}

}  // namespace

// Plans one leg. Closer than 280 the enemy stands still. Up to 1500 it aims past the ship, 700 to
// the side and 600 up or down, and flies the pass length. Farther out it covers half the distance
// towards the ship plus the given offset. In mission 10 at distance 2000 that is 1000 units in
// 2000 + 1500 - 180 = 3320 ms, doubled on Easy and about 1897 on Hard.
ApproachLeg approachLeg(double ex, double ey, double px, double py, double offX, double offY, int m,
                        Difficulty diff, int pass) {
  ApproachLeg leg;
  double d = frame::lengthOf(px, py, ex, ey);
  if (d < 280) {
    leg.stand = true;
    return leg;
  }
  double len = d / 2, ms = std::abs(d + 1500 - 18.0 * m);
  if (d <= 1500) {
    offX = px < ex ? -700 : 700;
    offY = py < ey ? -600 : 600;
    len = pass;
    ms = std::abs(pass + 1500 - 18.0 * m);
  }
  auto [tx, ty] = frame::extrudeToLen(ex, ey, px + offX, py + offY, len);
  // If no point can be worked out the leg ends where it starts, which accelerateEnemy takes as no
  // move.
  leg.x = tx.value_or(ex);
  leg.y = ty.value_or(ey);
  switch (frame::knownOr(diff, Difficulty::Normal)) {
    case Difficulty::Easy: ms *= 2; break;
    case Difficulty::Hard: ms /= 1.75; break;
    default: break;
  }
  leg.ms = ms;
  return leg;
}

// For mission 10 and ship 2: (60 + 100 + 100) / 2 = 130 on Easy, 60 + 120 + 100 = 280 on Normal
// and (40 + 100 + 100) * 1.5 = 360 on Hard.
double beamDamage(int m, int ship, Difficulty diff) {
  switch (frame::knownOr(diff, Difficulty::Normal)) {
    case Difficulty::Easy: return (30.0 * ship + 100 + 10.0 * m) / 2;
    case Difficulty::Hard: return (20.0 * ship + 100 + 10.0 * m) * 1.5;
    default: return 30.0 * ship + 120 + 10.0 * m;
  }
}

// For rank 5 and ship 2: (10 + 10 + 25) / 2 = 22.5 on Easy, 10 + 10 + 20 = 40 on Normal and 60 on
// Hard.
double tapLanceCost(int rank, int ship, Difficulty diff) {
  switch (frame::knownOr(diff, Difficulty::Normal)) {
    case Difficulty::Easy: return (10 + 5.0 * ship + 5.0 * rank) / 2;
    case Difficulty::Hard: return (10 + 5.0 * ship + 4.0 * rank) * 1.5;
    default: return 10 + 5.0 * ship + 4.0 * rank;
  }
}

// In mission 10 a boss fires from up to 1130 units and the others from up to 780.
double enemyFireRange(bool boss, int m) { return boss ? 1100 + 3.0 * m : 750 + 3.0 * m; }

// The shortest and longest wait between shots in milliseconds. Missions up to 3 use the slow pair
// for a boss too; later a boss of rank 5 waits 100 to 850.
std::pair<int, int> enemyFireDelay(bool boss, int m, int rank) {
  if (m <= 3) return {600, 1500};
  if (boss) return {100, 900 - 10 * rank};
  return {200, 1000};
}

// Makes the enemy a contact, which sets it moving, and starts its fire chain after a random wait.
// The chain is given the slot and not the object, so each shot looks the enemy up afresh.
void sensorRingContact(int slot) {
  auto& s = sectorState();
  auto e = enemyAt(slot);
  if (!e || !e->alive()) return;
  auto& rnd = eng::rt().random();
  addRow(*e);
  playNamed("klaxon");
  // Two times in five, and not for a Raider.
  if (e->kind != Kind::Raider && rnd.range(1, 5) < 3) {
    updateStatus(frame::tr("Incoming Message") + " " + rankName() + "!!!");
    int t = int(rnd.range(1, 7));
    // A set raiderspoke means a message is still being played, so another enemy doesn't talk over
    // it. It is cleared when the voice clip after the beep ends, or below when that clip can't
    // start, as it would otherwise block later messages.
    if (!s.raiderspoke) {
      eng::PlayOptions beep;
      beep.onComplete = [t](const eng::AudioCompletion&) {
        eng::PlayOptions clip;
        clip.onComplete = [](const eng::AudioCompletion&) { sectorState().raiderspoke.reset(); };
        if (!playNamed("raider" + std::to_string(t), std::move(clip))) sectorState().raiderspoke.reset();
      };
      s.raiderspoke = playNamed("commsbeep2", std::move(beep));
    }
  }
  if (e->kind == Kind::Wraith && e->sprite->alpha < 0.2f) {
    eng::TransitionParams p;
    p.alpha = 1;
    p.time = 4000;
    eng::transitionTo(e->sprite, p, eng::Owners(session().session));
    if (e->healthBar1) eng::transitionTo(e->healthBar1, p, eng::Owners(session().session));
    playNamed("corsairdecloak");
  }
  if (!e->isdead) {
    bool boss = e->kind == Kind::Behemoth;
    int hi = boss ? 1200 - 10 * currentRank() : 1400;
    int lo = boss ? 200 : 400;
    // The upper limit for a boss falls with rank and would drop under 200 above rank 100, hence
    // the max.
    after(double(rnd.range(lo, std::max(lo, hi))), [slot] { repeatfire(slot); });
    s.autoarray.push_back(slot);
  }
}

// Drops each entry for the slot, as a ring entered twice adds it twice. The contact row stays, and
// a Behemoth isn't taken off the list at all.
void sensorRingExit(int slot) {
  auto e = enemyAt(slot);
  if (!e || e->kind == Kind::Behemoth) return;
  std::erase(sectorState().autoarray, slot);
}

// The place counts from 1; a place outside the list is ignored.
void removeEnemyContact(int place) {
  auto& c = sectorState().contacts;
  if (place >= 1 && size_t(place) <= c.size()) c.erase(c.begin() + (place - 1));
}

void removeEnemyContactsOf(int slot) {
  auto& c = sectorState().contacts;
  // Going from the end keeps the places still to be visited valid after an erase.
  for (int i = int(c.size()); i >= 1; --i)
    if (c[size_t(i - 1)].enemy == slot) c.erase(c.begin() + (i - 1));
}

// The offsets matter beyond 1500 units; nearer than that approachLeg replaces them. The enemy
// turns towards the ship on each call, even while an earlier glide is still running.
void accelerateEnemy(int slot, double offX, double offY) {
  auto& s = sectorState();
  SectorRes& r = session();
  auto e = enemyAt(slot);
  auto ep = e ? e->pos() : std::nullopt;
  auto pp = shipPos();
  if (!ep || !pp || s.orbiting || s.docked) return;
  turnToward(*e, *ep, *pp, 50);
  int pass = int(eng::rt().random().range(500, 1000));
  ApproachLeg leg = approachLeg(ep->x, ep->y, pp->x, pp->y, offX, offY, currentMission(), difficulty(), pass);
  if (leg.stand) {
    r.tileMap->stopGlide(e->sprite);
    if (e->healthBar1) r.tileMap->stopGlide(e->healthBar1);
    return;
  }
  if (leg.x == ep->x || leg.y == ep->y || r.tileMap->isGliding(*e->sprite)) return;
  // The health bar gets the same time and easing with its target 68 higher, so the two travel
  // together.
  r.tileMap->glideTo(e->sprite, float(leg.x), float(leg.y), leg.ms, eng::easing::inOutSine);
  if (e->healthBar1)
    r.tileMap->glideTo(e->healthBar1, float(leg.x), float(leg.y - 68), leg.ms, eng::easing::inOutSine);
}

// A Behemoth flies straight at the ship and stops within 400 units. It keeps turning towards a
// docked ship but doesn't approach it. Beyond 1500 the leg takes longer with distance, as 1800 +
// 2000 - 180 = 3620 ms in mission 10; nearer it takes 2000.
void accelerateBehemoth(int slot) {
  auto& s = sectorState();
  SectorRes& r = session();
  auto e = enemyAt(slot);
  auto ep = e ? e->pos() : std::nullopt;
  auto pp = shipPos();
  if (!ep || !pp) return;
  turnToward(*e, *ep, *pp, 700);
  if (s.docked) return;
  double d = frame::lengthOf(pp->x, pp->y, ep->x, ep->y);
  if (d < 400) {
    r.tileMap->stopGlide(e->sprite);
    if (e->healthBar1) r.tileMap->stopGlide(e->healthBar1);
    return;
  }
  if (r.tileMap->isGliding(*e->sprite)) return;
  double ms = d > 1500 ? std::abs(d + 2000 - 18.0 * currentMission()) : 2000;
  r.tileMap->glideTo(e->sprite, pp->x, pp->y, ms, eng::easing::inOutSine);
  if (auto bar = e->healthBar1) {
    float tx = pp->x, ty = pp->y - 270;
    r.tileMap->stopGlide(bar);
    // The bar is first put 270 above the boss with a glide of 1 ms, and its end starts the real
    // one. The session is looked up again there because it may have ended in between.
    r.tileMap->glideTo(bar, ep->x, ep->y - 270, 1, eng::easing::linear, [bar, tx, ty, ms] {
      if (SectorRes* rr = res()) rr->tileMap->glideTo(bar, tx, ty, ms);
    });
  }
}

// Each shot books the next one. The chain ends once the enemy is dead, the ship is out of range or
// the game is over, and entering the sensor ring starts it again.
void repeatfire(int slot) {
  auto& s = sectorState();
  auto e = enemyAt(slot);
  if (!e || s.theend || e->isdead || !s.player) return;
  auto ep = e->pos();
  auto pp = shipPos();
  double d = ep && pp ? frame::lengthOf(ep->x, ep->y, pp->x, pp->y) : 0;
  bool boss = e->kind == Kind::Behemoth;
  if (d > enemyFireRange(boss, currentMission())) return;
  raidershoot(slot);
  // Entering the ring again can start a second chain; cancelling the waiting shot leaves one timer
  // for each enemy.
  if (e->timer) eng::cancelTimer(e->timer);
  auto [lo, hi] = enemyFireDelay(boss, currentMission(), currentRank());
  e->timer = after(double(eng::rt().random().range(lo, hi)), [slot] { repeatfire(slot); });
}

void raidershoot(int slot) {
  auto& s = sectorState();
  SectorRes& r = session();
  auto e = enemyAt(slot);
  if (!e || s.theend) return;
  auto ep = e->pos();
  auto pp = shipPos();
  if (!ep || !pp) return;
  // Tighter than enemyFireRange from mission 17 on: in mission 20 an enemy at 805 keeps its chain
  // running but holds fire.
  if (e->kind != Kind::Behemoth && frame::lengthOf(ep->x, ep->y, pp->x, pp->y) > 800) return;
  if (s.energy <= 0) return;
  // Two shots in three are torpedoes, the third a beam.
  if (eng::rt().random().range(1, 3) < 3) enemyTorpedo(r, *e, *ep, *pp);
  else enemyBeam(r, *e);
}

bool onTapEnemy(const eng::TouchEvent& e) {
  auto& s = sectorState();
  if (!e.target) return true;
  int slot = slotOf(*e.target);
  // The tapped enemy gets the focus even when the chart is open or the ship is docked and no shot
  // follows.
  s.enemywithfocus = slot;
  if (s.showchart) return true;
  if (s.docked) {
    updateStatus(frame::tr("We can't attack while docked") + "!");
  } else if (!s.shootTapTimer) {
    shootraider(slot);
    s.shootTapTimer = after(s.shootDelay, shootTapListener);
  }
  return true;
}

// Refusals for range, damage or low energy return before anything is spent.
void shootraider(int slot) {
  auto& s = sectorState();
  SectorRes& r = session();
  auto e = enemyAt(slot);
  auto ep = e ? e->pos() : std::nullopt;
  auto pp = shipPos();
  if (s.docked || !e || e->isdead || !ep || !pp) return;
  if (frame::lengthOf(pp->x, pp->y, ep->x, ep->y) > s.playerRange) {
    updateStatus(frame::tr("ENEMY IS OUT OF RANGE") + " " + rankName() + "!");
    return;
  }
  if (s.weapons == 1) {
    if (s.damage[1] >= 3) {
      updateStatus(frame::tr("Torpedo Launchers Damaged") + " " + rankName() + "!");
      return;
    }
    if (s.torpedoes > 0) {
      s.torpedoes -= 1;
      s.torpedoesfired += 1;
      gui::setCaption("lblTorps", eng::formatNumber(s.torpedoes));
      auto t = eng::newSprite(nullptr, r.torpSheet, r.torpSequence);
      t->setSequence("shoot");
      t->setFrame(currentShip() > 8 ? 4 : 1);
      int tslot = int(s.torpedotable.size()) + 1;
      tagPicture(t, Kind::Torpedo, ListId::Torpedoes, tslot);
      // The last value is the slot of the enemy aimed at; enemy torpedoes carry 0 there.
      s.torpedotable.push_back({t, Kind::Torpedo, 40 + 2 * currentRank(), slot});
      r.tileMap->placeOnMap(t, layer1(), pp->x, pp->y, 48, 48, eng::PlaceOptions{.name = "torpedo"});
      using eng::physics::FixtureDef;
      r.world->addBody(t, {eng::physics::BodyType::Dynamic, {FixtureDef::circle(16, 1, 1, 0, true)}});
      if (eng::rt().audio().findFreeChannel() != 0) playNamed("torpedosound");
    } else {
      updateStatus(frame::tr("We're all out of Torpedoes") + " " + rankName() + " " + frame::tr("switching to Lasers") +
                   "!");
      // Switches weapons but doesn't fire: the lances need another tap.
      swapAmmo();
    }
  } else {
    // A fixed floor, tested apart from the actual cost, which tapLances takes off.
    if (s.energy < 300) {
      updateStatus(frame::tr("Not enough energy to charge lance banks") + "!");
      return;
    }
    if (s.damage[2] >= 3) gui::setCaption("cmd", frame::tr("Lance Banks Damaged") + " " + rankName() + "! ");
    else tapLances(r, e);
  }
  warnLowEnergy();
}

}  // namespace sector
