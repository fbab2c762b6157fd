#pragma once
// Ship sales over the galactic fleet: browsing, buying, selling and which
// owned row is flown afterwards.
#include "frame/file.h"

namespace galactic {

// The browser's rows: the sector fleet's count, since one index serves both fleets.
constexpr int SALE_ROWS = 20;

int browseShip(int row, int step);  // wraps within 1 to 20
// Not strict: credits equal to the price buy the ship.
bool shipAffordable(double credits, double price);
double saleOffer(double price);
int ownedShipsInRange(const frame::Table& fleet);
// Selling the last owned ship would leave nothing to fly.
bool shipSellable(const frame::Table& fleet, int row);
// The last owned row of 1 to 20 after a sale, or the current one when none.
int flownAfterSale(const frame::Table& fleet, int current);

}  // namespace galactic
