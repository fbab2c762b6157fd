#include "app/app.h"

#include "frame/main.h"
#include "frame/standins.h"
#include "sector/missions/screens.h"
#include "sector/startup.h"

namespace app {

void registerScenes() {
  frame::registerFrameScenes();
  sector::registerMissionScreens();
  sector::registerSectorScenes();
  // Last: a stand-in fills only a scene no folder has built yet.
  frame::registerStandInScenes();
}

void startGame() {
  registerScenes();
  frame::entryStep();
}

}  // namespace app
