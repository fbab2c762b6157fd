#include "galactic/windows/diplomacy_rules.h"

#include <algorithm>

namespace galactic {

int jobsForFavour(int sector) { return std::min(1 + sector, 8); }
double favourPrice(int sector) { return 2000.0 * jobsForFavour(sector); }
double jobsAfterFavour(int sector) { return std::min(2 + 2 * sector, 10); }
bool favourAffordable(double credits, double price) { return credits >= price; }

}  // namespace galactic
