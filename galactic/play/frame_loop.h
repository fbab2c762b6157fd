#pragma once
#include <string>
namespace galactic {
// One frame of galactic play, in its fixed order.
void galacticFrame();
// Width of a console bar for a value and its maximum.
double barWidth(double value, double maximum, double fullWidth);
// The speed readout for |vx| + |vy|.
std::string speedText(double speed);
}  // namespace galactic
