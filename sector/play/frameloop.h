#pragma once
// The clock of sector play: the frame handler with its heavy half on every
// second frame, the orbit, dock and tractor-beam steps it calls, the status
// line, and the mission result record the result scene reads.
#include <string>

#include "frame/file.h"

namespace sector {

void sectorFrameLoop();
void orbitplayer();
void dockplayer();
// The tractor-beam event of the "tractor" row at slot i (from 1).
void tractorbeam(int i);
// Shows a text on the status line "cmd"; cleared 5500 ms after the first
// text shown since the last clear.
void updateStatus(const std::string& text);

// The heavy half's HUD step: bar widths and the two top labels.
double energyBarWidth(double energy, double maxenergy);
double shieldBarWidth(double shields, double maxshields);

// The mission result ("missionend.json") of the state as it stands.
frame::Table missionResult(bool win);
// The zeroed result written when a mission is entered.
void saveZeroResult();

}  // namespace sector
