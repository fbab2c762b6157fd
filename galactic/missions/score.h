#pragma once
// Awards of prestige and credits and the level-up. An award reaches the
// record at once, so a save at any moment holds all of it; only the top
// labels count up.
#include <vector>

#include "frame/difficulty.h"

namespace galactic {

struct Award {
  int prestigeTicks = 0, creditTicks = 0;
  double prestige = 0, credits = 0;  // what the record gains
};
// An unknown difficulty pays as hard does.
double difficultyFactor(frame::Difficulty difficulty);
Award awardFor(double xp, double credits, frame::Difficulty difficulty);
// The rank a prestige raises the player to, or 0 for no change.
int levelUpRank(double prestige, int rank, const std::vector<double>& levels);

void updateScore(double xp, double credits);
void updateCargoScore(int credits);
void checkLevelUp();

}  // namespace galactic
