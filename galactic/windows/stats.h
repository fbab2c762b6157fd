#pragma once
#include <string>
namespace galactic {
void showWindowStats();
void closeWindowStats();
std::string reputationWord(double reputation);
int accuracyPercent(double hits, double fired);
}  // namespace galactic
