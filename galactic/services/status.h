#pragma once
// The console's status line, cargo gauge, radar and incoming-message panel
// in their first forms: they show what the sector's set-up and start need
// (the entry line, the enemy summary, the hold, the welcome panel); the
// score counters, effects, blips and the full panel come with their own work.
#include <string>

#include "galactic/windows/panels.h"

namespace galactic {

// Shows a text on the status line `cmd` (nothing while energy is below 1);
// 7500 ms later the enemy summary returns, or while the ship is in a sun's
// radiation the radiation line. An empty text shows the summary.
void updateStatus(const std::string& text);
// The status line of a save that failed; the files keep the last saved game.
inline constexpr char SAVING_FAILED[] = "Saving failed: your last saved game is kept.";
inline constexpr const char* RADIATION_LINE = "INTENSE RADIATION READINGS..";
void updateEnemies();
// Reloads the hold from its file (empty when the file gives nothing, an
// unreadable one kept as "cg.json.bad") and sets the gauge `CARGO`.
void updateCargo();
bool updateRadar();

}  // namespace galactic
