#pragma once
// The bridge window's rules that need no window.

namespace sector {

// The bridge's backdrop picture number for mission m: 1 to 15 over and over
// for missions 1 to 60, 16 to 30 for 61 to 75, 31 for 76.
int bridgeBackdrop(int m);

bool showWindowCommands();
void closeWindowCommand();
void showGalacticMap();

}  // namespace sector
