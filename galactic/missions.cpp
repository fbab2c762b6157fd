// Minimal form until the mission work lands: progress is only counted.
#include "galactic/missions.h"

#include "galactic/session.h"

namespace galactic {

void spawnMissionStep() {}
void missionComplete() {}
void missionFailed() {}
void clearEnemiesfromMap() {}

void missionEnemyLost(const GalacticObject& enemy) {
  if (enemy.inMission.value_or(0) > 0) --session().missionStepEnemies;
}

void missionBaseDestroyed() {
  if (session().missionID > 0) --session().missionStepBases;
}

bool escortMissionRunning() { return false; }

}  // namespace galactic
