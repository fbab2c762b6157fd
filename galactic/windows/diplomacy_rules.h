#pragma once
// Favoured status at a place: the jobs it takes, the price in credits, and
// the count a purchase writes.
namespace galactic {

int jobsForFavour(int sector);          // min(1 + sector, 8)
double favourPrice(int sector);         // 2000 per job asked
double jobsAfterFavour(int sector);     // min(2 + 2 x sector, 10)
// Not strict: credits equal to the price buy the status.
bool favourAffordable(double credits, double price);

}  // namespace galactic
