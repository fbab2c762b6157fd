#pragma once
// Flight controls and radar: the joystick turns the ship and sets its drift,
// the per-frame move turns the drift into a glide, the fire button fires once
// and then repeatedly while held. Times in ms, positions in map units.
#include "engine/input.h"

namespace sector {

// Every frame: the ship's move; keeps the shield picture on the ship.
void movePlayer();
bool joystickTouched(const eng::TouchEvent& e);
bool fireButtonTouched(const eng::TouchEvent& e);
// Every heavy tick: the radar's blips.
void updateRadar();

void checkJoystick(float x, float y);
void rotatePlayer(float x, float y);
void checkFireButon(const eng::TouchEvent& e);
void shootTapListener();
// Impulse times in ms by rating, before the 100 every move adds; engine
// damage lengthens them.
double joystickGlideTime(int impulse, int engineDamage);
double tapMoveTime(int impulse, int engineDamage);

}  // namespace sector
