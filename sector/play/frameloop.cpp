/*
 * Drives sector play from one frame handler: each unpaused frame moves the ship and steps the map,
 * and every second one first runs a heavy half. That half walks the steps H1 to H18 over the
 * shared SectorState, from the end-of-play checks through recharge, pursuit and the epoch clock to
 * torpedoes, orbit, docking, events and radar. The order counts: the clock advances before timed
 * events compare their times with it. Delayed callbacks and glides finish outside this sequence,
 * so flags such as tractor tell later passes what is still running. Separate helpers show the
 * status line and build the mission result records.
 */
#include "sector/play/frameloop.h"
#include "sector/save/fields.h"

#include <cmath>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "sector/combat/enemies.h"
#include "sector/combat/explosions.h"
#include "sector/effects/particles.h"
#include "sector/flight/controls.h"
#include "sector/services/hud.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/world/quadrants.h"
#include "sector/world/setup.h"

namespace sector {

namespace {

// Formation offsets of the pursuing contacts by their place in the list.
const double OFFSETS[7][2] = {{0, 0}, {250, 250}, {-250, 250}, {450, 450}, {-450, 450}, {600, 600}, {-600, 600}};

// A missing position becomes a default Num rather than a coordinate of 0, which would be a real
// place on the map.
frame::Num nx(const std::optional<eng::Vec2>& p) { return p ? frame::Num(p->x) : frame::Num(); }
frame::Num ny(const std::optional<eng::Vec2>& p) { return p ? frame::Num(p->y) : frame::Num(); }

std::optional<eng::Vec2> playerPos() {
  auto& s = sectorState();
  return s.player ? s.player->position() : std::nullopt;
}

void endOrBoss(SectorState& s, int m) {
  if (s.raidersleft != 0) return;
  // From mission 3 on, the first time the count reaches 0 brings the boss instead of the end.
  // Setting raidersleft back to 1 keeps the mission open, and thebehemoth makes the next 0 take
  // the other branch.
  if (m > 2 && !s.thebehemoth) {
    s.raidersleft = 1;
    s.thebehemoth = true;
    welcomeBehemoth();
    playNamed("klaxon", looping(1));
  } else {
    s.theygotme = false;
    after(500, theendding);
  }
}

void hud(SectorState& s) {
  gui::setWidth("energybar", energyBarWidth(s.energy, s.maxenergy));
  gui::setWidth("shieldbar", shieldBarWidth(s.shields, s.maxshields));
  auto& a = frame::app();
  gui::setCaption("kg", frame::tr("Enemies") + ": " + std::to_string(s.raidersleft) + "  " + frame::tr("Quantium") +
                            ": " + eng::formatNumber(frame::SettingsView(a.mySettings).crystals()));
  gui::setCaption("sd", frame::tr("Epoch") + " " + eng::formatNumber(frame::round(s.epoch, 2)) + "  " +
                            sectorName() + " Q(" + std::to_string(s.qx) + "," + std::to_string(s.qy) + ")");
}

void pursuit(SectorState& s, int m) {
  auto pp = playerPos();
  // Runs from the last place down because removeEnemyContact drops a row by place: a removal then
  // shifts only rows already handled. The row is copied so it stays valid if a call below changes
  // the list.
  for (int i = int(s.contacts.size()); i >= 1; --i) {
    ContactRow row = s.contacts[size_t(i - 1)];
    if (row.enemy < 1 || size_t(row.enemy) > s.enemy.size()) continue;
    auto& e = s.enemy[size_t(row.enemy - 1)];
    double d = frame::lengthOf(nx(pp), ny(pp), row.x, row.y);
    // A contact farther than 3000 is dropped, except the behemoth, which stays in pursuit at any
    // distance. The timer is cancelled first so that it cannot fire for an enemy no longer in
    // contact.
    if (d > 3000 && e->kind != Kind::Behemoth) {
      if (e->timer) eng::cancelTimer(e->timer);
      e->timer = 0;
      removeEnemyContact(i);
      continue;
    }
    // The offset follows the place in the list, not the enemy: place 2 gets (250, 250) and place 3
    // gets (-250, 250). When a row is removed, those behind it take over the earlier positions.
    // Places past 7 get no offset.
    s.offsetX = i <= 7 ? OFFSETS[i - 1][0] : 0;
    s.offsetY = i <= 7 ? OFFSETS[i - 1][1] : 0;
    // The mission number limits how many contacts are driven, up to 14. In mission 3 only places 1
    // to 3 get a move; a contact at place 4 waits until a removal brings it forward.
    if (i <= m && i < 15) {
      if (e->kind == Kind::Behemoth) accelerateBehemoth(row.enemy);
      else accelerateEnemy(row.enemy, s.offsetX, s.offsetY);
    }
  }
}

void starbaseAttack(SectorState& s) {
  // Both values are slots counted from 1, and 0 or less means that no attack is going on.
  if (s.starbasesUnderAttack <= 0 || s.starbasesAttackingEnemy <= 0) return;
  if (size_t(s.starbasesUnderAttack) > s.starbases.size() || size_t(s.starbasesAttackingEnemy) > s.enemy.size()) return;
  auto& base = s.starbases[size_t(s.starbasesUnderAttack - 1)];
  auto& attacker = s.enemy[size_t(s.starbasesAttackingEnemy - 1)];
  auto bp = base->pos();
  if (!bp || !attacker) return;
  base->strength -= 600;
  // The strike is drawn only for a base that has a health bar; the loss of 600 above applies
  // either way.
  if (base->healthBar1) {
    if (auto ap = attacker->pos()) {
      eng::Group* g = session().tileMap->layerGroup(3);
      auto l1 = eng::newLine(g, ap->x, ap->y, bp->x, bp->y);
      auto l2 = eng::newLine(g, ap->x, ap->y, bp->x + 3, bp->y + 3);
      for (auto& l : {l1, l2}) {
        l->setStrokeColor(1, 0, 0);
        l->strokeWidth = 3;
      }
      playNamed("klance");
      tinyexplosion(bp->x, bp->y);
      // The callback holds its own references to both lines, so they can still be removed 100 ms
      // after this function has returned.
      after(100, [l1, l2] {
        l1->removeSelf();
        l2->removeSelf();
      });
    }
    base->healthBar1->xScale = float(base->strength / base->originalstrength);
  }
  if (base->strength <= 0) explodeStarbase(s.starbasesUnderAttack);
}

void spin(const eng::DisplayPtr& t) {
  eng::TransitionParams p;
  p.rotation = 2000;
  p.time = 1200;
  eng::transitionTo(t, p, eng::Owners(session().session));
}

// Re-aims homing torpedoes at their target's present position in every heavy half. Enemy torpedoes
// follow the player, and the player's follow the enemy in slot enemyid; one with enemyid 0 is left
// alone. ttl counts heavy halves, not milliseconds.
void guidedTorpedoes(SectorState& s) {
  SectorRes& r = session();
  auto pp = playerPos();
  for (auto& t : s.torpedotable) {
    if (!t.obj || !t.obj->position()) continue;
    if (t.kind == Kind::EnemyTorpedo) {
      t.ttl -= 1;
      if (t.ttl < 1 || s.energy <= 0) {
        // The kind is changed before the removal so that later passes skip this row even while it
        // remains in the table.
        t.kind = Kind::SpentTorpedo;
        r.tileMap->removeFromMap(t.obj, true);
        continue;
      }
      spin(t.obj);
      auto tp = *t.obj->position();
      double d = frame::lengthOf(nx(pp), ny(pp), tp.x, tp.y);
      // The distance also serves as the glide time. Beyond 200 units it becomes a fixed 350, so a
      // torpedo 900 away gets 360 ms, while one 120 away gets 130 ms.
      if (d > 200) d = 350;
      r.tileMap->stopGlide(t.obj);
      if (pp) r.tileMap->glideTo(t.obj, pp->x, pp->y, d + 10);
    } else if (t.kind == Kind::Torpedo && t.enemyid > 0) {
      t.ttl -= 1;
      if (t.ttl < 1) {
        t.kind = Kind::SpentTorpedo;
        r.tileMap->removeFromMap(t.obj, true);
        continue;
      }
      spin(t.obj);
      std::optional<eng::Vec2> target;
      if (size_t(t.enemyid) <= s.enemy.size()) target = s.enemy[size_t(t.enemyid - 1)]->pos();
      auto tp = *t.obj->position();
      double d = frame::lengthOf(nx(target), ny(target), tp.x, tp.y);
      if (d > 200) d = 350;
      r.tileMap->stopGlide(t.obj);
      // With no target position the old glide has been stopped and no new one starts; the torpedo
      // stays there until its ttl runs out.
      if (target) r.tileMap->glideTo(t.obj, target->x, target->y, d + 10);
    }
  }
}

void timedEvents(SectorState& s, int m) {
  for (size_t i = 0; i < s.events.size(); ++i) {
    auto& row = s.events[i];
    // A row is due once the epoch has passed its time. Rows stay in the list, so each branch must
    // move the time on or use the counter to keep from firing in every heavy half.
    if (!(row.timefromnow < s.epoch)) continue;
    if (row.name == "tractor") {
      if (m <= 1 || s.deathrays || row.counter >= 4) continue;
      // A busy player postpones the beam without using up one of its four turns. At 0.02 epoch a
      // clock tick, 0.2 is about ten ticks.
      if (s.showchart || s.orbiting || s.docked || s.warpdrive) {
        row.timefromnow = s.epoch + 0.2;
        continue;
      }
      // The next beam comes after half the time left: with timeleft 4 it is due 2 epochs later,
      // and the gaps shrink as time runs out. This is set before the call because tractorbeam may
      // add its own delay to it.
      row.timefromnow = s.epoch + s.timeleft * 0.5;
      row.counter += 1;
      tractorbeam(int(i) + 1);
    } else if (row.name == "starbaseunderattack") {
      if (row.counter >= 1) continue;
      if (s.showchart || s.warpdrive) {
        row.timefromnow = s.epoch + 0.25;
        continue;
      }
      row.counter += 1;
      buildStarbaseList();
    }
  }
}

void heavyHalf(SectorState& s) {
  int m = currentMission(), ship = currentShip();
  ++s.heavyTicks;
  endOrBoss(s, m);                                                      // H1
  if (s.battleComputer && s.energy < 500) {                             // H2
    battlecomputerOff();
    updateStatus(frame::tr("BATTLE COMPUTER HAS OVERHEATED") + "!");
  }
  // theygotme guards this branch; without it, each heavy half before the end would schedule
  // another explosion and another ending.
  if (s.energy <= 0 && !s.theygotme) {                                  // H3
    s.theygotme = true;
    after(800, explodePlayer);
    after(2500, theendding);
  }
  bool hurt = s.energy < s.maxenergy / 3 && s.shields < s.maxenergy / 4;  // H4
  // Comparing with burning() starts or stops the effect only when the condition changes, not on
  // every pass.
  if (hurt && !burning()) startBurning();
  else if (!hurt && burning()) stopBurning();
  if (s.shields <= 50 && s.shieldsup) {                                 // H5
    gui::setIcon("btnSwapShields", 99);
    s.shieldsup = false;
  } else if (s.shields > 50 && !s.shieldsup) {
    gui::setIcon("btnSwapShields", 97);
  }
  // One unit of battle computer time comes back on every 601st heavy half, up to the maximum.
  if (++s.battlerecharge > 600) {                                        // H6
    s.battlerecharge = 0;
    if (s.battletime < s.maxbattletime) s.battletime += 1;
  }
  hud(s);                                                               // H7
  s.secondspassed += 0.5;                                               // H8
  // The counter moves in halves, which a double holds exactly, so the comparison with 0 is
  // reliable and hits every fourth heavy half. Ship 3 then gains 15 shields and 9 energy. The
  // limit is tested before adding, so a value can end slightly above its maximum.
  if (std::fmod(s.secondspassed, 2.0) == 0) {
    setquadrant();
    if (s.shields < s.maxshields) s.shields += 6 + 3 * ship;
    if (s.energy < s.maxenergy) s.energy += 3 + 2 * ship;
  }
  pursuit(s, m);                                                        // H9
  bool tick = false;
  // Counting from 0, the limit is passed at 40.5, on the 81st heavy half. That is one clock tick:
  // epoch rises and timeleft falls by the same 0.02.
  if (s.secondspassed > 40) {                                           // H10
    s.secondspassed = 0;
    s.epoch += 0.02;
    s.timeleft -= 0.02;
    tick = true;
    if (s.battleComputer && s.battletime > 0) battleComputerClockStep();
  }
  if (tick) starbaseAttack(s);                                          // H11
  guidedTorpedoes(s);                                                   // H12
  if (s.orbiting && !s.tractor) orbitplayer();                          // H13
  if (s.docked) dockplayer();                                           // H14
  timedEvents(s, m);                                                    // H15
  updateRadar();                                                        // H16
  auto& kit = particleKit();                                            // H17
  if (auto pp = playerPos()) kit.move("E1", pp->x, pp->y);
  kit.step();
  // Away from the sun its sound and damage timer are ended. Clearing the handles keeps later
  // passes from stopping them again.
  if (!s.sunCollision) {                                                // H18
    if (s.radfun) eng::stopSound(s.radfun);
    s.radfun = 0;
    if (s.novadamagetimer) eng::cancelTimer(s.novadamagetimer);
    s.novadamagetimer = 0;
  }
}

}  // namespace

void refreshHud() { hud(sectorState()); }

// Half energy gives 191 and none gives 1, so the bar never shrinks to nothing. A recharge that
// overshot the maximum, or a maximum of 0, shows the full 381.
double energyBarWidth(double energy, double maxenergy) {
  if (maxenergy <= 0 || energy > maxenergy) return 381;
  return std::max(1.0, energy / maxenergy * 380 + 1);
}

double shieldBarWidth(double shields, double maxshields) {
  if (maxshields <= 0 || shields > maxshields) return 251;
  return std::max(1.0, shields / maxshields * 250 + 1);
}

void sectorFrameLoop() {
  auto& s = sectorState();
  // A pause also freezes heavyTick, so the alternation resumes where it stopped.
  if (s.pausemap) return;
  if (s.heavyTick) {
    heavyHalf(s);
    s.heavyTick = false;
  } else {
    s.heavyTick = true;
  }
  // The heavy half may have ended play and left the scene.
  if (!res()) return;
  movePlayer();
  res()->tileMap->stepMap();
}

// Makes one step of the orbit per call: the ship glides to point int_ while turning by the bearing
// of the point after it. When the points run out, the lap ends, crystals may be mined and both
// counters restart.
void orbitplayer() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!s.player) return;
  s.orbitcounter += 1;
  if (s.int_ <= int(s.orbit.size()) - 2) {
    auto pp = s.player->position();
    const frame::Point& next = s.orbit[size_t(s.int_)];  // point int + 1
    double bearing = frame::getImageRotation(nx(pp), ny(pp), next.x, next.y);
    double diff = frame::smallestAngleDiff(double(s.player->rotation), bearing).value_or(0);
    // A small correction is turned over 175 ms; one of 30 degrees or more is made almost at once.
    double turn = std::abs(diff) < 30 ? 175 : 1;
    r.tileMap->stopGlide(s.player);
    eng::TransitionParams p;
    p.rotation = float(s.player->rotation - (diff + 10));
    p.time = turn;
    eng::transitionTo(s.player, p, eng::Owners(r.session));
    const frame::Point& here = s.orbit[size_t(s.int_ - 1)];
    r.tileMap->glideTo(s.player, float(here.x), float(here.y), 50);
    s.int_ += 1;
    return;
  }
  // The counter restarts with each lap, so only a lap of more than 160 calls mines. A full lap of
  // 162 points takes 160 moves and this closing call, 161 in all, and just qualifies.
  if (s.orbitcounter > 160 && s.planet > 0 && size_t(s.planet) <= s.planets.size()) {
    auto& pl = s.planets[size_t(s.planet - 1)];
    auto& a = frame::app();
    if (pl->crystals > 0) {
      frame::SettingsKeys keys(a.mySettings);
      // The planet's whole stock moves to the player in one go, so the next completed lap takes
      // the other branch.
      keys.setCrystals(keys.crystals() + pl->crystals);
      pl->crystals = 0;
      // Built in steps: GCC 12 misreads the one-expression form as an overlapping copy.
      std::string left = std::string(" ").append(std::to_string(pl->crystals));
      updateStatus(left + " " + frame::tr("Quantium Crystals Remaining") + ".");
      playNamed("scan");
    } else {
      updateStatus(frame::tr("All  Quantium Crystals have been mined"));
    }
  }
  s.orbitcounter = 0;
  s.int_ = 1;
}

void dockplayer() {
  auto& s = sectorState();
  if (!s.docked) return;
  s.docktime += 1;
  // Recharging happens on every fifth call while docked. In mission 3 each one adds 300 energy and
  // 210 shields.
  if (s.docktime <= 4) return;
  int m = currentMission();
  if (s.energy < s.maxenergy) s.energy += m * 100;
  if (s.shields < s.maxshields) s.shields += m * 70;
  if (s.shields > 500) gui::setIcon("btnSwapShields", 97);
  // Full means within 100 of both maximums. The stored sound handle keeps the announcement from
  // repeating on each later recharge.
  if (s.energy >= s.maxenergy - 100 && s.shields >= s.maxshields - 100 && !s.rechargedSound)
    s.rechargedSound = playNamed("tolvi_recharged");
  s.docktime = 0;
}

void tractorbeam(int i) {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!s.player || i < 1 || size_t(i) > s.events.size()) return;
  if (s.docked || s.orbiting || s.planettapped) {
    s.events[size_t(i - 1)].timefromnow += 0.25;
    return;
  }
  playNamed("klaxon");
  r.tileMap->stopGlide(s.player);
  s.tractor = true;
  s.starcollision = false;
  s.docked = s.orbiting = false;
  s.planet = 0;
  if (s.sbsound) eng::stopSound(s.sbsound);
  s.sbsound = 0;

  auto pp = s.player->position();
  ObjPtr puller;
  // Fleet commanders are searched before commanders, and the first living one more than 800 away
  // is taken, not the nearest.
  for (Kind kind : {Kind::FleetCommander, Kind::Commander}) {
    for (auto& e : s.enemy) {
      if (!e || e->kind != kind || e->isdead) continue;
      auto ep = e->pos();
      if (ep && frame::lengthOf(nx(pp), ny(pp), ep->x, ep->y) > 800) {
        puller = e;
        break;
      }
    }
    if (puller) break;
  }
  if (!puller || !pp) {
    // The flag was raised before the search and must be lowered here, since the heavy half skips
    // orbit steps while it is set.
    s.tractor = false;
    return;
  }
  playNamed("commsbeep");
  updateStatus(rankName() + "!!! " + frame::tr("We're caught in a Tractor Beam") + "!!!");
  auto ep = *puller->pos();
  double d = frame::lengthOf(pp->x, pp->y, ep.x, ep.y);
  // The pull is 200 shorter than the distance: an enemy 1000 away gives a length of 800, leaving
  // the ship short of it.
  auto [tx, ty] = frame::extrudeToLen(pp->x, pp->y, ep.x, ep.y, d - 200);
  // The ship has no physics body during the pull, so collisions cannot interrupt it; the glide's
  // end puts one back.
  r.world->removeBody(*s.player);
  auto beam = eng::newLine(r.tileMap->layerGroup(3), pp->x, pp->y, float(*tx), float(*ty));
  beam->setStrokeColor(0, 0.1f, 0.9f);
  beam->strokeWidth = 30;
  beam->alpha = 0.25f;
  double bearing = frame::getImageRotation(ep.x, ep.y, pp->x, pp->y);
  double diff = frame::smallestAngleDiff(double(puller->sprite->rotation), bearing).value_or(0);
  eng::TransitionParams turn;
  turn.rotation = float(puller->sprite->rotation - diff);
  turn.time = 400;
  eng::transitionTo(puller->sprite, turn, eng::Owners(r.session));
  playNamed("tbeam");
  r.tileMap->followWithView(s.player);
  r.tileMap->glideTo(s.player, float(*tx), float(*ty), 3000, eng::easing::linear, [beam] {
    beam->removeSelf();
    // The glide lasts 3000 ms and the scene may be gone by then, so session and player are looked
    // up afresh. The tractor flag falls only after the body is back.
    SectorRes* rr = res();
    if (!rr) return;
    auto& st = sectorState();
    if (!st.player) return;
    rr->tileMap->followWithView(st.player);
    rr->world->addBody(st.player, {eng::physics::BodyType::Dynamic, {eng::physics::FixtureDef::boundingBox(5, 5, 0)}});
    st.tractor = false;
  });
}

void updateStatus(const std::string& text) {
  auto& s = sectorState();
  if (s.energy < 1) return;
  // Callers may repeat a text on every pass; an unchanged one returns here without replaying the
  // sound.
  if (gui::caption("cmd") == text) return;
  gui::setCaption("cmd", text);
  gui::setOpacity("cmd", 0.95f);
  playNamed("incoming_trans");
  // A running timer is not restarted: a second text shown at 4000 ms is cleared 1500 ms later.
  if (!s.updatetimer) {
    s.updatetimer = after(5500, [] {
      gui::setOpacity("cmd", 0);
      gui::setCaption("cmd", "");
      sectorState().updatetimer = 0;
    });
  }
}

frame::Table missionResult(bool win) {
  auto& s = sectorState();
  frame::Table t = frame::Table::object();
  // The RESULT rows of the field table supply the counters; the assignments below add the keys
  // that are set separately.
  writeFields(s, t, RESULT);
  t["rank"] = currentRank();
  t["mission"] = currentMission();
  t["ship"] = currentShip();
  t["corsairs"] = 0;
  t["bossdestroyed"] = 0;
  t["win"] = win;
  return t;
}

void saveZeroResult() {
  frame::Table t = frame::Table::object();
  for (const char* k : {"casualties", "callsforhelp", "starsdestroyed", "raiders", "raidersdestroyed", "commanders",
                        "commandersdestroyed", "fleetcommanders", "fleetcommandersdestroyed", "corsairs",
                        "corsairsdestroyed", "raidersleft", "torpedoesfired", "lancesfired", "bossdestroyed",
                        "starbasesdestroyed", "starbasesSaved", "totalenemy", "itemsfound", "win", "exploded"})
    t[k] = 0;
  // Rank comes from the stored settings and the mission from the selection, not from the
  // current-mission helpers that missionResult uses.
  t["rank"] = frame::SettingsView(frame::app().mySettings).rank();
  t["mission"] = frame::app().missionselect;
  t["ship"] = currentShip();
  t["epoch"] = 2700;
  frame::PlayerRecords::writeMissionResult(t);
}

}  // namespace sector
