#pragma once
// The play listeners and the frame loop, in their first form: starting them
// lifts the pause and runs the map step each frame (the view follows the
// ship); flight, fire, keys and world upkeep join with their own work.
namespace galactic {

void startListeners();
void stopListeners();
void frameLoop();

}  // namespace galactic
