#pragma once
// Small helpers shared by the services of sector play: the HUD actions,
// docking, repairs, warp, the saved game, the death ray and the windows.
#include <algorithm>
#include <optional>
#include <string>

#include "engine/display.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace sector::services {

// The player's quantium crystals; may be fractional (the battle computer
// drains halves).
inline double crystals() { return frame::records().settings().crystals(); }
inline void setCrystals(double c) { frame::records().settings().setCrystals(c); }

// Play has started: the listeners are on (2000 ms after the ship is placed)
// and have not been stopped for the end of play.
inline bool playStarted() {
  SectorRes* r = res();
  return r && r->frameHandler != 0;
}

// The tap guard comes down after ms, on the play session's clock.
inline void clearTapfirstLater(double ms) {
  after(ms, [] { sectorState().tapfirst = false; });
}

inline std::optional<eng::Vec2> playerPos() {
  auto& s = sectorState();
  return s.player ? s.player->position() : std::nullopt;
}

}  // namespace sector::services
