#pragma once
// The upgrade shop, scene "upgrade": buys upgrade levels for the fleet ship
// at `shipselect` and renames it. Its load step (the scene's constructor)
// loads the fleet copy and grows the catalogue; the scene removes itself on
// every way out, so that step runs on each entry.
namespace meta {

void registerUpgradeScene();

}  // namespace meta
