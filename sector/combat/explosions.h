#pragma once
// Explosions, starbase and star destruction, the ship's death and the end of
// play. The end hands over to the result scene through its result record.
// Positions in map units.
#include "engine/display.h"

namespace sector {

void explodePlayer();
void theendding();
void gotoEnding(bool win);
void explodeStarbase(int slot);
void tinyexplosion(double x, double y);
eng::SpritePtr spawnexplosion(bool large);
void explosion(double x, double y);
void playerexplosion(double x, double y);
void explodeBehemoth(double x, double y);
void deathrayexplosion(int slot, double x, double y);
void supernova(int slot);
void relocatePlayerDeath(int slot);

}  // namespace sector
