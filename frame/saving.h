#pragma once
// Records that change together are saved all or nothing: the new tables are
// written in order, and when a write fails, the files already written get
// back the bytes they held (or go again, when they did not exist). Only when
// every write succeeded do the copies held in memory take the changes, so
// credits, holds, fleets and a restore never move without being saved.
#include <string>
#include <vector>

#include "frame/file.h"
#include "frame/player_records.h"

namespace frame {

struct RecordChange {
  // A record the app state holds: its held copy takes the table on success.
  RecordChange(Record r, Table t);
  // A file alone (a fresh copy the screen changed, a record nobody holds):
  // only the file changes.
  RecordChange(std::string file, Table t);

  std::string file;
  Table changed;
  Table* held = nullptr;  // the app state's copy; outlives the call
};

// True when every table was written; false when one write failed, every
// file then as it was before the call and no held copy changed.
bool saveAllOrNothing(const std::vector<RecordChange>& changes);

}  // namespace frame
