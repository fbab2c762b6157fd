#pragma once
// The play mode now running, as the screens outside it see it. The hub's
// exit box pauses play while it asks and lifts only the pause it made; it
// does so through this hook, never through a play mode's own state. A play
// scene sets the hook when it loads and clears it when it is destroyed, so
// outside play there is none.
#include <functional>

namespace frame {

struct RunningPlay {
  std::function<bool()> isPaused;
  std::function<void(bool)> setPaused;
};

// Held by the app state of the current runtime.
void setRunningPlay(RunningPlay hook);
void clearRunningPlay();
// The hook, or null while no play mode runs.
const RunningPlay* runningPlay();

}  // namespace frame
