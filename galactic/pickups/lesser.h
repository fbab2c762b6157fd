#pragma once
// The rules of the sector's lesser objects and the map's touch handlers
// (declared with the other rules in rules.h):
// - wrecks yield a crystal pod when shot apart, at most two a sector (the
//   settings list "wrecks" by sector); later ones only say so on every hit;
// - transports take damage but never die, and complain at their first hit;
// - a mission civilian starts its escort when the player's ship touches it,
//   draws enemy rings onto itself, turns at beacons, sets off colliders and
//   is paid for at a gate of frame 99;
// - asteroids drift with the shot that hit them; pods, mission cargo and
//   mines break under the player's torpedo;
// - taps on bases and near planets send the docking request, a touch on an
//   asteroid aims the mining laser, a tap on a civilian follows it.
// Bodies are only made or removed from a 50 ms timer, never inside the
// collision event.
#include "galactic/world/rules.h"
