#include "galactic/flight/controls.h"

#include <cmath>

#include "engine/runtime.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "frame/player_records.h"
#include "galactic/combat/fire.h"
#include "galactic/world/lifecycle.h"
#include "galactic/world/rules.h"
#include "galactic/session.h"

namespace galactic {

namespace {

float deflection(const eng::ImagePtr& base, float x, float y) {
  return base ? std::abs(x - base->x) + std::abs(y - base->y) : 0;
}

void startThrustSound() {
  auto& s = session();
  if (s.accelSound) return;
  eng::PlayOptions o;
  o.channel = 14;
  o.loops = -1;
  s.accelSound = playNamed("accelsound", o);
  if (!s.accelSound) s.accelSound = 14;
}

void stopThrustSound() {
  auto& s = session();
  if (!s.accelSound) return;
  eng::stopSound(14);
  s.accelSound = 0;
}

void restartMusic() {
  auto& s = session();
  eng::stopSound(0);
  s.accelSound = 0;
  if (frame::checkedNumber(frame::app().mySettings, "music", 0, -1e9, 1e9) == 1 && s.space) {
    eng::PlayOptions o;
    o.channel = 24;
    o.loops = -1;
    s.startgamemusic = eng::playSound(s.space, o, eng::Owners(s.visit));
  }
}

void shrinkBack() {
  auto& s = session();
  if (!s.player) return;
  eng::TransitionParams t;
  t.xScale = 0.75f;
  t.yScale = 0.75f;
  t.time = 1500;
  eng::transitionTo(s.player, t, eng::Owners(s.visit));
}

void thrustOn(double turboEnergy) {
  auto& s = session();
  s.acceleration = s.shipAcceleration;
  if (s.energy > 100 && s.player && s.player->isShown()) s.player->setFrame(2);
  s.turbotime = s.energy > turboEnergy;
}

void thrustOff() {
  auto& s = session();
  s.turbotime = false;
  s.turbotimer = 0;
  s.acceleration = 0;
  stopThrustSound();
}

void followShip() {
  auto& s = session();
  if (s.player && s.tileMap && s.tileMap->isOpen()) s.tileMap->followWithView(s.player);
}

void fireKey(const std::string& phase) {
  auto& s = session();
  if (phase == "down") {
    // A paused game fires nothing: the shot would land behind the window.
    if (s.docked || s.pausemap) return;
    if (s.mode == 0 && s.fireButton) s.fireButton->setSize(130, 130);
    s.autoAim = true;
    if (!s.shootTapTimer && !s.cooldown) {
      s.cooldown = true;
      shootPrimary();
      s.shootTapTimer = eng::performWithDelay(s.shootDelay, [](const eng::TimerEvent&) {
        if (!hasSession() || session().pausemap) return;
        session().cooldown = true;
        shootPrimary();
      }, 0, eng::Owners(s.visit));
    }
    return;
  }
  if (s.shootTapTimer) eng::cancelTimer(s.shootTapTimer);
  s.shootTapTimer = 0;
  if (s.cooldownTimer) eng::cancelTimer(s.cooldownTimer);
  s.cooldownTimer = after(s.shootDelay, [] {
    if (!hasSession()) return;
    session().cooldown = false;
    session().cooldownTimer = 0;
  });
  if (s.mode == 0 && s.fireButton) s.fireButton->setSize(135, 135);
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

bool keyHandled(const std::string& k, const std::string& platform) {
  return k == "back" && (platform == "Android" || platform == "WinPhone");
}

void undock() {
  auto& s = session();
  s.docked = false;
  saveGameData();
  setNewEnemyFocus();
  shrinkBack();
}

void checkJoystick(float x, float y) {
  auto& s = session();
  if (s.joystick) s.joystick->x = x, s.joystick->y = y;
  if (deflection(s.joystickBase, x, y) >= THRUST_DEFLECTION) {
    if (s.docked) {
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
  if (!s.joystickBase || !s.player) return;
  double dx = x - s.joystickBase->x, dy = y - s.joystickBase->y;
  if (std::abs(dx) + std::abs(dy) <= TURN_DEFLECTION) return;
  double angle = std::atan2(dy, dx) * 180 / 3.14159265358979323846;
  double diff = frame::smallestAngleDiff(s.player->rotation, angle).value_or(0);
  eng::TransitionParams t;
  t.time = diff > 125 ? 200 : 1;
  t.rotation = float(s.player->rotation - diff);
  eng::transitionTo(s.player, t, eng::Owners(s.visit));
  if (s.playershield) eng::transitionTo(s.playershield, t, eng::Owners(s.visit));
}

bool joystickTouched(const eng::TouchEvent& e) {
  auto& s = session();
  if (!s.listening) return false;
  auto& in = eng::rt().input();
  // Taken away (a passage or a warp), the knob answers nothing; a finger on
  // it keeps it, so the knob answers that finger once it is given back.
  if (!s.enablejoystick) {
    if (e.phase == eng::TouchPhase::Began || e.phase == eng::TouchPhase::Moved) in.setFocus(s.joystick, e.id);
    else in.clearFocus(e.id);
    return true;
  }
  if (e.phase == eng::TouchPhase::Began || e.phase == eng::TouchPhase::Moved) {
    in.setFocus(s.joystick, e.id);
    s.joystick->alpha = 0.5f;
    s.followTarget = 0;
    followShip();
    checkJoystick(e.x, e.y);
    rotatePlayer(e.x, e.y);
    return true;
  }
  in.clearFocus(e.id);
  s.joystick->alpha = 0.6f;
  s.joystick->x = s.joystickBase->x;
  s.joystick->y = s.joystickBase->y;
  s.angularVelocity = 0;
  thrustOff();
  s.playerMaxSpeed = s.shipMaxSpeed;
  s.useTurbo = false;
  return true;
}

void checkFireButon(float x, float y) {
  auto& s = session();
  if (deflection(s.fireButtonBase, x, y) >= AIM_DEFLECTION) {
    s.fireButton->x = x, s.fireButton->y = y;
    s.autoAim = false;
  } else {
    s.autoAim = true;
    s.fireButton->x = s.fireButtonBase->x, s.fireButton->y = s.fireButtonBase->y;
  }
  if (!s.shootTimer) {
    shootPrimary();
    s.shootTimer = eng::performWithDelay(s.shootDelay, [](const eng::TimerEvent&) {
      if (hasSession()) shootPrimary();
    }, 0, eng::Owners(s.visit));
  }
}

bool fireButtonTouched(const eng::TouchEvent& e) {
  auto& s = session();
  if (!s.listening) return false;
  s.autoAim = false;
  auto& in = eng::rt().input();
  if (e.phase == eng::TouchPhase::Began) {
    in.setFocus(s.fireButton, e.id);
    s.fireButton->alpha = 0.5f;
    return true;
  }
  if (e.phase == eng::TouchPhase::Moved) {
    checkFireButon(e.x, e.y);
    return true;
  }
  in.clearFocus(e.id);
  s.fireButton->alpha = 0.9f;
  checkFireButon(e.x, e.y);
  if (s.shootTimer) eng::cancelTimer(s.shootTimer);
  s.shootTimer = 0;
  s.fireButton->x = s.fireButtonBase->x, s.fireButton->y = s.fireButtonBase->y;
  return true;
}

bool onKeyEvent(const eng::KeyEvent& e) {
  if (!hasSession() || !session().listening) return false;
  auto& s = session();
  bool down = e.phase == "down";
  switch (keyControl(e.keyName)) {
    case KeyControl::turnLeft:
    case KeyControl::turnRight:
      if (down) {
        s.followTarget = 0;
        followShip();
        s.angularVelocity = keyControl(e.keyName) == KeyControl::turnLeft ? s.shipTurnRate : -s.shipTurnRate;
      } else {
        s.angularVelocity = 0;
      }
      break;
    case KeyControl::thrust:
      if (down) {
        followShip();
        thrustOn(400);
        startThrustSound();
        if (s.docked) {
          eng::stopSound(0);
          undock();
          restartMusic();
        }
      } else {
        thrustOff();
        s.useTurbo = false;
        // The turbo cap goes with the turbo, or the ship would keep it free.
        s.playerMaxSpeed = s.shipMaxSpeed;
      }
      break;
    case KeyControl::fire: fireKey(e.phase); break;
    case KeyControl::missile:
      if (down && !s.pausemap) shootMissile();
      break;
    case KeyControl::none: break;
  }
  return keyHandled(e.keyName, eng::rt().device().platformName);
}

}  // namespace galactic
