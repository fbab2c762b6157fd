#pragma once
// The help window, opened from the bridge; it pauses play while it shows.

namespace sector {

void showWindowHelp();
void closeWindowHelp();

}  // namespace sector
