#pragma once
// Numbers put into texts: the shortest form with at most 14 significant
// digits, no trailing zeros, no decimal point when whole (7000, 2260.1).
#include <string>

namespace eng {

std::string formatNumber(double v);

}  // namespace eng
