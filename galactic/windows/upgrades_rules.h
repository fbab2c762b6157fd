#pragma once
// Ship upgrade levels: their price and the figure a level gives.
#include <string>

#include "frame/file.h"
#include "galactic/world/ship_figures.h"

namespace galactic {

constexpr int UPGRADE_KINDS = 10;  // the top level is with the ship figures

const std::string& upgradeText(int kind);
int upgradeBaseField(int kind);
double upgradePrice(int ship, double level, double factor, int kind);
// A kind's price factor (fields 53 to 62): below 0 reads as 0, so no price
// falls under the ship's own share and a purchase never pays the player.
double upgradePriceFactor(const frame::Table& row, int kind);
// Strict: credits equal to the price are refused; a fractional price costs
// the next whole credit.
bool upgradeAffordable(double credits, double price);
double creditsAfterUpgrade(double credits, double price);
// The figure of a kind at the row's level: base + level x gain.
double upgradeFigure(const frame::Table& row, int kind);
// The figure as a line shows it when the window opens: rounded, and ten
// times that for the two speed kinds.
double shownFigure(const frame::Table& row, int kind);

}  // namespace galactic
