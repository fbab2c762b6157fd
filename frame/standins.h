#pragma once
// Screens of the hub that are not in the game yet stand in as a plain page
// with their title and a way back, so every entry of the hub leads somewhere
// and returns the way the real screen will.
namespace frame {

// "upgrade", "shipyard" and "buy".
void registerStandInScenes();

}  // namespace frame
