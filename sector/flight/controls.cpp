// Flight controls and radar: the joystick turns the ship and sets its drift,
// the per-frame move turns that drift into a glide, the fire button fires
// once and then repeatedly while held, and the radar shows what is near.
// Touch offsets are content units (|dx| + |dy|); ship moves are map units.
#include "sector/flight/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "sector/combat/fire.h"
#include "sector/save/savedgame.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/world/setup.h"

namespace sector {

namespace {

// ms by impulse rating 1..13
constexpr double IMPULSE_MS[13] = {170, 160, 150, 140, 130, 110, 90, 85, 80, 70, 60, 50, 40};
// Each entry is ten times the one for the same rating in IMPULSE_MS.
constexpr double TAP_MOVE_MS[13] = {1700, 1600, 1500, 1400, 1300, 1100, 900, 850, 800, 700, 600, 500, 400};

// Ratings outside 1 to 13 take the nearest end: 0 gives index 0 and 20 gives index 12.
int ratingIndex(int impulse) { return std::clamp(impulse, 1, 13) - 1; }

void knobHome(const eng::ImagePtr& knob, const eng::ImagePtr& base) {
  if (!knob || !base) return;
  knob->x = base->x;
  knob->y = base->y;
}

bool isRadarKind(Kind k) { return isEnemyKind(k) || k == Kind::Starbase; }

// A helper with no torpedoes left neither turns nor glides with the player.
bool helperArmed(const SectorState& s) {
  return s.helpership && s.helper && !s.helper->removed() && s.helperTorpedoes > 0;
}

}  // namespace

// Impulse 5 with engine damage 2 gives 130 + 100 + 250 = 480 ms. A longer time over the same
// distance means a slower ship.
double joystickGlideTime(int impulse, int engineDamage) {
  static constexpr double EXTRA[4] = {0, 100, 250, 400};
  return IMPULSE_MS[ratingIndex(impulse)] + 100 + EXTRA[std::clamp(engineDamage, 0, 3)];
}

// Impulse 5 with engine damage 2 gives 1300 + 400 = 1700 ms.
double tapMoveTime(int impulse, int engineDamage) {
  return TAP_MOVE_MS[ratingIndex(std::max(1, impulse))] + 200.0 * std::clamp(engineDamage, 0, 3);
}

bool joystickTouched(const eng::TouchEvent& e) {
  auto& s = sectorState();
  SectorRes& r = session();
  if (s.warpdrive) return false;
  if (!r.joystick || !r.joystickBase) return true;
  auto& input = eng::rt().input();
  switch (e.phase) {
    case eng::TouchPhase::Began:
      // Focus keeps this finger's later events coming to the joystick even when it slides off the
      // picture.
      input.setFocus(r.joystick, e.id);
      s.joystickTouch = e.id;
      r.joystick->alpha = 0.6f;
      rotatePlayer(e.x, e.y);
      checkJoystick(e.x, e.y);
      // This flag is what lets movePlayer steer on the following frames; the touch itself only
      // sets heading and drift.
      s.joystickActive = true;
      break;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled:
      input.clearFocus(e.id);
      s.joystickTouch = -1;
      r.joystick->alpha = 0.9f;
      s.joystickActive = false;
      knobHome(r.joystick, r.joystickBase);
      s.xChange = s.yChange = 0;
      // The ship is not stopped: it finishes the glide of the last frame.
      if (s.player && s.playershield)
        if (auto p = s.player->position()) r.tileMap->glideTo(s.playershield, p->x, p->y, 1);
      break;
    case eng::TouchPhase::Moved:
      // Movement of a finger other than the one that took the joystick is ignored.
      if (s.joystickTouch != e.id) break;
      checkJoystick(e.x, e.y);
      rotatePlayer(e.x, e.y);
      s.joystickActive = true;
      break;
  }
  return true;
}

// The knob follows the finger even inside the dead zone. A touch 40 right and 10 down sums to 50,
// under 60, so the drift becomes 1 and 1; movePlayer then leaves orbit but stops short of moving,
// since 2 is under 15.
void checkJoystick(float x, float y) {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!r.joystick || !r.joystickBase) return;
  s.xChange = x - r.joystickBase->x;
  s.yChange = y - r.joystickBase->y;
  r.joystick->x = x;
  r.joystick->y = y;
  // Inside the dead zone a token push right and down: it moves nothing but
  // takes the ship out of orbit.
  if (std::abs(s.xChange) + std::abs(s.yChange) < 60) s.xChange = s.yChange = 1;
}

void rotatePlayer(float x, float y) {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!r.joystickBase || !s.player || s.player->removed()) return;
  double dx = x - r.joystickBase->x, dy = y - r.joystickBase->y;
  // So close to the centre a tiny shift of the finger would swing the bearing widely, so the
  // heading is kept.
  if (std::abs(dx) + std::abs(dy) <= 5) return;
  double bearing = std::atan2(dy, dx) * 180 / M_PI;
  // Turning by the difference, not straight to the bearing, avoids a long spin where angles wrap
  // round. With no difference to be had the ship keeps its heading.
  double diff = frame::smallestAngleDiff(double(s.player->rotation), bearing).value_or(0);
  eng::TransitionParams p;
  p.rotation = float(s.player->rotation - diff);
  p.time = 1;
  eng::transitionTo(s.player, p, eng::Owners(r.session));
  // The helper gets the same target angle, so both ships point the same way.
  if (helperArmed(s)) eng::transitionTo(s.helper, p, eng::Owners(r.session));
}

// Runs on each frame and sets a fresh glide from where the ship is now, so the ship coasts to the
// last target once the joystick is released. The shield is brought into line before the early
// returns, so it also follows when the joystick is idle.
void movePlayer() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!s.player || s.player->removed()) return;
  // The shield picture rides with the ship whatever moves it.
  if (s.playershield && !r.tileMap->isGliding(*s.playershield))
    if (auto p = s.player->position()) {
      s.playershield->x = p->x;
      s.playershield->y = p->y;
      s.playershield->rotation = s.player->rotation;
    }
  if (!s.joystickActive || s.pausemap || s.tractor || s.showchart || s.warpdrive) return;
  auto pp = *s.player->position();

  if (s.docked) {
    // The ship counts as docked until no starbase with a position lies within 230 map units. Empty
    // slots and destroyed bases are passed over.
    bool near = std::any_of(s.starbases.begin(), s.starbases.end(), [&](const ObjPtr& b) {
      auto bp = b ? b->pos() : std::nullopt;
      return bp && frame::distanceBetween(pp.x, bp->x, pp.y, bp->y) < 230;
    });
    if (!near) {
      saveGameData();
      // Clearing the flag makes the save and the end of the docking sound happen once for each
      // departure.
      s.docked = false;
      if (s.sbsound) eng::stopSound(s.sbsound);
      s.sbsound = 0;
    }
  }
  if (s.xChange > 0 || s.yChange > 0) {
    if (s.orbitsound) {
      eng::stopSound(s.orbitsound);
      s.orbitsound = 0;
      r.tileMap->followWithView(s.player);
    }
    s.orbiting = false;
    s.planet = 0;
  }
  s.starcollision = false;
  // The drift is capped at 100 each way, then doubled: an offset of 150 and -30 gives a target 200
  // right and 60 up.
  double dx = std::clamp(s.xChange, -100.0, 100.0) * 2, dy = std::clamp(s.yChange, -100.0, 100.0) * 2;
  // Leaves before any energy is spent, so a touch in the dead zone costs nothing.
  if (std::abs(s.xChange) + std::abs(s.yChange) < 15) return;
  double t = joystickGlideTime(int(s.playerImpulse), int(s.damage[0]));
  s.energy -= 0.1;
  r.tileMap->followWithView(s.player);
  // The glide of the frame before is ended first, so the new one replaces it. Ship and shield get
  // the same target and time to stay together.
  r.tileMap->stopGlide(s.player);
  if (s.playershield) r.tileMap->stopGlide(s.playershield);
  float tx = float(pp.x + dx), ty = float(pp.y + dy);
  r.tileMap->glideTo(s.player, tx, ty, t);
  if (s.playershield) r.tileMap->glideTo(s.playershield, tx, ty, t);
  if (helperArmed(s)) {
    r.tileMap->stopGlide(s.helper);
    // The helper keeps its place 96 units left of and above the ship's target.
    r.tileMap->glideTo(s.helper, tx - 96, ty - 96, t);
  }
}

bool fireButtonTouched(const eng::TouchEvent& e) {
  auto& s = sectorState();
  SectorRes& r = session();
  // Cleared on every event; a move or a far enough touch sets it again, so a plain press starts as
  // unaimed fire.
  s.fireAiming = false;
  if (s.shootTapTimer) eng::cancelTimer(*s.shootTapTimer);
  s.shootTapTimer.reset();
  if (!r.fireButton || !r.fireButtonBase) return true;
  auto& input = eng::rt().input();
  switch (e.phase) {
    case eng::TouchPhase::Began:
      input.setFocus(r.fireButton, e.id);
      s.fireTouch = e.id;
      r.fireButton->alpha = 0.5f;
      checkFireButon(e);
      break;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled:
      input.clearFocus(e.id);
      s.fireTouch = -1;
      r.fireButton->alpha = 0.9f;
      // Ends the repeat that checkFireButon started; zeroing the handle lets the next press fire
      // at once.
      if (s.shootTimer) eng::cancelTimer(s.shootTimer);
      s.shootTimer = 0;
      knobHome(r.fireButton, r.fireButtonBase);
      s.fireAiming = false;
      break;
    case eng::TouchPhase::Moved:
      if (s.fireTouch != e.id) break;
      s.fireAiming = true;
      checkFireButon(e);
      break;
  }
  return true;
}

void checkFireButon(const eng::TouchEvent& e) {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!r.fireButton || !r.fireButtonBase) return;
  double offset = std::abs(e.x - r.fireButtonBase->x) + std::abs(e.y - r.fireButtonBase->y);
  // A touch 50 right and 40 down sums to 90 and starts aiming, and the knob goes to the finger; a
  // nearer first touch leaves it at rest.
  if (offset >= 88) s.fireAiming = true;
  if (s.fireAiming) {
    r.fireButton->x = e.x;
    r.fireButton->y = e.y;
  } else {
    knobHome(r.fireButton, r.fireButtonBase);
  }
  // The first shot goes at once and the timer carries on. Moves during the same hold find the
  // timer set, so dragging adds no extra shots.
  if (!s.shootTimer) {
    shootNow();
    s.shootTimer = eng::performWithDelay(
        s.shootDelay, [](const eng::TimerEvent&) { shootNow(); }, 0, eng::Owners(r.session));
  }
}

void shootTapListener() {
  auto& s = sectorState();
  if (s.shootTapTimer) eng::cancelTimer(*s.shootTapTimer);
  s.shootTapTimer.reset();
}

void updateRadar() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!r.radarGroup || !r.radar) return;
  // Each call empties the group and draws the radar anew, so no blip outlives its object.
  auto& g = *r.radarGroup;
  while (g.numChildren() > 0) g.child(g.numChildren() - 1)->removeSelf();
  auto pp = s.player ? s.player->position() : std::nullopt;
  float cx = r.radar->x, cy = r.radar->y;
  if (r.tileMap && r.tileMap->isOpen() && pp) {
    // The radar sees five times as far as playerRange.
    double limit = 5 * s.playerRange;
    for (auto& o : r.tileMap->listMapSprites()) {
      auto op = o->position();
      Kind kind = pictureKind(*o);
      if (!op || !isRadarKind(kind)) continue;
      double d = frame::lengthOf(pp->x, pp->y, op->x, op->y);
      if (!(d < limit)) continue;
      // Sixty map units make one radar unit: an enemy 600 to the right shows 10 right of the
      // centre.
      float bx = float(cx - (pp->x - op->x) / 60), by = float(cy - (pp->y - op->y) / 60);
      eng::DisplayPtr blip;
      if (kind == Kind::Starbase) {
        auto sq = eng::newRect(&g, bx, by, 6, 6);
        sq->setFillColor(0, 0, 0, 0);
        sq->setStrokeColor(0, 1, 0, 0.6f);
        sq->strokeWidth = 2;
        blip = sq;
      } else {
        auto c = eng::newCircle(&g, bx, by, 3);
        c->setFillColor(1, 0, 0);
        blip = c;
      }
      blip->toFront();
    }
  }
  // The ship's own mark is drawn last, on top of the blips, and also when no map is open.
  auto mark = eng::newPolygon(&g, cx, cy, {{-3, 3.5f}, {3, 3.5f}, {0, -3.5f}});
  mark->setFillColor(0, 0, 0, 0);
  mark->setStrokeColor(0, 1, 0, 0.6f);
  mark->strokeWidth = 2;
  // The triangle is drawn pointing up while a rotation of 0 means facing right, hence the extra
  // 90.
  mark->rotation = (s.player ? s.player->rotation : 0) + 90;
  mark->toFront();
}

}  // namespace sector
