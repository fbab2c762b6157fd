#include "galactic/windows/saving.h"

#include "engine/log.h"
#include "frame/translations.h"

namespace galactic {

bool saveAllOrNothing(const std::vector<RecordChange>& changes) {
  std::vector<frame::Table> previous;
  for (const auto& c : changes) {
    // The file as it is now; the held copy when the file reads as nothing.
    frame::Table before = frame::PlayerRecords::fresh(c.record).value_or(frame::records().held(c.record));
    if (!frame::PlayerRecords::write(c.record, c.changed)) {
      for (size_t j = previous.size(); j-- > 0;)
        if (!frame::PlayerRecords::write(changes[j].record, previous[j]))
          eng::logLine(std::string("galactic: ") + frame::fileOf(changes[j].record) + " could not be written back");
      return false;
    }
    previous.push_back(std::move(before));
  }
  for (const auto& c : changes) frame::records().held(c.record) = c.changed;
  return true;
}

std::string purchaseNotSaved() { return frame::tr("The purchase could not be saved. Nothing was charged."); }

}  // namespace galactic
