#pragma once
// The pilot's statistics window, read from the settings record's counters,
// and the two figures it derives from them.
#include <string>

namespace galactic {

void showWindowStats();
void closeWindowStats();
std::string reputationWord(double reputation);
int accuracyPercent(double hits, double fired);
}  // namespace galactic
