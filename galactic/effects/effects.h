#pragma once
// Short animated effects on the map; each removes itself when its run ends.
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
