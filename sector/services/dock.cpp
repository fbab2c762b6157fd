// Docking at a starbase, the touch rules of stars, mines and planets, and
// the approach to a planet's orbit. The dock and orbit steps themselves run
// in the frame loop.
#include "sector/services/dock.h"

#include <cmath>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "sector/combat/explosions.h"
#include "sector/play/frameloop.h"
#include "sector/services/common.h"
#include "sector/services/hud.h"
#include "sector/services/repair.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/notices.h"
#include "sector/world/setup.h"

namespace sector {

namespace {
using namespace services;

// A handle of 0 means nothing is running. Both are reset after stopping, so a second call does
// nothing.
void stopRadiation() {
  auto& s = sectorState();
  if (s.radfun) eng::stopSound(s.radfun);
  s.radfun = 0;
  if (s.novadamagetimer) eng::cancelTimer(s.novadamagetimer);
  s.novadamagetimer = 0;
}

void stopStarbaseSound() {
  auto& s = sectorState();
  if (s.sbsound) eng::stopSound(s.sbsound);
  s.sbsound = 0;
}
}  // namespace

void letsDock() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (s.tractor) return;
  stopRadiation();
  if (s.player) r.tileMap->stopGlide(s.player);
  // A ship already docked or gripped by a star gets no further than the lines above: radiation and
  // glide stop, but nothing is loaded or sold again.
  if (!s.docked && !s.starcollision) {
    s.rechargedSound = 0;
    s.docked = true;
    updateStatus(frame::tr("Docked with Starbase"));
    if (s.battleComputer) battlecomputerOff();
    // Either the flag or the sprite is enough to send the helper away, so the sprite is tested
    // again before it is removed.
    if (s.helper || s.helpership) {
      s.helpership = false;
      if (s.helperTimer) eng::cancelTimer(s.helperTimer);
      s.helperTimer = 0;
      updateStatus(frame::tr("Time to go") + " " + rankName() + " " + frame::tr("Good luck out there") + "!");
      playNamed("quickwarp");
      if (s.helper) r.tileMap->removeFromMap(s.helper, true);
      s.helper.reset();
    }
    if (!s.sbsound)
      s.sbsound = playNamed(eng::rt().random().range(1, 2) == 1 ? "starbasesound" : "starbasesound2");
    s.shieldsup = false;
    playNamed("shieldsound");
    s.docktime = 0;
    const frame::Table& row = frame::rowAt(frame::app().myShips, currentShip());
    int fullLoad = int(frame::numField(row, frame::ship::TORPEDOES) + frame::numField(row, frame::ship::TORPEDOES + 10));
    int draw = s.usedcargospace > 0 ? int(eng::rt().random().range(1, 4)) : 0;
    // s.docked has just been set, so passing it would return an empty outcome; the test above has
    // already ruled out both cases.
    DockOutcome out = dockOutcome(false, false, fullLoad, s.damage, s.usedcargospace, draw);
    s.torpedoes = out.torpedoes;
    gui::setCaption("lblTorps", eng::formatNumber(s.torpedoes));
    bool asked = out.repairEpochs > 0;
    if (asked)
      repairDamage(frame::tr("It will take") + " " + eng::formatNumber(out.repairEpochs) + " " +
                   frame::tr("epochs to repair damage, proceed") + " " + rankName() + "?");
    if (out.cargoCrystals > 0) {
      int c = out.cargoCrystals;
      setCrystals(crystals() + c);
      frame::records().save(frame::Record::settings);
      std::string text = frame::tr("Cargo sold for") + " " + std::to_string(c) + " " + frame::tr("Quantium Crystals");
      // When the repair question has been asked, the cargo notice waits 4000 ms for its turn. The
      // text is captured by copy because it must outlive this call.
      if (asked) after(4000, [text] { showMessage(text); });
      else showMessage(text);
      s.usedcargospace = 0;
    }
  }
  clearTapfirstLater(600);
}

DockOutcome dockOutcome(bool docked, bool starcollision, int fullLoad, const std::array<double, 10>& damage,
                        int usedcargospace, int cargoDraw) {
  DockOutcome out;
  if (docked || starcollision) return out;
  out.docks = true;
  out.torpedoes = fullLoad;
  out.repairEpochs = repairPrice(damage);
  // With 3 units of cargo and a draw of 2, 6 crystals are paid.
  out.cargoCrystals = usedcargospace > 0 ? usedcargospace * cargoDraw : 0;
  return out;
}

bool onTapStar(const eng::TouchEvent& e) {
  auto& s = sectorState();
  if (s.pausemap || s.tractor || s.showchart) return false;
  s.tapfirst = true;
  // Firing on Began alone gives one shot per touch, however many phases follow. A star that has
  // gone nova is not shot at.
  if (e.phase == eng::TouchPhase::Began && !s.docked) {
    ObjPtr star = objectOf(e.target);
    if (star && !star->supernova) shootstar(e);
  }
  clearTapfirstLater(500);
  return false;
}

bool onTapMine(const eng::TouchEvent& e) {
  auto& s = sectorState();
  if (s.pausemap || s.tractor || s.showchart) return false;
  s.tapfirst = true;
  if (e.phase == eng::TouchPhase::Began && !s.docked) shootmine(e);
  clearTapfirstLater(500);
  return true;
}

bool onTapPlanet(const eng::TouchEvent& e) {
  auto& s = sectorState();
  SectorRes& r = session();
  if (s.showchart || s.warpdrive || s.tractor || s.pausemap || s.orbiting) return false;
  if (s.energy < 50) return false;
  ObjPtr planet = objectOf(e.target);
  if (!planet || !planet->alive() || !s.player || !s.player->position()) return false;
  // Raised before the tests below; a tap that starts no approach, with none
  // under way, lowers it again so tap-to-move and the tractor beam go on.
  bool underWay = s.planettapped && r.tileMap->isGliding(*s.player);
  s.planettapped = true;
  // From here on the tap has an effect even if no approach follows: the starbase sound stops and
  // the ship no longer counts as docked.
  stopStarbaseSound();
  s.docked = false;
  s.planet = planet->index;
  auto pp = *s.player->position();
  auto pl = *planet->pos();
  if (frame::lengthOf(pp.x, pp.y, pl.x, pl.y) > 1500) {
    if (!underWay) s.planettapped = false;
    return true;
  }
  if (r.tileMap->isGliding(*s.player)) {
    if (!underWay) s.planettapped = false;
    return true;
  }
  r.tileMap->followWithView(planet->sprite);
  updateStatus(frame::tr("Entering Planetary Orbit") + " " + std::to_string(planet->crystals) + " " +
               frame::tr("Crystals Located"));
  playNamed("engineSound");
  // The ship glides to the first point of this circle around the planet. letsOrbit builds the
  // circle again with the same figures, so the orbit starts where the glide ends.
  auto path = frame::makeCircle({400, 400}, {pl.x, pl.y}, 0, 360);
  const frame::Point first = path.front();
  double bearing = frame::getImageRotation(pp.x, pp.y, first.x, first.y);
  // The turn goes by the smallest difference, so from 350 to 10 degrees it aims at 370, a turn of
  // 20, and not back through 340. Without a difference the heading stays.
  double diff = frame::smallestAngleDiff(double(s.player->rotation), bearing).value_or(0);
  eng::TransitionParams turn;
  turn.rotation = float(s.player->rotation - diff);
  turn.time = 500;
  eng::transitionTo(s.player, turn, eng::Owners(r.session));
  // The centre is copied as plain numbers, so the end of the glide needs no planet object.
  double px = pl.x, py = pl.y;
  r.tileMap->glideTo(s.player, float(first.x), float(first.y), 2400, eng::easing::linear,
                      [px, py] { letsOrbit(px, py); });
  // Epoch and time left move by the same 0.04 in opposite directions, so their sum does not
  // change.
  s.epoch += 0.04;
  s.timeleft -= 0.04;
  s.energy -= 100;
  return true;
}

void letsOrbit(double x, double y) {
  auto& s = sectorState();
  // The glide took 2400 ms, in which a tractor beam can have taken hold since onTapPlanet tested
  // for it.
  if (s.tractor) return;
  battlecomputerOff();
  // The old sound is stopped before its handle is overwritten; otherwise nothing could stop that
  // looping drone through orbitsound any more.
  if (s.orbitsound) eng::stopSound(s.orbitsound);
  s.orbitsound = playNamed("drone", looping(-1));
  s.orbit = frame::makeCircle({400, 400}, {x, y}, 0, 360);
  s.int_ = 1;
  s.orbiting = true;
  s.orbitcounter = 0;
  s.planettapped = false;
}

}  // namespace sector
