/*
 * Registers the hub's three shop scenes through their own register functions.
 */
#include "meta/shop_scenes.h"

#include "meta/buy.h"
#include "meta/shipyard.h"
#include "meta/upgrade.h"

namespace meta {

void registerShopScenes() {
  registerUpgradeScene();
  registerShipyardScene();
  registerBuyScene();
}

}  // namespace meta
