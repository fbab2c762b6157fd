#pragma once
// Weapon figures both play modes share.
#include "frame/difficulty.h"

namespace frame {

// Energy one lance (laser) shot costs the ship flown, by its number in the
// fleet; an unknown difficulty costs as normal.
inline double lanceShotCost(Difficulty d, int ship) {
  switch (knownOr(d, Difficulty::Normal)) {
    case Difficulty::Easy: return (10 + 3.0 * ship) / 3;
    case Difficulty::Hard: return (10 + 6.0 * ship) * 1.5;
    default: return 10 + 6.0 * ship;
  }
}

}  // namespace frame
