#pragma once
// A destroyed enemy of galactic play: its tally (one rule with its table,
// whoever made the kill: a mine, a shot, the lance or the death ray), and a
// planet's surrender (one rule for its three roads). The tally is plain data
// in, plain data out; applyKillTally applies it to the records, the sector's
// counts, the score, the running mission and the home planet. What each road
// does to the map (focus, contacts, explosions, cargo) stays with the road.
#include <string>

#include "galactic/world/objects.h"

namespace galactic {

// What was destroyed: an enemy ship, a turret, or anything else of the enemy
// list (a platform).
enum class Victim { ship, turret, other };
// How it was destroyed.
enum class KillWay { mine, shot, lance, deathRay };

struct KillTally {
  int enemiesKilled = 1;  // added to the record's counter
  int totalenemy = 0;     // change of the sector's count of enemy ships
  bool summaryFirst = false;  // the status line falls back to the enemy summary first
  bool pays = false;          // the victim's xp and reward, through the score rules
  enum class Report { none, mission, defender } report = Report::none;
  std::string status;  // the status line after the kill; empty for none
  bool cargoChance = false;  // a pod may drop where it died (5 in 12)
  bool operator==(const KillTally&) const = default;
};

KillTally tallyKill(Victim v, KillWay how, int inMission, int planetID);
// The counters, score, status and reports of a tally for the object killed.
void applyKillTally(GalacticObject& o, const KillTally& t);

// What differs between the surrender's roads.
struct SurrenderTerms {
  int head = 0;                // the incoming panel's head picture
  bool eitherText = false;     // one of the two surrender texts at random, else the first
  bool stopAllSound = false;   // all sound stops before the fanfare (music on only)
  bool countsDefeat = false;   // `PlanetsDefeated` + 1
  bool clearsFocus = false;
};
// The turret roads (a turret lost to a torpedo or to the lance) and the
// defender road (`killedPlanetaryDefender`).
SurrenderTerms turretSurrender(int sector, bool byLance);
SurrenderTerms defenderSurrender(int sector);
// The planet or base gives up: attitude 2, kept in the records by its id, one
// hostile planet fewer, the fanfare, the panel, and the reward.
void surrender(GalacticObject& planet, const SurrenderTerms& terms);
// The reward of a won defence: R = 500 x sector + 100..500, R / 5 prestige
// and R credits; the encounter clock restarts.
void payDefeat();

}  // namespace galactic
