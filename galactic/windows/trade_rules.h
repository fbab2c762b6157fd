#pragma once
// The hold's bookkeeping and the trade window's sums, as plain functions over
// the hold table (a list of six-field lots) so their boundaries can be
// checked without a window.
#include <optional>
#include <string>

#include "frame/file.h"
#include "galactic/content/galaxy_content.h"

namespace galactic {

// The completed jobs after which a place charges no tariff: min(1 + sector, 10).
int tariffFreeJobs(int sector);
// 0 once the place's completed jobs reach tariffFreeJobs, else 10.
int tariffRate(double jobsCompleted, int sector);

struct TradeSum {
  double base = 0, tariff = 0, total = 0;
};
// Selling turns the tariff into a deduction; the total is what changes hands.
TradeSum tradeSum(double price, double quantity, int ratePercent, bool selling);
// The most that can be bought: whole units that fit the free room.
double buyableQuantity(double wanted, double freeRoom);

// A lot: icon commodity, commodity, name, first unit price, quantity, first value.
frame::Table makeLot(int commodity, const std::string& name, double price, double quantity);
// A lot's commodity (field 1 or 2) when it is a whole 1 to 38, else 0; its
// quantity reads through lotQuantity.
int lotCommodity(const frame::Table& lot, int field);
// Adds to every held lot of that name, or appends the lot.
void mergeLot(frame::Table& hold, const frame::Table& lot);
// Takes quantity from lot `place` (from 1); the lot goes when none is left.
void takeFromLot(frame::Table& hold, int place, double quantity);
double holdInUse(const frame::Table& hold);
// The most a flyable galactic ship (fleet rows 1 to 20 as shipped) can hold:
// its cargo field plus every level of Cargo upgrades.
double largestHold();
// Whether a hold's lots can be real: a list of no more lots than there are
// commodities (lots merge by the commodity's name), each of a commodity 1 to 38 and a quantity above 0, together at most the
// largest hold and one unit (a change of ship keeps the hold; a pick-up can
// overshoot by less than a unit). Any other hold is damage.
bool holdIsReal(const frame::Table& hold);
double fillRatio(const frame::Table& hold, double capacity);
std::string fillText(double ratio);  // "Cargo: 42%"; at most 10^15 %

struct BestPrice {
  double value = 0;
  const MapObjectRow* place = nullptr;
};
// The largest price of the commodity anywhere; place is none when the best
// row's object is no planet or base.
BestPrice bestPrice(const GalaxyContent& content, int commodity);

}  // namespace galactic
