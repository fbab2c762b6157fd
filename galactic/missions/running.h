#pragma once
// The running mission: its steps, the step-end check the kill rules share,
// its completion and its failure. Nothing of it is saved; a mission ends with
// galactic play.
//
// Slots. Mission objects leave `starbases` by being taken off the map, never
// by erasing their entry: every object keeps the slot it was placed at, so
// navPoint, playercontact and the other stored slots go on naming the same
// object after any clean-up. A list only grows while a sector is loaded.
#include "galactic/content/content_rows.h"
#include "galactic/world/objects.h"

namespace galactic {

// What a job pays in a sector before the difficulty scaling: base + 100 x
// sector credits, a tenth of that in prestige.
struct MissionReward {
  double credits = 0, xp = 0;
};
MissionReward missionReward(double baseReward, int sector);
// The ships (or bases' defenders) a step row places: its count capped at 3,
// and for beacons, colliders and pirate bases one more above sector 10 and
// one more again above sector 20.
int missionRowCount(const MissionSpawnRow& row, int sector);

// Sets up the current step at the mission point.
void spawnMissionStep();
// Pays and ends the running mission; without one, only clears its objects.
void missionComplete();
// Ends the running mission without pay; without one, only clears.
void missionFailed();
// The job fails that many ms later unless it ends first; a failure already
// pending is not doubled.
void failMissionAfter(double ms);
// Ends what the job owns; called wherever a job ends.
void endJobTimers();
// Takes every enemy ship, turret and platform off the map.
void clearEnemiesfromMap();
// A mission enemy was lost (shot, mine, laser or death ray). Only a ship of
// the mission now running counts: a ship restored from a saved sector may
// carry the mark of an older one.
void missionEnemyLost(const GalacticObject& enemy);
// A mission's pirate base was destroyed.
void missionBaseDestroyed();
// A mission pod was collected; the step ends with the last one.
void missionItemCollected();
// The ship reached the place that gave the job while it was the nav target.
void missionGiverReached();
// The end of the current step: its message and the next step, or the pay.
void endMissionStep();
// The running mission is an escort job.
bool escortMissionRunning();

}  // namespace galactic
