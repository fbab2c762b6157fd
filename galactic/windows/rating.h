#pragma once
// The rating prompt of galactic play, counted in the player's settings
// record: the runtime's rating call answers it (an in-game box on desktop).
namespace galactic {

// Counts this start of galactic play and, at the fourth, asks for a rating.
void rateThis();
}  // namespace galactic
