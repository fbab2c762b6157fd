#pragma once
// A destroyed enemy: its tally (one rule, whoever made the kill) and the kill
// step that applies it on the map. The tally is plain data in, plain data
// out; killEnemy applies it with the kill's effects (contacts, explosion,
// status line, cargo drop, radar).
#include <string>

#include "sector/world/kinds.h"

namespace sector {

struct SectorState;

// How an enemy was destroyed; the way decides the effects of the kill and
// whether a fleet commander pays a crystal.
enum class KillKind { Mine, Supernova, Torpedo, Ram, LanceTap, Lance, BattleComputer, DeathRay };

// The mission's kill counters.
struct KillCounts {
  int raidersleft = 0;
  int raidersdestroyed = 0, commandersdestroyed = 0, fleetcommandersdestroyed = 0, wraithsdestroyed = 0;
  bool operator==(const KillCounts&) const = default;
};

struct KillTally {
  KillCounts counts;        // the counters after the kill
  int crystals = 0;         // crystals the player earns
  std::string status;       // translation key of the status line; empty for none
  std::string statusEnd;    // put after the translated text ("!", "!!!")
};

// The counters after a kill of an enemy of kind k. An unknown kind still
// counts as one enemy fewer. The boss ends the count of enemies left.
KillTally tallyKill(const KillCounts& before, Kind k, KillKind how);

KillCounts killCountsOf(const SectorState& s);
void setKillCounts(SectorState& s, const KillCounts& c);

// Destroys the enemy in slot (from 1) and applies its tally. Nothing happens
// to an empty slot or an enemy already dead or gone. The death ray tallies
// its own strikes (applyKillTally) and does not come here.
void killEnemy(int slot, KillKind how);
// Counters, crystals and status line of a kill of kind k.
void applyKillTally(Kind k, KillKind how);
// When slot is the enemy attacking a starbase, the attack ends and the
// player is congratulated a second later.
void starbaseSavedCheck(int slot);
// A cargo pod at a map position.
void spawncargo(double x, double y);

}  // namespace sector
