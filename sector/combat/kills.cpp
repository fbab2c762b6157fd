/*
 * Turns the destruction of an enemy into counters, rewards and effects. Two sets of rules drive
 * it: one by enemy kind, which tallyKill reads to work out counts, crystals and status text, and
 * one by the way of the kill, which decides vibration, blast, cargo and radar. killEnemy joins
 * them: it checks the slot, applies the tally to the shared sector state, marks the enemy dead,
 * then plays the effects and removes the picture. Delayed effects work from a copy of the last
 * position, since the sprite is gone when they run.
 */
#include "sector/combat/kills.h"

#include <algorithm>
#include <array>

#include "engine/runtime.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "sector/combat/enemies.h"
#include "sector/combat/explosions.h"
#include "sector/flight/controls.h"
#include "sector/play/frameloop.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/notices.h"
#include "sector/world/setup.h"

namespace sector {

namespace {

struct KindRule {
  Kind kind;
  // A pointer to member lets tallyKill raise the right counter without a branch for each kind.
  int KillCounts::*counter;
  bool endsCount;         // the boss: no enemy is left to destroy
  const char* status;     // translation key, empty for none
  const char* statusEnd;
  bool statusOnTorpedoOnly;
  bool paysCrystal;       // on the ways that pay crystals
};

// Looked up by kind, so the order of rows is free. Behemoth shares the raiders' counter and, like
// Wraith, has no status line here.
constexpr std::array<KindRule, 5> KIND_RULES{{
    {Kind::Raider, &KillCounts::raidersdestroyed, false, "Enemy Destroyed", "!", true, false},
    {Kind::Commander, &KillCounts::commandersdestroyed, false, "Commander Destroyed", "!", false, false},
    {Kind::FleetCommander, &KillCounts::fleetcommandersdestroyed, false, "Incredible!: Fleet Commander Destroyed",
     "!!!", false, true},
    {Kind::Wraith, &KillCounts::wraithsdestroyed, false, "", "", false, false},
    {Kind::Behemoth, &KillCounts::raidersdestroyed, true, "", "", false, false},
}};

// Only the player's aimed torpedoes and the battle computer earn crystals;
// the death ray's kills are silent.
bool paysCrystals(KillKind how) { return how == KillKind::Torpedo || how == KillKind::BattleComputer; }
bool showsStatus(KillKind how) { return how != KillKind::DeathRay; }

// effectsOf fills these by position, so a flag added or moved here must be matched in each row
// there.
struct WayEffects {
  bool vibrate, cancelsShot, delayedBlast, bossBlast, cargoDrop, countsSaved, redrawsRadar;
};

WayEffects effectsOf(KillKind how) {
  switch (how) {
    case KillKind::Mine: return {true, true, false, false, false, false, true};
    case KillKind::Supernova: return {false, true, false, false, false, false, true};
    case KillKind::Torpedo: return {true, true, false, true, true, true, true};
    case KillKind::Ram: return {false, false, true, false, false, false, false};
    case KillKind::LanceTap:
    case KillKind::Lance: return {false, false, true, true, false, false, true};
    case KillKind::BattleComputer: return {false, false, true, false, false, false, true};
    case KillKind::DeathRay: break;
  }
  return {};
}

}  // namespace

// With four enemies left, a fleet commander killed by torpedo gives three left, one more in its
// own counter, one crystal and a status line. Killed by a lance it gives the same without the
// crystal.
KillTally tallyKill(const KillCounts& before, Kind k, KillKind how) {
  KillTally t;
  t.counts = before;
  auto rule = std::find_if(KIND_RULES.begin(), KIND_RULES.end(), [k](const KindRule& r) { return r.kind == k; });
  if (rule == KIND_RULES.end()) {
    t.counts.raidersleft -= 1;
    return t;
  }
  if (rule->endsCount) t.counts.raidersleft = 0;
  else t.counts.raidersleft -= 1;
  t.counts.*(rule->counter) += 1;
  if (rule->paysCrystal && paysCrystals(how)) t.crystals = 1;
  // The first test reads the text's first character, which is zero for an empty key.
  if (*rule->status && showsStatus(how) && (!rule->statusOnTorpedoOnly || how == KillKind::Torpedo)) {
    t.status = rule->status;
    t.statusEnd = rule->statusEnd;
  }
  return t;
}

KillCounts killCountsOf(const SectorState& s) {
  // The values follow the declaration order of KillCounts; all are int, so a swapped pair would
  // still compile.
  return {s.raidersleft, s.raidersdestroyed, s.commandersdestroyed, s.fleetcommandersdestroyed, s.wraithsdestroyed};
}

void setKillCounts(SectorState& s, const KillCounts& c) {
  s.raidersleft = c.raidersleft;
  s.raidersdestroyed = c.raidersdestroyed;
  s.commandersdestroyed = c.commandersdestroyed;
  s.fleetcommandersdestroyed = c.fleetcommandersdestroyed;
  s.wraithsdestroyed = c.wraithsdestroyed;
}

void applyKillTally(Kind k, KillKind how) {
  auto& s = sectorState();
  KillTally t = tallyKill(killCountsOf(s), k, how);
  setKillCounts(s, t.counts);
  if (t.crystals) {
    auto keys = frame::records().settings();
    keys.setCrystals(keys.crystals() + t.crystals);
  }
  if (!t.status.empty()) updateStatus(frame::tr(t.status) + t.statusEnd);
}

void starbaseSavedCheck(int slot) {
  auto& s = sectorState();
  // Slot 0 means no enemy is attacking a starbase, so it must never match.
  if (slot != s.starbasesAttackingEnemy || slot == 0) return;
  s.starbasesAttackingEnemy = 0;
  after(1000, [] {
    showMessage(frame::tr("Congratulations") + " " + rankName() + ", " +
                frame::tr("you have saved the Starbase from destruction") + "!");
  });
}

void killEnemy(int slot, KillKind how) {
  auto& s = sectorState();
  SectorRes& r = session();
  auto e = entry(s.enemy, slot);
  // The isdead test keeps a second hit on the same enemy from being tallied twice.
  if (!e || e->isdead || !e->alive() || how == KillKind::DeathRay) return;
  // Copied now because the blast and the cargo may come after the sprite is gone.
  auto last = *e->pos();
  const WayEffects fx = effectsOf(how);

  if (fx.vibrate) eng::rt().vibrate();
  removeEnemyContactsOf(slot);
  if (fx.cancelsShot) {
    if (e->timer) eng::cancelTimer(e->timer);
    e->timer = 0;
  }
  applyKillTally(e->kind, how);
  // Takes the slot out of autoarray when the battle computer made the kill, or when a torpedo did
  // while it was on.
  if (how == KillKind::BattleComputer || (how == KillKind::Torpedo && s.battleComputer)) std::erase(s.autoarray, slot);
  e->isdead = true;

  bool bossBlast = fx.bossBlast && e->kind == Kind::Behemoth;
  auto blast = [bossBlast, last] {
    if (bossBlast) explodeBehemoth(last.x, last.y);
    else explosion(last.x, last.y);
  };
  if (fx.delayedBlast) after(100, blast);
  else blast();

  // Must come before starbaseSavedCheck, which clears the attacker's slot that this line compares
  // with.
  if (fx.countsSaved && slot == s.starbasesAttackingEnemy) s.starbasesSaved += 1;
  starbaseSavedCheck(slot);

  if (fx.cargoDrop && (e->kind == Kind::Commander || e->kind == Kind::FleetCommander || e->kind == Kind::Wraith)) {
    int draw = int(eng::rt().random().range(1, 10));
    // Up to mission 8 draws of 1 to 4 leave a pod; later only 1 and 2 do.
    if (draw < (currentMission() <= 8 ? 5 : 3)) after(500, [last] { spawncargo(last.x, last.y); });
  }

  if (e->healthBar1) e->healthBar1->removeSelf();
  if (e->sprite) {
    r.world->removeBody(*e->sprite);
    r.tileMap->removeFromMap(e->sprite, true);
  }
  // Redrawn after the sprite has left the map, so the radar no longer lists the dead enemy.
  if (fx.redrawsRadar) updateRadar();
}

void spawncargo(double x, double y) { spawn({"cargo", x, y, 0, 0, 0, "cargoes"}); }

}  // namespace sector
