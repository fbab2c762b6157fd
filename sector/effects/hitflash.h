#pragma once
// A hit on the player's ship shows on the ship itself: the hull flares red
// for a moment, shields up or down, so a player sees every hit even in the
// thick of a battle.
namespace sector {

// How long the hull stays red after a hit, in ms.
constexpr double HIT_FLASH_MS = 200;

// Called on every hit that damages the ship. A hit during a flash starts it over.
void flashPlayerHit();

}  // namespace sector
