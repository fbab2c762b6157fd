#pragma once
// The store, scene "buy": the player's balances and the exchange of crystals
// for credits. Its BACK always leads to the hub, whichever scene led here.
namespace meta {

constexpr double CREDITS_PER_CRYSTAL = 100;

// The balances after exchanging `chosen` crystals: crystals never below 0,
// both rounded down to whole numbers (a fraction of a crystal is dropped,
// not exchanged).
struct Balances {
  double crystals = 0, credits = 0;
};
Balances exchangeCrystals(Balances from, double chosen);

void registerBuyScene();

}  // namespace meta
