/*
 * Turns touches on two on-screen knobs and key events into session changes: thrust, turning,
 * firing and leaving dock. The joystick runs from joystickTouched through checkJoystick to
 * rotatePlayer, the fire knob from fireButtonTouched to checkFireButon, and keys from onKeyEvent
 * by way of keyControl. Stick and keys share thrustOn, thrustOff, undock and one looping thrust
 * sound. Input is ignored until play.listening is set, and timer callbacks test hasSession before
 * they touch the session.
 */
#include "galactic/flight/controls.h"

#include <cmath>

#include "engine/runtime.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "frame/player_records.h"
#include "galactic/combat/contacts.h"
#include "galactic/combat/fire.h"
#include "galactic/common.h"
#include "galactic/world/lifecycle.h"
#include "galactic/session.h"

namespace galactic {

namespace {

// Adds the horizontal and vertical distances instead of taking the straight line: 30 across and 40
// down gives 70, not 50. A missing base gives 0, which reads as a knob at rest.
float deflection(const eng::ImagePtr& base, float x, float y) {
  return base ? std::abs(x - base->x) + std::abs(y - base->y) : 0;
}

void startThrustSound() {
  auto& s = session();
  // accelSound doubles as the flag that the loop is running, so the stream of move events from one
  // drag starts it once.
  if (s.play.accelSound) return;
  eng::PlayOptions o;
  o.channel = 14;
  o.loops = -1;
  s.play.accelSound = playNamed("accelsound", o);
  // When playNamed gives 0 the channel number is stored instead, so the flag still reads as on and
  // stopThrustSound does not return early.
  if (!s.play.accelSound) s.play.accelSound = 14;
}

void stopThrustSound() {
  auto& s = session();
  if (!s.play.accelSound) return;
  eng::stopSound(14);
  s.play.accelSound = 0;
}

void restartMusic() {
  auto& s = session();
  eng::stopSound(0);
  // The flag is cleared with the sound, so the next startThrustSound starts the loop afresh
  // instead of returning early.
  s.play.accelSound = 0;
  if (frame::checkedNumber(frame::app().mySettings, "music", 0, -1e9, 1e9) == 1) resumeSectorMusic();
}

void shrinkBack() {
  auto& s = session();
  if (!s.ship.player) return;
  eng::TransitionParams t;
  t.xScale = 0.75f;
  t.yScale = 0.75f;
  t.time = 1500;
  eng::transitionTo(s.ship.player, t, eng::Owners(s.visit));
}

// turboEnergy is a bound the ship's energy must exceed for turbotime. The stick passes 100 and the
// key 400, so at energy 250 the stick sets it and the key does not.
void thrustOn(double turboEnergy) {
  auto& s = session();
  s.ship.acceleration = s.ship.shipAcceleration;
  if (s.ship.energy > 100 && s.ship.player && s.ship.player->isShown()) s.ship.player->setFrame(2);
  s.ship.turbotime = s.ship.energy > turboEnergy;
}

void thrustOff() {
  auto& s = session();
  s.ship.turbotime = false;
  s.ship.turbotimer = 0;
  s.ship.acceleration = 0;
  stopThrustSound();
}

void followShip() {
  auto& s = session();
  if (s.ship.player && s.sector.tileMap && s.sector.tileMap->isOpen()) s.sector.tileMap->followWithView(s.ship.player);
}

void fireKey(const std::string& phase) {
  auto& s = session();
  if (phase == "down") {
    // A paused game fires nothing: the shot would land behind the window.
    if (s.ship.docked || s.play.pausemap) return;
    if (s.play.mode == 0 && s.play.fireButton) s.play.fireButton->setSize(130, 130);
    s.ship.autoAim = true;
    // The running timer turns away repeated down events while the key is held, and cooldown turns
    // away a new press made too soon after a release.
    if (!s.play.shootTapTimer && !s.ship.cooldown) {
      s.ship.cooldown = true;
      shootPrimary();
      s.play.shootTapTimer = eng::performWithDelay(s.ship.shootDelay, [](const eng::TimerEvent&) {
        if (!hasSession() || session().play.pausemap) return;
        session().ship.cooldown = true;
        shootPrimary();
      }, 0, eng::Owners(s.visit));
    }
    return;
  }
  // Release is handled even when docked or paused, so the repeating timer cannot be left running.
  // cooldown stays set for one more shootDelay: with a delay of 300, tapping quickly cannot fire
  // again until 300 after the release. An older cooldown timer is cancelled first, or it would
  // clear the flag too early.
  if (s.play.shootTapTimer) eng::cancelTimer(s.play.shootTapTimer);
  s.play.shootTapTimer = 0;
  if (s.play.cooldownTimer) eng::cancelTimer(s.play.cooldownTimer);
  s.play.cooldownTimer = after(s.ship.shootDelay, [] {
    if (!hasSession()) return;
    session().ship.cooldown = false;
    session().play.cooldownTimer = 0;
  });
  if (s.play.mode == 0 && s.play.fireButton) s.play.fireButton->setSize(135, 135);
}

}  // namespace

KeyControl keyControl(const std::string& k) {
  if (k == "left" || k == "a" || k == "leftShoulderButton1") return KeyControl::turnLeft;
  if (k == "right" || k == "d" || k == "rightShoulderButton1") return KeyControl::turnRight;
  if (k == "up" || k == "w" || k == "leftShift" || k == "buttonA" || k == "down") return KeyControl::thrust;
  if (k == "space" || k == "buttonB" || k == "0") return KeyControl::fire;
  if (k == "enter" || k == "return" || k == "buttonY") return KeyControl::missile;
  return KeyControl::none;
}

// Tells the caller whether the key is used up, not whether it did something: steering and firing
// keys act in onKeyEvent and still give false.
bool keyHandled(const std::string& k, const std::string& platform) {
  return k == "back" && (platform == "Android" || platform == "WinPhone");
}

void undock() {
  auto& s = session();
  s.ship.docked = false;
  saveGameData();
  setNewEnemyFocus();
  shrinkBack();
}

void checkJoystick(float x, float y) {
  auto& s = session();
  if (s.play.joystick) s.play.joystick->x = x, s.play.joystick->y = y;
  if (deflection(s.play.joystickBase, x, y) >= THRUST_DEFLECTION) {
    if (s.ship.docked) {
      // undock clears docked, so later moves of the same drag skip this block. restartMusic has to
      // come before startThrustSound, since it resets the flag that marks the thrust loop as
      // running.
      undock();
      restartMusic();
    }
    thrustOn(100);
    startThrustSound();
  } else {
    thrustOff();
  }
}

void rotatePlayer(float x, float y) {
  auto& s = session();
  if (!s.play.joystickBase || !s.ship.player) return;
  double dx = x - s.play.joystickBase->x, dy = y - s.play.joystickBase->y;
  // Near the centre the angle swings widely with tiny finger movements, so the ship keeps its
  // heading there.
  if (std::abs(dx) + std::abs(dy) <= TURN_DEFLECTION) return;
  double angle = std::atan2(dy, dx) * 180 / 3.14159265358979323846;
  // Without a value the difference counts as 0 and the ship keeps its present rotation.
  double diff = frame::smallestAngleDiff(s.ship.player->rotation, angle).value_or(0);
  eng::TransitionParams t;
  t.time = diff > 125 ? 200 : 1;
  t.rotation = float(s.ship.player->rotation - diff);
  eng::transitionTo(s.ship.player, t, eng::Owners(s.visit));
  // The shield is a separate object and gets the same transition, so it turns along with the hull.
  if (s.ship.playershield) eng::transitionTo(s.ship.playershield, t, eng::Owners(s.visit));
}

bool joystickTouched(const eng::TouchEvent& e) {
  auto& s = session();
  if (!s.play.listening) return false;
  auto& in = eng::rt().input();
  // Taken away (a passage or a warp), the knob answers nothing; a finger on
  // it keeps it, so the knob answers that finger once it is given back.
  if (!s.play.enablejoystick) {
    if (e.phase == eng::TouchPhase::Began || e.phase == eng::TouchPhase::Moved) in.setFocus(s.play.joystick, e.id);
    else in.clearFocus(e.id);
    return true;
  }
  if (e.phase == eng::TouchPhase::Began || e.phase == eng::TouchPhase::Moved) {
    in.setFocus(s.play.joystick, e.id);
    s.play.joystick->alpha = 0.5f;
    s.play.followTarget = 0;
    followShip();
    checkJoystick(e.x, e.y);
    rotatePlayer(e.x, e.y);
    return true;
  }
  // Any phase but Began and Moved ends the touch, a cancelled one included, so thrust and the
  // raised speed cap cannot outlast the finger.
  in.clearFocus(e.id);
  s.play.joystick->alpha = 0.6f;
  s.play.joystick->x = s.play.joystickBase->x;
  s.play.joystick->y = s.play.joystickBase->y;
  s.ship.angularVelocity = 0;
  thrustOff();
  s.ship.playerMaxSpeed = s.ship.shipMaxSpeed;
  s.ship.useTurbo = false;
  return true;
}

void checkFireButon(float x, float y) {
  auto& s = session();
  // Past AIM_DEFLECTION the knob follows the finger and the player aims; closer in, it snaps back
  // to its base and autoAim takes over.
  if (deflection(s.play.fireButtonBase, x, y) >= AIM_DEFLECTION) {
    s.play.fireButton->x = x, s.play.fireButton->y = y;
    s.ship.autoAim = false;
  } else {
    s.ship.autoAim = true;
    s.play.fireButton->x = s.play.fireButtonBase->x, s.play.fireButton->y = s.play.fireButtonBase->y;
  }
  // The first call fires at once and starts the repeating timer; further moves only change the aim
  // until release cancels it.
  if (!s.play.shootTimer) {
    shootPrimary();
    s.play.shootTimer = eng::performWithDelay(s.ship.shootDelay, [](const eng::TimerEvent&) {
      if (hasSession()) shootPrimary();
    }, 0, eng::Owners(s.visit));
  }
}

bool fireButtonTouched(const eng::TouchEvent& e) {
  auto& s = session();
  if (!s.play.listening) return false;
  s.ship.autoAim = false;
  auto& in = eng::rt().input();
  if (e.phase == eng::TouchPhase::Began) {
    in.setFocus(s.play.fireButton, e.id);
    s.play.fireButton->alpha = 0.5f;
    return true;
  }
  if (e.phase == eng::TouchPhase::Moved) {
    checkFireButon(e.x, e.y);
    return true;
  }
  in.clearFocus(e.id);
  s.play.fireButton->alpha = 0.9f;
  // Began fires nothing, so this call gives a plain tap its one shot. It also starts the timer in
  // that case, which is why the cancel must come after it.
  checkFireButon(e.x, e.y);
  if (s.play.shootTimer) eng::cancelTimer(s.play.shootTimer);
  s.play.shootTimer = 0;
  s.play.fireButton->x = s.play.fireButtonBase->x, s.play.fireButton->y = s.play.fireButtonBase->y;
  return true;
}

bool onKeyEvent(const eng::KeyEvent& e) {
  if (!hasSession() || !session().play.listening) return false;
  auto& s = session();
  bool down = e.phase == "down";
  switch (keyControl(e.keyName)) {
    case KeyControl::turnLeft:
    case KeyControl::turnRight:
      if (down) {
        s.play.followTarget = 0;
        followShip();
        // Left and right differ only in sign: with a shipTurnRate of 3, left sets 3 and right sets
        // -3, held until a key-up of either sets 0.
        s.ship.angularVelocity = keyControl(e.keyName) == KeyControl::turnLeft ? s.ship.shipTurnRate : -s.ship.shipTurnRate;
      } else {
        s.ship.angularVelocity = 0;
      }
      break;
    case KeyControl::thrust:
      if (down) {
        followShip();
        thrustOn(400);
        startThrustSound();
        if (s.ship.docked) {
          eng::stopSound(0);
          undock();
          restartMusic();
        }
      } else {
        thrustOff();
        s.ship.useTurbo = false;
        // The turbo cap goes with the turbo, or the ship would keep it free.
        s.ship.playerMaxSpeed = s.ship.shipMaxSpeed;
      }
      break;
    case KeyControl::fire: fireKey(e.phase); break;
    case KeyControl::missile:
      if (down && !s.play.pausemap) shootMissile();
      break;
    case KeyControl::none: break;
  }
  return keyHandled(e.keyName, eng::rt().device().platformName);
}

}  // namespace galactic
