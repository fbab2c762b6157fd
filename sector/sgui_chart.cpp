// The sector chart window.
#include "sector/operations.h"
#include "sector/state.h"

namespace sector {

void showWindowChart() {}

void closeWindowChart() {
  auto& s = sectorState();
  s.showchart = false;
  s.joystickActive = true;
}

}  // namespace sector
