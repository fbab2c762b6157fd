#pragma once
// The console's status line (a text for 7.5 s, then the enemy summary) and
// the cargo gauge. The status texts are the system's own; the radar is
// flight/radar.h's, the incoming-message panel windows/panels.h's.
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

}  // namespace galactic
