#pragma once
// The flight controls: joystick, fire knob and the key table (keyboard and
// gamepad). Handlers only set the flight values; the frame loop applies them.
#include <string>

#include "engine/input.h"

namespace galactic {

enum class KeyControl { none, turnLeft, turnRight, thrust, fire, missile };
KeyControl keyControl(const std::string& keyName);
// The key listener's answer: true only for the back key where the device has one.
bool keyHandled(const std::string& keyName, const std::string& platform);

constexpr double THRUST_DEFLECTION = 70, TURN_DEFLECTION = 20, AIM_DEFLECTION = 60;

bool joystickTouched(const eng::TouchEvent& e);
void checkJoystick(float x, float y);
void rotatePlayer(float x, float y);
bool fireButtonTouched(const eng::TouchEvent& e);
void checkFireButon(float x, float y);
bool onKeyEvent(const eng::KeyEvent& e);
void undock();

}  // namespace galactic
