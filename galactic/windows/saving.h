#pragma once
// What a trade, purchase or sale changes is saved all or nothing: the
// changed copies of the records are written in order, and when a write
// fails, the files already written get their previous content back. Only
// when every write succeeded do the held copies take the changes, so credits,
// the hold and the fleet never move without being saved.
#include <string>
#include <vector>

#include "frame/file.h"
#include "frame/player_records.h"

namespace galactic {

struct RecordChange {
  frame::Record record;
  frame::Table changed;
};
bool saveAllOrNothing(const std::vector<RecordChange>& changes);

// The texts of a purchase or a sale that could not be saved; the first as
// the hub's shops say it.
std::string purchaseNotSaved();
inline constexpr char SALE_NOT_SAVED[] = "The sale could not be saved. Nothing was changed.";

}  // namespace galactic
