#pragma once
namespace galactic {
// The orders window: help, save, save and exit, exit, close. It pauses play.
void showWindowCommands2();
void closeWindowCommand();
// What the window's Save does; false (with a notice) when the save failed.
bool ordersSave();
}  // namespace galactic
