#pragma once
// The running mission: its steps, the step-end check the kill rules share,
// its completion and its failure. Nothing of it is saved; a mission ends with
// galactic play.
#include "galactic/world_objects.h"

namespace galactic {

// Sets up the current step at the mission point.
void spawnMissionStep();
// Pays and ends the running mission; without one, only clears its objects.
void missionComplete();
// Ends the running mission without pay; without one, only clears.
void missionFailed();
// Takes every enemy ship, turret and platform off the map.
void clearEnemiesfromMap();
// A mission enemy was lost (shot, mine, laser or death ray).
void missionEnemyLost(const GalacticObject& enemy);
// A mission's pirate base was destroyed.
void missionBaseDestroyed();
// The running mission is an escort job.
bool escortMissionRunning();

}  // namespace galactic
