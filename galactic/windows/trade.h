#pragma once
// The trade window over the planet window, and the cargo window the console
// opens, both working on the hold "cg.json".
namespace galactic {

// Reads "cg.json" into the app's hold (kept as held when there is no file);
// a file that does not decode or whose lots cannot be real is kept as
// "cg.json.bad" and the hold reads as empty.
void loadHold();

void showWindowTrade();
void closeWindowTrade();
// The trade window's handlers: a lot of the hold (place from 1), a good on
// sale (commodity number), the quantity slider, and BUY/SELL.
void chooseHoldLot(int place);
void chooseGood(int commodity);
void setTradeQuantity(double q);
void pressBuySell();

void showCargoWindow();
void chooseCargoLot(int place);
void jettisonItem();
void closeCargoWindow();

}  // namespace galactic
