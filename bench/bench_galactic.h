#pragma once
// Drives galactic play into full battle for the frame benchmark, in the
// sector with the most on its map: every enemy ship closes in and fires,
// every turret is engaged (hostile ones at the ship, friendly ones at an
// enemy), transports and pirates fly, and the ship fires its beam and its
// missiles in turn. Uses only the game's own operations and rules.
namespace bench {

// The sector whose tables place the most ships, objects and asteroids.
int busiestGalacticSector();
void startGalacticBattle();
// Called before each benchmark frame with the frame's number.
void keepGalacticBattleGoing(int frame);

}  // namespace bench
