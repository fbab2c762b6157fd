// The cargo hold, "cg.json", as galactic play reads it and the trade window
// works on it: the room in use, the fill bar's text, a bought lot merged in
// and every lot sold off again. Whatever the file held, the sums stay finite
// and selling a whole lot takes it out of the hold.
#include <cmath>

#include "frame/player_records.h"
#include "frame/records.h"
#include "fuzz/support.h"
#include "galactic/world/ship_figures.h"
#include "galactic/windows/trade_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::useHeadlessRuntime();
  frame::setEncryptedSaveData(false);
  fuzz::writeFile(fuzz::documentsDir() + "/" + frame::files::CARGO, fuzz::text(data, size));
  auto hold = frame::PlayerRecords::fresh(frame::Record::cargo);
  if (!hold) return 0;
  if (!std::isfinite(galactic::cargoInUse(*hold)) || !std::isfinite(galactic::holdInUse(*hold)))
    fuzz::fail("room in use that is not finite");
  for (double capacity : {0.0, 25.0, 400.0}) (void)galactic::fillText(galactic::fillRatio(*hold, capacity));
  galactic::mergeLot(*hold, galactic::makeLot(3, "Ore", 12, 5));
  while (!hold->empty()) {
    size_t before = hold->size();
    galactic::takeFromLot(*hold, 1, frame::numField((*hold)[0], 5) + 1);
    if (hold->size() != before - 1) fuzz::fail("a lot sold whole stays in the hold");
  }
  fuzz::endOfInput();
  return 0;
}
