/*
 * Both functions are empty, so calling them changes nothing.
 */
#include "sector/bench_battle.h"

#include "sector/state.h"

namespace sector {

void startBenchBattle() {}

void keepBenchBattleGoing(int) {}

}  // namespace sector
