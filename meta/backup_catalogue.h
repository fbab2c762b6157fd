#pragma once
// What the backup needs of the upgrade shop's catalogue: the copy held since
// the shop loaded it (none before), and its growth steps. The catalogue is
// the shop's; these only reach it.
#include <optional>

#include "frame/file.h"

namespace meta {

std::optional<frame::Table> heldCatalogue();
// Replaces the held copy; none: no catalogue is held until the shop loads it.
void holdCatalogue(std::optional<frame::Table> t);
// Every growth step of the catalogue, in order, for the fleet it serves.
void growCatalogue(frame::Table& upgrades, const frame::Table& ships);

}  // namespace meta
