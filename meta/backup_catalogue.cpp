#include "meta/backup_catalogue.h"

namespace meta {

// Until the shop's catalogue is in the game no copy is ever held and a
// restored catalogue is written as the backup had it.
std::optional<frame::Table> heldCatalogue() { return std::nullopt; }
void holdCatalogue(std::optional<frame::Table>) {}
void growCatalogue(frame::Table&, const frame::Table&) {}

}  // namespace meta
