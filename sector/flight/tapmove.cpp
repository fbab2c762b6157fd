// Tap-to-move, the ship's control in control mode 2: a tap on the map sends
// the ship there, unless the tap is on an enemy, whose own handler fires.
#include "sector/flight/tapmove.h"

#include <cmath>

#include "engine/runtime.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "sector/flight/controls.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/world/setup.h"

namespace sector {

// Returns true only when the ship has set off. A tap on an enemy also returns false, but by then
// docking and orbit have ended and the running glide has stopped.
bool mapTapMove(const eng::TapEvent& e) {
  auto& s = sectorState();
  SectorRes& r = session();
  // Refusals of map taps are silent.
  if (s.tapfirst || s.warpdrive || !s.player || s.player->removed() || s.pausemap || s.tractor ||
      s.showchart || s.planettapped)
    return false;
  s.docked = s.orbiting = false;
  for (int* ch : {&s.orbitsound, &s.sbsound}) {
    // Zero stands for no sound, so stopSound is called here only for a channel that is in use.
    if (*ch) eng::stopSound(*ch);
    *ch = 0;
  }
  s.planet = 0;
  s.starcollision = false;
  r.tileMap->stopGlide(s.player);
  if (s.playershield) r.tileMap->stopGlide(s.playershield);
  if (s.sbsound) eng::stopSound(s.sbsound);
  s.sbsound = 0;

  eng::Vec2 target = r.tileMap->screenToMap(e.x, e.y, 3);
  for (auto& en : s.enemy) {
    auto ep = en && !en->isdead ? en->pos() : std::nullopt;
    // The enemy's tap area is a box around its centre. For an enemy at (500, 300), a tap at (560,
    // 350) is 60 and 50 off and is left to the enemy, while (575, 300) sends the ship there.
    if (ep && std::abs(ep->x - target.x) < 70 && std::abs(ep->y - target.y) < 70) return false;
  }
  playNamed("engineSound");
  auto pp = *s.player->position();
  double bearing = frame::getImageRotation(pp.x, pp.y, target.x, target.y);
  double diff = frame::smallestAngleDiff(double(s.player->rotation), bearing).value_or(0);
  eng::TransitionParams turn;
  // The turn is applied to the current rotation rather than set to the bearing, so the ship takes
  // the short way round. With no difference found, it keeps its heading.
  turn.rotation = float(s.player->rotation - diff);
  turn.time = 400;
  eng::transitionTo(s.player, turn, eng::Owners(r.session));
  bool helper = s.helpership && s.helper && !s.helper->removed() && s.helperTorpedoes > 0;
  if (helper) eng::transitionTo(s.helper, turn, eng::Owners(r.session));

  if (s.playerImpulse < 1) s.playerImpulse = 1;
  double t = tapMoveTime(int(s.playerImpulse), int(s.damage[0]));
  r.tileMap->followWithView(s.player);
  r.tileMap->glideTo(s.player, target.x, target.y, t, eng::easing::inOutSine);
  if (s.playershield) r.tileMap->glideTo(s.playershield, target.x, target.y, t, eng::easing::inOutSine);
  if (helper) {
    r.tileMap->stopGlide(s.helper);
    r.tileMap->glideTo(s.helper, target.x - 96, target.y - 96, t, eng::easing::inOutSine);
  }
  // Only a move longer than 200 map units costs time and energy. With currentShip() at 3 it takes
  // 30 energy.
  if (frame::lengthOf(pp.x, pp.y, target.x, target.y) > 200) {
    s.epoch += 0.01;
    s.timeleft -= 0.01;
    s.energy -= currentShip() * 10;
  }
  return true;
}

}  // namespace sector
