/*
 * Spends repair kits and fuel cells, fires the death ray, and takes the ship through docking,
 * destruction and return. Docking passes from dockingRequest through a 1500 ms glide to
 * dockPlayer, which opens the window for the kind of place selected. After a death, theendding
 * clears what was running, and 4000 ms later relocatePlayer either docks the ship at a shipyard or
 * leaves for the shipselect scene. These steps hand over through the session, chiefly ship.docked
 * and windows.objectSelect, and the delayed ones fetch it anew when they run instead of holding a
 * reference to it.
 */
#include "galactic/services/console.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "galactic/combat/contacts.h"
#include "galactic/combat/engagement.h"
#include "galactic/combat/kills.h"
#include "galactic/effects/effects.h"
#include "galactic/common.h"
#include "galactic/world/factory.h"
#include "galactic/gstartup.h"
#include "galactic/missions/running.h"
#include "galactic/flight/listeners.h"
#include "galactic/session.h"
#include "galactic/windows/chart.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/orders.h"
#include "galactic/windows/notice.h"
#include "galactic/services/status.h"

namespace galactic {

namespace {

int threatRows() {
  int n = 0;
  for (auto& c : session().sector.contacts)
    if (c.slot != 0 && c.kind == Kind::enemy) ++n;
  return n;
}

// The sun's radiation stops with the contact it came from; docking or dying ends it too.
void endRadiation() {
  auto& s = session();
  // Zeroing each handle after its stop lets docking and dying both call this, in either order,
  // without cancelling the same timer or channel twice.
  if (s.play.novadamagetimer) eng::cancelTimer(s.play.novadamagetimer);
  s.play.novadamagetimer = 0;
  if (s.play.radfun) eng::stopSound(s.play.radfun);
  s.play.radfun = 0;
  // The status line's revert repeats the radiation line while this flag is set, so leaving it true
  // would keep that line up after docking.
  s.play.sunCollision = false;
}

void playMusicLoop(const std::string& file) {
  auto& s = session();
  // The old sound stops even with music off; only the new loop depends on musicOn.
  eng::stopSound(0);
  if (!musicOn()) return;
  // The reference points into the sounds map, so a file loaded once is found there the next time.
  auto& snd = s.sector.sounds[file];
  if (!snd) snd = eng::loadSound(file);
  loopMusic(snd);
}

GalacticObject* selectedObject() {
  auto& s = session();
  if (s.windows.objectSelect.none()) return nullptr;
  // The selection keeps an id, not a slot, so the list is searched; an id no longer in it gives
  // null.
  for (auto& o : s.sector.starbases)
    if (o && o->id == s.windows.objectSelect.id) return o.get();
  return nullptr;
}

}  // namespace

void consoleAction(int code) {
  auto& s = session();
  auto& st = settingsT();
  if (code == 3) {
    double kits = frame::checkedNumber(st, "shieldrepairs", 0, 0, 1e9);
    // Hull damage alone does not spend a kit. With maxshields 1000 and maxenergy 2000, shields at
    // 950 and energy at 1850 leave it unused, while shields at 899 use one and refill all three
    // figures.
    if (kits >= 1 && (s.ship.shields < s.ship.maxshields - 100 || s.ship.energy < s.ship.maxenergy - 200)) {
      s.ship.shields = s.ship.maxshields;
      s.ship.energy = s.ship.maxenergy;
      s.ship.shiphull = s.ship.maxhull;
      st["shieldrepairs"] = kits - 1;
      gui::setCell("RBAR", 3, {108, std::to_string(int(kits - 1)), true});
      playNamed("chartsound");
    }
  } else if (code == 4) {
    double cells = frame::checkedNumber(st, "hullrepairs", 0, 0, 1e9);
    if (cells >= 1 && s.ship.energy < s.ship.maxenergy - 200) {
      s.ship.energy = s.ship.maxenergy;
      // Shields are lifted to half but never lowered: with maxshields 1000, 300 becomes 500 and
      // 700 stays 700.
      s.ship.shields = std::max(s.ship.shields, s.ship.maxshields / 2);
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
  if (s.mission.missionID > 0) {
    updateStatus("Docking not available while in a mission.");
    return;
  }
  // The two speed parts are summed without a root, so 3 and 2 may dock while 3 and 3 may not. A
  // docked ship also returns here, which keeps a second press from starting another glide.
  if (s.ship.docked || std::abs(s.ship.playerVelX) + std::abs(s.ship.playerVelY) >= 6) return;
  playNamed("buttonsound");
  if (threatRows() > 0) {
    updateStatus("Docking denied under enemy threat.");
    return;
  }
  // A failed save is reported but does not stop the docking.
  if (!frame::records().save(frame::Record::settings)) updateStatus(SAVING_FAILED);
  GalacticObject* o = selectedObject();
  if (!o) return;
  if (o->friendly > 2) {
    updateStatus("You can't dock at a hostile planet or base");
    return;
  }
  s.ship.docked = true;
  endRadiation();
  removeAllEnemyContacts();
  // Entries marked done lose their picture and their row; the rest are collected in a fresh list,
  // so nothing is erased from the table while the loop walks it.
  std::vector<ProjectileEntry> live;
  for (auto& p : s.sector.torpedotable) {
    if (p.id == Kind::done) takeOffMap(p.obj);
    else live.push_back(p);
  }
  s.sector.torpedotable = std::move(live);
  s.play.navPoint = 0;
  SelectionKind kind = s.windows.objectSelect.kind;
  if (kind == SelectionKind::jumpgate || !o->pos() || !s.sector.tileMap || !s.ship.player) return;
  float scale = kind == SelectionKind::planet ? 0.1f : 0.25f;
  s.ship.playerVelX = s.ship.playerVelY = 0;
  // The callback captures the scale alone, since the session may have been dropped by the time the
  // glide ends.
  s.sector.tileMap->glideTo(s.ship.player, o->pos()->x, o->pos()->y, 1500, eng::easing::linear, [scale] {
    if (!hasSession()) return;
    if (auto& p = session().ship.player) p->xScale = p->yScale = scale;
    dockPlayer();
  });
}

void dockPlayer() {
  auto& s = session();
  // The selection is read when the glide ends, so it must still name the place flown to; it
  // decides both the music and the window.
  SelectionKind kind = s.windows.objectSelect.kind;
  s.ship.energy = s.ship.maxenergy;
  if (kind == SelectionKind::planet || kind == SelectionKind::base) {
    playMusicLoop("sounds/planetsound1.mp3");
    showPlanetWindow();
  } else if (kind == SelectionKind::shipyard) {
    playMusicLoop("sounds/basesound.mp3");
    showWindowShipyard();
  } else if (kind == SelectionKind::funbase) {
    playMusicLoop("sounds/casino.mp3");
    showWindowFunyard();
  }
}

void shipExplodes() {
  if (gui::exists("WIN_CHART")) closeWindowChart();
  if (gui::exists("WIN_COMMANDS")) closeWindowCommand();
  explodePlayer();
}

void theendding() {
  auto& s = session();
  if (gui::exists("WIN_COMMANDS")) {
    gui::destroy("WIN_COMMANDS");
    s.windows.showcommands = false;
    s.play.pausemap = false;
  }
  if (s.play.playerTimer) eng::cancelTimer(s.play.playerTimer);
  s.play.playerTimer = 0;
  endRadiation();
  clearProjectiles();
  s.ship.playerVelX = s.ship.playerVelY = 0;
  s.ship.acceleration = 0;
  if (s.play.updatetimer) eng::cancelTimer(s.play.updatetimer);
  s.play.updatetimer = 0;
  const std::string dust = "You have been turned into cosmic dust...|| attempting teleportation to the local repair station...";
  if (s.mission.missionID > 0) {
    endJobTimers();
    s.mission.missionshown = false;
    s.mission.missionID = s.mission.missionIndex = s.mission.missionStep = s.mission.missionStepItems = s.mission.missionSteps = s.mission.missionPlanetID = 0;
    s.mission.missionX = s.mission.missionY = 0;
    countUp("missionsFailed");
    double rep = frame::checkedNumber(settingsT(), "reputation", 1, -1e9, 1e9);
    // Reputation loses one point but stops at 1: 5 becomes 4, and 1 stays 1.
    settingsT()["reputation"] = std::max(1.0, rep - 1);
    s.play.playercontact = 0;
    for (auto& o : s.sector.starbases)
      if (o && (o->type == Kind::beacon || o->type == Kind::civvy || o->type == Kind::collider ||
                o->type == Kind::missionCargo || o->type == Kind::missionWreck))
        removeObject(*o);
    for (auto& o : s.sector.enemy) {
      if (!o) continue;
      if (o->timer) eng::cancelTimer(o->timer);
      o->timer = 0;
      // Only the mission's ships still flying leave the count; the dead ones left it already.
      if (o->inMission.value_or(0) > 0 && !o->isdead) {
        o->isdead = true;
        // The focus holds an object's index, so it is cleared with its ship; otherwise it would go
        // on naming a removed one.
        if (s.sector.enemywithfocus == o->index) s.sector.enemywithfocus = 0;
        --s.sector.totalenemy;
        removeObject(*o);
      }
    }
    s.sector.contacts.clear();
    s.play.navPoint = 0;
    showCharacterWindow(1, "Mission failed.  " + dust, "", 8000);
  } else {
    showCharacterWindow(1, dust, "", 8000);
  }
  if (musicOn()) {
    eng::stopSound(0);
    eng::PlayOptions opt;
    opt.onComplete = [](const eng::AudioCompletion&) { resumeSectorMusic(); };
    auto& dead = s.sector.sounds["sounds/dead.mp3"];
    if (!dead) dead = eng::loadSound("sounds/dead.mp3");
    eng::playSound(dead, opt, eng::Owners(s.visit));
  }
  // The delay belongs to the visit, so a scene left before it runs out gets no respawn.
  after(4000, [] { relocatePlayer(); });
  s.play.eventTime = eng::rt().systemTimeSeconds();
}

// Takes the first shipyard in the starbases list and docks there directly, without dockPlayer, so
// energy, selection and scale are set here. Without a yard, its position or a player picture, play
// pauses, the listeners stop and the scene changes after another 4000 ms.
void relocatePlayer() {
  auto& s = session();
  GalacticObject* yard = nullptr;
  for (auto& o : s.sector.starbases)
    if (o && o->type == Kind::shipyard) {
      yard = o.get();
      break;
    }
  if (yard && yard->pos() && s.ship.player) {
    s.ship.energy = s.ship.maxenergy;
    // A ship brought back with the hull at 0 would die again at the next hit.
    s.ship.shiphull = s.ship.maxhull;
    s.play.theend = s.play.theygotme = false;
    auto p = *yard->pos();
    if (s.sector.tileMap) {
      // An unfinished glide is stopped first, or it could compete with the 1 ms move to the yard.
      s.sector.tileMap->stopGlide(s.ship.player);
      s.sector.tileMap->glideTo(s.ship.player, p.x, p.y, 1);
    }
    s.windows.objectSelect = {SelectionKind::shipyard, yard->id};
    s.ship.player->xScale = s.ship.player->yScale = 0.25f;
    s.ship.player->alpha = 1;
    s.ship.player->isVisible = true;
    // A body is added only when the picture has none, so a ship that kept its body does not get a
    // second.
    if (s.sector.world && !s.sector.world->hasBody(*s.ship.player)) {
      eng::physics::BodyDef def;
      def.fixtures = {eng::physics::FixtureDef::circle(32, 0.3f, 0.1f, 0.3f)};
      s.sector.world->addBody(s.ship.player, def);
    }
    s.ship.docked = true;
    showWindowShipyard();
    return;
  }
  s.play.pausemap = true;
  stopListeners();
  after(4000, [] {
    closeCharacterWindow();
    eng::stopSound(0);
    // The hub starts its own music only when none is marked as playing.
    frame::app().backgroundMusicChannel = 0;
    session().play.startgamemusic = 0;
    garbageCollection();
    eng::removeScene("gstartup");
    eng::gotoScene("shipselect", {"fade", 1});
  });
}

void deathRay() {
  auto& s = session();
  if (s.play.theygotme || s.play.holecollision || s.play.pausemap || !s.ship.player) return;
  if (s.ship.docked) {
    showMessage(frame::tr("I CAN SEE THE HEADLINES NOW...THEY USED THE DEATHRAY WHILE DOCKED") + "!!!");
    return;
  }
  // The ray counts as spent from here on; a press refused above leaves the cell and the flag as
  // they were.
  gui::setCell("RBAR", 5, {181, "Special", false});
  s.play.deathRayEnabled = false;
  if (rnd(1, 2) == 1) updateStatus("!!! " + frame::tr("THE INSTRUMENTS ARE GOING WILD") + " !!!");
  else updateStatus(frame::tr("WE'RE MEDDLING WITH FORCES WE CANNOT COMPREHEND") + "!");
  auto me = s.ship.player->position();
  if (!me || !s.sector.tileMap) {
    deathRayDead();
    return;
  }
  auto flash = eng::newSprite(s.sector.MapGroup.get(), s.sector.planetSheet, s.sector.planetSequence);
  eng::PlaceOptions opt;
  opt.name = "deathray";
  s.sector.tileMap->placeOnMap(flash, levelLayer(1), me->x, me->y, 16, 16, opt);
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
    // The callback gets a plain reference while removeFromMap is given a DisplayPtr, so the sprite
    // is looked up by name and matched by address.
    for (auto& d : ss.sector.tileMap ? ss.sector.tileMap->listMapSprites("deathray") : std::vector<eng::DisplayPtr>{})
      if (d.get() == &f) ss.sector.tileMap->removeFromMap(d, true);
    deathRayDead();
  };
  eng::transitionTo(flash, grow, eng::Owners(s.visit));
}

void deathRayDead() {
  auto& s = session();
  // Range is measured from where the ship is when the flash ends, not from where it fired.
  auto me = s.ship.player ? s.ship.player->position() : std::nullopt;
  if (!me) return;
  for (int i = int(s.sector.enemy.size()); i >= 1; --i) {
    GalacticObject* o = at(s.sector.enemy, i);
    // The limit itself is in range: an object at 1200 dies, one at 1201 is skipped.
    if (!o || !o->alive() || o->isdead || dist(*o->pos(), *me) > 1200) continue;
    Victim v = o->type == Kind::enemy ? Victim::ship : o->type == Kind::turret ? Victim::turret : Victim::other;
    // The tally is an argument, so it is made before enemyDies runs, from the mission and planet
    // values the object still holds.
    enemyDies(*o, tallyKill(v, KillWay::deathRay, o->inMission.value_or(0), o->planetID));
  }
}

}  // namespace galactic
