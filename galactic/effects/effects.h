#pragma once
// Short animated effects on the map, each with its sound; each removes itself
// when its run ends. explodePlayer also hides the ship (it stays on the map);
// the windows the ship's end closes are the death road's (services/console.h).
#include <string>

#include "engine/display.h"

namespace galactic {

eng::SpritePtr spawnexplosion(bool big);
void explosion(float x, float y);
void tinyexplosion(float x, float y);
void tinysparks(float x, float y, const std::string& size = "");
void playerexplosion(float x, float y);
void explodeBig(float x, float y);
void explodePlayer();

}  // namespace galactic
