#include "app/app.h"

#include "frame/main.h"
#include "frame/standins.h"
#include "galactic/gstartup.h"
#include "meta/rank.h"
#include "meta/settings.h"
#include "sector/mission_screens.h"
#include "sector/startup.h"

namespace app {

void registerScenes() {
  frame::registerFrameScenes();
  sector::registerMissionScreens();
  sector::registerSectorScenes();
  galactic::registerGalacticScenes();
  meta::registerSettingsScene();
  meta::registerRankScene();
  // Last: a stand-in fills only a scene no folder has built yet.
  frame::registerStandInScenes();
}

void startGame() {
  registerScenes();
  frame::entryStep();
}

}  // namespace app
