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
// A star's strength is spent: it grows to twice its placed size, then its
// supernova grows it to six times that size.
void collapseStar(int slot);
void supernova(int slot, float placedX, float placedY);
// The teleport the end of play promised, to the starbase in `slot` of
// `starbases`: docked there with full energy and play going on. When that
// base has fallen since, another standing one takes it in; when none stands,
// the mission is lost as at the end of play.
void relocatePlayerDeath(int slot);

}  // namespace sector
