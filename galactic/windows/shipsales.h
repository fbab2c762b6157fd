#pragma once
// Ship sales over the shipyard window: browse the fleet, buy, sell, and fly
// the chosen ship when the window closes.
namespace galactic {

void showWindowShipSales();
void loadNewShip(int row, int direction);
void browseShips(int step);
void shipSalesMenuPress(int cell);
void showShipResponse(double amount);
void showShipMessage(const char* text);
void buyShip();
void sellShip();
void closeWindowShipSales();
int shipCounter();

}  // namespace galactic
