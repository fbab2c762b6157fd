#pragma once
// The sector chart window: the 8 x 8 quadrant grid, the choice of a warp
// destination and the warp button. Play is not paused behind it.

namespace sector {

void showWindowChart();
void closeWindowChart();

}  // namespace sector
