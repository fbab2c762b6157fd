#pragma once
// Enemy approach and fire, and the player's tap attacks. An enemy sits still
// until it is a contact; the frame loop then moves it each heavy tick. Slots
// are from 1; times in ms; positions in map units.
#include <string>
#include <utility>

#include "engine/input.h"
#include "frame/difficulty.h"

namespace sector {

bool onTapEnemy(const eng::TouchEvent& e);
void accelerateEnemy(int slot, double offsetX, double offsetY);
void accelerateBehemoth(int slot);
// Drops the contact row at place i (from 1).
void removeEnemyContact(int place);
void sensorRingContact(int slot);
void sensorRingExit(int slot);
// Removes every contact row of an enemy slot (the kills' form; the frame
// loop drops rows by place with removeEnemyContact).
void removeEnemyContactsOf(int slot);
void repeatfire(int slot);
void raidershoot(int slot);
void shootraider(int slot);

struct ApproachLeg {
  bool stand = false;  // within 280: the enemy only turns
  double x = 0, y = 0, ms = 0;
};
// One leg of a regular enemy's approach; pass is the random 500..1000 of a
// pass beside the ship.
ApproachLeg approachLeg(double ex, double ey, double px, double py, double offX, double offY, int mission,
                        frame::Difficulty difficulty, int pass);
double beamDamage(int mission, int ship, frame::Difficulty difficulty);
double tapLanceCost(int rank, int ship, frame::Difficulty difficulty);
double enemyFireRange(bool boss, int mission);
// Delay range in ms of an enemy's next shot.
std::pair<int, int> enemyFireDelay(bool boss, int mission, int rank);

}  // namespace sector
