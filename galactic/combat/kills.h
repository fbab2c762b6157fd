#pragma once
// A destroyed enemy of galactic play: its tally (one rule with its table,
// whoever made the kill: a mine, a shot, the lance or the death ray), its
// death on the map (one function for every road), a planet's defence count
// (one rule for a lost turret and a lost defender) and its surrender. The
// tally and the count are plain data in, plain data out; applyKillTally
// applies a tally to the records, the sector's counts, the score, the running
// mission and the home planet. What only one road does (a refocus, a cargo
// drop, the act of war) stays with the road.
#include <optional>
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

// The object dies where it is: it is marked dead, the focus lets go of it,
// its contacts and fire end (turrets fighting it let go), its tap listener
// goes, the tally is applied, and it explodes at its point and leaves the map
// with its bar and shield. Returns that point; none for one already off the
// map, which only leaves its lists' bookkeeping.
std::optional<eng::Vec2> enemyDies(GalacticObject& o, const KillTally& t);

// A planet's or base's defence after one loss: a turret takes its platform
// with it; a defender ship is one fewer while anything is left (so defenders
// may go below 0 while platforms remain). With no live turret left it has no
// platforms, whatever the count said (a restored planet counts the platforms
// of its content row, not those left alive). Defeated with neither left.
enum class DefenceLoss { turret, defender };
struct DefenceCount {
  int defenders = 0, platforms = 0;
  bool defeated = false;
  bool operator==(const DefenceCount&) const = default;
};
DefenceCount countDefence(DefenceLoss lost, int defenders, int platforms, int liveTurrets);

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
// A turret is gone (its road has marked it dead and taken it off the map):
// the platform at its point goes with it, and a hostile turret's home counts
// its defence again and, with none left, surrenders on the road's terms; a
// pirate base never does. Nothing further for a turret without a home.
void turretLost(GalacticObject& turret, const SurrenderTerms& terms);
// A defender ship of the planet or base at that slot of `starbases` is lost.
// Outside a mission, with the defence gone and the object still hostile, it
// surrenders (a pirate base or a yard does not, yet the won defence pays).
void killedPlanetaryDefender(int planetSlot);
// The reward of a won defence: R = 500 x sector + 100..500, R / 5 prestige
// and R credits; the encounter clock restarts.
void payDefeat();

}  // namespace galactic
