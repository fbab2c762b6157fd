#pragma once
// Favoured status at a place: it holds exactly when trade charges no tariff
// there, so the window never tells a rate trade does not give. Its price
// counts jobs to a lower ceiling than the status does, and a purchase writes
// a count that reaches the status in every sector.
namespace galactic {

bool favoured(double jobsCompleted, int sector);         // no tariff at trade
double jobsLeftForFavour(double jobsCompleted, int sector);  // min(1 + sector, 10) - completed
double favourPrice(int sector);                          // 2000 x min(1 + sector, 8)
double jobsAfterFavour(int sector);                      // min(2 + 2 x sector, 10)
// Not strict: credits equal to the price buy the status.
bool favourAffordable(double credits, double price);

}  // namespace galactic
