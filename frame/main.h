#pragma once
// The first scene the executable enters.
namespace frame {
void registerDemoScene();
// Registers the game's scenes and enters the first one.
void startGame();
}  // namespace frame
