#pragma once
// The orders window (the bridge of galactic play). While it is open the world
// is paused; whatever closes it from outside (a warp, the ship's end) does so
// through closeWindowCommand, which lifts that pause.
namespace galactic {

// The orders window: help, save, save and exit, exit, close. It pauses play.
void showWindowCommands2();
void closeWindowCommand();
// What the window's Save does; false (with a notice) when the save failed.
bool ordersSave();
}  // namespace galactic
