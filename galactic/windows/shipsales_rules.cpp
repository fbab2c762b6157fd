/*
 * Side-effect-free rules behind ship sales: stepping through fleet rows, prices, and which owned
 * row may be sold or flown, read from the fleet's owned marks.
 */
#include "galactic/windows/shipsales_rules.h"

#include "frame/records.h"

namespace galactic {

namespace {
bool owned(const frame::Table& fleet, int row) {
  return frame::textField(frame::rowAt(fleet, row), frame::gship::OWNED) == "yes";
}
}  // namespace

int browseShip(int row, int step) {
  int r = row + step;
  if (r < 1) return SALE_ROWS;
  if (r > SALE_ROWS) return 1;
  return r;
}

bool shipAffordable(double credits, double price) { return price <= credits; }
double saleOffer(double price) { return price * 0.25; }

int ownedShipsInRange(const frame::Table& fleet) {
  int n = 0;
  for (int r = 1; r <= SALE_ROWS; ++r) n += owned(fleet, r) ? 1 : 0;
  return n;
}

bool shipSellable(const frame::Table& fleet, int row) { return owned(fleet, row) && ownedShipsInRange(fleet) > 1; }

// Later owned rows overwrite earlier ones: with rows 3 and 7 owned, 7 is returned even if current
// is 3.
int flownAfterSale(const frame::Table& fleet, int current) {
  int flown = current;
  for (int r = 1; r <= SALE_ROWS; ++r)
    if (owned(fleet, r)) flown = r;
  return flown;
}

}  // namespace galactic
