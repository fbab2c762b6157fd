#pragma once
// The one factor most sector figures scale by the difficulty. Figures that
// treat the difficulty differently keep their own rule beside the figure.
#include "frame/difficulty.h"

namespace sector {

using frame::Difficulty;

// Enemy strength and firepower, and the prestige of a kill: half on easy,
// one and a half on hard; an unknown difficulty counts as normal.
inline double difficultyFactor(Difficulty d) {
  switch (frame::knownOr(d, Difficulty::Normal)) {
    case Difficulty::Easy: return 0.5;
    case Difficulty::Hard: return 1.5;
    default: return 1;
  }
}

}  // namespace sector
