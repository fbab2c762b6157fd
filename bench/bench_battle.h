#pragma once
// Drives a sector mission into full battle for the frame benchmark: every
// enemy engaged, the ship firing and burning. Uses only the game's own
// operations, so what it measures is what a player's battle costs.
namespace bench {

void startBenchBattle();
// Called before each benchmark frame with the frame's number.
void keepBenchBattleGoing(int frame);

}  // namespace bench
