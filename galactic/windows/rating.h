#pragma once
namespace galactic {
// Counts this start of galactic play and, at the fourth, asks for a rating.
void rateThis();
}  // namespace galactic
