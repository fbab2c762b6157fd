#include "galactic/services/console.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "galactic/combat/engagement.h"
#include "galactic/combat/kills.h"
#include "galactic/effects/effects.h"
#include "galactic/world/factory.h"
#include "galactic/gstartup.h"
#include "galactic/missions/running.h"
#include "galactic/flight/listeners.h"
#include "galactic/world/rules.h"
#include "galactic/session.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/notice.h"
#include "galactic/services/status.h"

namespace galactic {

namespace {

double rnd(int64_t lo, int64_t hi) { return double(eng::rt().random().range(lo, hi)); }
frame::Table& settingsT() { return frame::app().mySettings; }
bool musicOn() { return frame::checkedInt(settingsT(), "music", 1) == 1; }
double dist(eng::Vec2 a, eng::Vec2 b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

int threatRows() {
  int n = 0;
  for (auto& c : session().contacts)
    if (c.slot != 0 && c.kind == "enemy") ++n;
  return n;
}

// The sun's radiation stops with the contact it came from; docking or dying ends it too.
void endRadiation() {
  auto& s = session();
  if (s.novadamagetimer) eng::cancelTimer(s.novadamagetimer);
  s.novadamagetimer = 0;
  if (s.radfun) eng::stopSound(s.radfun);
  s.radfun = 0;
  s.sunCollision = false;
}

void takeOffMap(const eng::DisplayPtr& d) {
  auto& s = session();
  if (!d || !d->position()) return;
  if (s.world) s.world->setCollisionListener(d, {});
  if (s.tileMap && s.tileMap->isPlaced(*d)) s.tileMap->removeFromMap(d, true);
  else d->removeSelf();
}

void playMusicLoop(const std::string& file) {
  auto& s = session();
  eng::stopSound(0);
  if (!musicOn()) return;
  auto& snd = s.sounds[file];
  if (!snd) snd = eng::loadSound(file);
  eng::PlayOptions loop;
  loop.channel = 24;
  loop.loops = -1;
  s.startgamemusic = eng::playSound(snd, loop, eng::Owners(s.visit));
}

GalacticObject* selectedObject() {
  auto& s = session();
  auto tilde = s.objectSelect.find('~');
  if (tilde == std::string::npos) return nullptr;
  int id = std::atoi(s.objectSelect.c_str() + tilde + 1);
  for (auto& o : s.starbases)
    if (o && o->id == id) return o.get();
  return nullptr;
}

}  // namespace

void consoleAction(int code) {
  auto& s = session();
  auto& st = settingsT();
  if (code == 3) {
    double kits = frame::checkedNumber(st, "shieldrepairs", 0, 0, 1e9);
    if (kits >= 1 && (s.shields < s.maxshields - 100 || s.energy < s.maxenergy - 200)) {
      s.shields = s.maxshields;
      s.energy = s.maxenergy;
      s.shiphull = s.maxhull;
      st["shieldrepairs"] = kits - 1;
      gui::setCell("RBAR", 3, {108, std::to_string(int(kits - 1)), true});
      playNamed("chartsound");
    }
  } else if (code == 4) {
    double cells = frame::checkedNumber(st, "hullrepairs", 0, 0, 1e9);
    if (cells >= 1 && s.energy < s.maxenergy - 200) {
      s.energy = s.maxenergy;
      s.shields = std::max(s.shields, s.maxshields / 2);
      st["hullrepairs"] = cells - 1;
      gui::setCell("RBAR", 4, {103, std::to_string(int(cells - 1)), true});
      playNamed("chartsound");
    }
  } else if (code == 5) {
    deathRay();
  } else if (code == 22) {
    dockingRequest();
  }
}

void dockingRequest() {
  auto& s = session();
  if (s.missionID > 0) {
    updateStatus("Docking not available while in a mission.");
    return;
  }
  if (s.docked || std::abs(s.playerVelX) + std::abs(s.playerVelY) >= 6) return;
  playNamed("buttonsound");
  if (threatRows() > 0) {
    updateStatus("Docking denied under enemy threat.");
    return;
  }
  frame::saveTable2(settingsT(), "st2.json");
  GalacticObject* o = selectedObject();
  if (!o) return;
  if (o->friendly > 2) {
    updateStatus("You can't dock at a hostile planet or base");
    return;
  }
  s.docked = true;
  endRadiation();
  removeAllEnemyContacts();
  std::vector<ProjectileEntry> live;
  for (auto& p : s.torpedotable) {
    if (p.id == "done") takeOffMap(p.obj);
    else live.push_back(p);
  }
  s.torpedotable = std::move(live);
  s.navPoint = 0;
  char letter = s.objectSelect.empty() ? ' ' : s.objectSelect[0];
  if (letter == 'W' || !o->pos() || !s.tileMap || !s.player) return;
  float scale = letter == 'P' ? 0.1f : 0.25f;
  s.playerVelX = s.playerVelY = 0;
  s.tileMap->glideTo(s.player, o->pos()->x, o->pos()->y, 1500, eng::easing::linear, [scale] {
    if (!hasSession()) return;
    if (auto& p = session().player) p->xScale = p->yScale = scale;
    dockPlayer();
  });
}

void dockPlayer() {
  auto& s = session();
  char letter = s.objectSelect.empty() ? ' ' : s.objectSelect[0];
  s.energy = s.maxenergy;
  if (letter == 'P' || letter == 'B') {
    playMusicLoop("sounds/planetsound1.mp3");
    showPlanetWindow();
  } else if (letter == 'S') {
    playMusicLoop("sounds/basesound.mp3");
    showWindowShipyard();
  } else if (letter == 'F') {
    playMusicLoop("sounds/casino.mp3");
    showWindowFunyard();
  }
}

void theendding() {
  auto& s = session();
  if (gui::exists("WIN_COMMANDS")) {
    gui::destroy("WIN_COMMANDS");
    s.showcommands = false;
    s.pausemap = false;
  }
  if (s.playerTimer) eng::cancelTimer(s.playerTimer);
  s.playerTimer = 0;
  endRadiation();
  clearProjectiles();
  s.playerVelX = s.playerVelY = 0;
  s.acceleration = 0;
  if (s.updatetimer) eng::cancelTimer(s.updatetimer);
  s.updatetimer = 0;
  const std::string dust = "You have been turned into cosmic dust...|| attempting teleportation to the local repair station...";
  if (s.missionID > 0) {
    s.missionshown = false;
    s.missionID = s.missionIndex = s.missionStep = s.missionStepItems = s.missionSteps = s.missionPlanetID = 0;
    s.missionX = s.missionY = 0;
    countUp("missionsFailed");
    double rep = frame::checkedNumber(settingsT(), "reputation", 1, -1e9, 1e9);
    settingsT()["reputation"] = std::max(1.0, rep - 1);
    s.playercontact = 0;
    for (auto& o : s.starbases)
      if (o && (o->type == "beacon" || o->type == "civvy" || o->type == "collider" || o->type == "missionCargo" ||
                o->type == "missionWreck"))
        removeObject(*o);
    for (auto& o : s.enemy) {
      if (!o) continue;
      if (o->timer) eng::cancelTimer(o->timer);
      o->timer = 0;
      // Only the mission's ships still flying leave the count; the dead ones left it already.
      if (o->inMission.value_or(0) > 0 && !o->isdead) {
        o->isdead = true;
        --s.totalenemy;
        removeObject(*o);
      }
    }
    s.contacts.clear();
    s.navPoint = 0;
    showCharacterWindow(1, "Mission failed.  " + dust, "", 8000);
  } else {
    showCharacterWindow(1, dust, "", 8000);
  }
  if (musicOn()) {
    eng::stopSound(0);
    eng::PlayOptions opt;
    opt.onComplete = [](const eng::AudioCompletion&) {
      if (!hasSession()) return;
      auto& ss = session();
      eng::PlayOptions loop;
      loop.channel = 24;
      loop.loops = -1;
      if (ss.space) ss.startgamemusic = eng::playSound(ss.space, loop, eng::Owners(ss.visit));
    };
    auto& dead = s.sounds["sounds/dead.mp3"];
    if (!dead) dead = eng::loadSound("sounds/dead.mp3");
    eng::playSound(dead, opt, eng::Owners(s.visit));
  }
  after(4000, [] { relocatePlayer(); });
  s.eventTime = eng::rt().systemTimeSeconds();
}

void relocatePlayer() {
  auto& s = session();
  GalacticObject* yard = nullptr;
  for (auto& o : s.starbases)
    if (o && o->type == "shipyard") {
      yard = o.get();
      break;
    }
  if (yard && yard->pos() && s.player) {
    s.energy = s.maxenergy;
    // A ship brought back with the hull at 0 would die again at the next hit.
    s.shiphull = s.maxhull;
    s.theend = s.theygotme = false;
    auto p = *yard->pos();
    if (s.tileMap) {
      s.tileMap->stopGlide(s.player);
      s.tileMap->glideTo(s.player, p.x, p.y, 1);
    }
    s.objectSelect = "S~" + std::to_string(yard->id);
    s.player->xScale = s.player->yScale = 0.25f;
    s.player->alpha = 1;
    s.player->isVisible = true;
    if (s.world && !s.world->hasBody(*s.player)) {
      eng::physics::BodyDef def;
      def.fixtures = {eng::physics::FixtureDef::circle(32, 0.3f, 0.1f, 0.3f)};
      s.world->addBody(s.player, def);
    }
    s.docked = true;
    showWindowShipyard();
    return;
  }
  s.pausemap = true;
  stopListeners();
  after(4000, [] {
    closeCharacterWindow();
    eng::stopSound(0);
    // The hub starts its own music only when none is marked as playing.
    frame::app().backgroundMusicChannel = 0;
    session().startgamemusic = 0;
    garbageCollection();
    eng::removeScene("gstartup");
    eng::gotoScene("shipselect", {"fade", 1});
  });
}

void deathRay() {
  auto& s = session();
  if (s.theygotme || s.holecollision || s.pausemap || !s.player) return;
  if (s.docked) {
    showMessage(frame::tr("I CAN SEE THE HEADLINES NOW...THEY USED THE DEATHRAY WHILE DOCKED") + "!!!");
    return;
  }
  gui::setCell("RBAR", 5, {181, "Special", false});
  s.deathRayEnabled = false;
  if (rnd(1, 2) == 1) updateStatus("!!! " + frame::tr("THE INSTRUMENTS ARE GOING WILD") + " !!!");
  else updateStatus(frame::tr("WE'RE MEDDLING WITH FORCES WE CANNOT COMPREHEND") + "!");
  auto me = s.player->position();
  if (!me || !s.tileMap) {
    deathRayDead();
    return;
  }
  auto flash = eng::newSprite(s.MapGroup.get(), s.planetSheet, s.planetSequence);
  eng::PlaceOptions opt;
  opt.name = "deathray";
  s.tileMap->placeOnMap(flash, levelLayer(1), me->x, me->y, 16, 16, opt);
  flash->setFrame(64);
  playNamed("deathraysound");
  eng::TransitionParams grow;
  grow.xScale = flash->xScale * 8;
  grow.yScale = flash->yScale * 8;
  grow.time = 400;
  grow.onComplete = [](eng::DisplayObject& f) {
    f.isVisible = false;
    if (!hasSession()) return;
    auto& ss = session();
    for (auto& d : ss.tileMap ? ss.tileMap->listMapSprites("deathray") : std::vector<eng::DisplayPtr>{})
      if (d.get() == &f) ss.tileMap->removeFromMap(d, true);
    deathRayDead();
  };
  eng::transitionTo(flash, grow, eng::Owners(s.visit));
}

void deathRayDead() {
  auto& s = session();
  auto me = s.player ? s.player->position() : std::nullopt;
  if (!me) return;
  for (int i = int(s.enemy.size()); i >= 1; --i) {
    GalacticObject* o = at(s.enemy, i);
    if (!o || !o->alive() || o->isdead || dist(*o->pos(), *me) > 1200) continue;
    if (s.enemywithfocus == i) s.enemywithfocus = 0;
    removeEnemyContact(i);
    Victim v = o->type == "enemy" ? Victim::ship : o->type == "turret" ? Victim::turret : Victim::other;
    applyKillTally(*o, tallyKill(v, KillWay::deathRay, o->inMission.value_or(0), o->planetID));
    o->isdead = true;
    explosion(o->pos()->x, o->pos()->y);
    removeObject(*o);
  }
}

}  // namespace galactic
