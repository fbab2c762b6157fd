/*
 * Adds each folder's scenes to the runtime, then runs the entry step; registration comes first
 * because that step moves on to a scene, which has to be known by then.
 */
#include "app/app.h"

#include "frame/main.h"
#include "galactic/gstartup.h"
#include "meta/rank.h"
#include "meta/settings.h"
#include "meta/shop_scenes.h"
#include "sector/missions/screens.h"
#include "sector/startup.h"

namespace app {

void registerScenes() {
  frame::registerFrameScenes();
  sector::registerMissionScreens();
  sector::registerSectorScenes();
  galactic::registerGalacticScenes();
  meta::registerSettingsScene();
  meta::registerRankScene();
  meta::registerShopScenes();
}

void startGame() {
  registerScenes();
  frame::entryStep();
}

}  // namespace app
