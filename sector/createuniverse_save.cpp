// The sector's saved game "<mission number>stplayer.json".
#include "sector/createuniverse.h"
#include "sector/operations.h"
#include "sector/state.h"

namespace sector {

// Until the restore exists a continued mission is a fresh sector that
// waits for the continuation to start it.
void loadGame(const std::string&) {
  buildFreshSector();
  sectorState().pausemap = true;
}

void saveGameData() {}

}  // namespace sector
