/*
 * Works out favoured status and its price from a sector number and a job count; in sector 3 the
 * price is 8000 and a purchase leaves 8 jobs counted.
 */
#include "galactic/windows/diplomacy_rules.h"

#include <algorithm>

#include "galactic/windows/trade_rules.h"

namespace galactic {

bool favoured(double jobsCompleted, int sector) { return tariffRate(jobsCompleted, sector) == 0; }
double jobsLeftForFavour(double jobsCompleted, int sector) { return tariffFreeJobs(sector) - jobsCompleted; }
double favourPrice(int sector) { return 2000.0 * std::min(1 + sector, 8); }
double jobsAfterFavour(int sector) { return std::min(2 + 2 * sector, 10); }
bool favourAffordable(double credits, double price) { return credits >= price; }

}  // namespace galactic
