/*
 * Loads the stored catalogue or starts the default one, then grows, repairs and saves it before
 * the caller gets it.
 */
#include "engine/log.h"
#include "frame/player_records.h"
#include "meta/upgrade_catalogue.h"

namespace meta {

Table loadCatalogue() {
  auto got = frame::loadTable2Status(frame::files::UPGRADES);
  Table rows;
  bool created = false;
  if (got.table && got.table->is_array()) {
    rows = std::move(*got.table);
  } else {
    // A missing or empty file holds nothing worth keeping, so only other failures, or content that
    // is no list, set it aside.
    if (got.status != frame::LoadStatus::missing && got.status != frame::LoadStatus::empty) {
      eng::logLine(std::string("upgrade catalogue unreadable, kept as ") + frame::files::UPGRADES + ".bad");
      frame::setAsideAsBad(frame::files::UPGRADES);
    }
    rows = defaultCatalogue();
    created = true;
  }
  bool grown = growCatalogue(rows) > 0;
  // Rows are checked where growth leaves them, so each is judged as its kind.
  if (!created && repairCatalogue(rows) > 0) {
    eng::logLine(std::string("upgrade catalogue rows out of range repaired; the file kept as ") +
                 frame::files::UPGRADES + ".bad");
    // Has to come before the save below, which writes the repaired rows under the same file name.
    frame::setAsideAsBad(frame::files::UPGRADES);
    created = true;
  }
  if (grown || created) saveCatalogue(rows);
  return rows;
}

bool saveCatalogue(const Table& rows) { return frame::saveTable2(rows, frame::files::UPGRADES); }

}  // namespace meta
