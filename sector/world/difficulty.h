#pragma once
// The player's difficulty setting ("easy", "normal", "hard" in the settings
// record) and the one factor most figures scale by. Figures that treat the
// settings differently keep their own rule beside the figure.
#include <string_view>

namespace sector {

enum class Difficulty { Easy, Normal, Hard };

// Any word other than "easy" or "hard" reads as normal.
inline Difficulty difficultyOf(std::string_view word) {
  if (word == "easy") return Difficulty::Easy;
  if (word == "hard") return Difficulty::Hard;
  return Difficulty::Normal;
}

// Enemy strength and firepower, and the prestige of a kill: half on easy,
// one and a half on hard.
inline double difficultyFactor(std::string_view word) {
  switch (difficultyOf(word)) {
    case Difficulty::Easy: return 0.5;
    case Difficulty::Hard: return 1.5;
    case Difficulty::Normal: break;
  }
  return 1;
}

}  // namespace sector
