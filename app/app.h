#pragma once
// The composition root: the one place that knows every folder of the game.
// It registers the scenes of frame/, sector/, meta/ and galactic/ with the
// runtime and wires what spans them; no other folder reaches across.
namespace app {

// Registers every scene of the game with the current runtime. A scene
// already registered (a test's double, for one) is left as it is.
void registerScenes();
// Registers the scenes and runs the entry step, which ends at the splash.
void startGame();

}  // namespace app
