#include "frame/app_state.h"

#include "engine/runtime.h"

namespace frame {

AppState& app() {
  // Held by the runtime, so every fresh runtime (every test) starts clean.
  auto& slot = eng::rt().gameState();
  if (!slot) slot = std::make_shared<AppState>();
  return *static_cast<AppState*>(slot.get());
}

void resetApp() { app() = AppState{}; }

void setRunningPlay(RunningPlay hook) { app().runningPlay = std::move(hook); }
void clearRunningPlay() { app().runningPlay.reset(); }
const RunningPlay* runningPlay() {
  auto& p = app().runningPlay;
  return p ? &*p : nullptr;
}

}  // namespace frame
