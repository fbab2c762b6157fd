// The mission result record as it decodes: the rewards it pays, the rank
// and outcome line it decides and the summary line. Every figure paid is
// finite and the rank stays within 1..13.
#include <cmath>

#include "frame/app_state.h"
#include "frame/file.h"
#include "fuzz/support.h"
#include "sector/missions/rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::useHeadlessRuntime();
  frame::Table t = frame::Table::parse(fuzz::text(data, size), nullptr, false);
  if (t.is_discarded()) return 0;
  frame::Table settings = {{"difficulty", "hard"}};
  auto w = sector::computeRewards(t, settings, 11000);
  for (double v : {w.killPrestige, w.killCredits, w.rewardprestige, w.rewardcredits, w.totalrewardprestige,
                   w.totalrewardcredits, w.totalitemsprestige, w.totalitemscredits, w.rewardcrystals})
    if (!std::isfinite(v)) fuzz::fail("a reward is not finite");
  for (int rank : {1, 2, 13}) {
    auto o = sector::decideOutcome(t, rank, 4, {"a", "b", "c"});
    if (o.rank < 1 || o.rank > 13) fuzz::fail("a rank outside 1..13");
  }
  (void)sector::summaryLine(t, "Sol");
  (void)sector::resultFlag(t, "win");
  fuzz::endOfInput();
  return 0;
}
