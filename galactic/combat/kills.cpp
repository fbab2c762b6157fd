/*
 * Settles what follows when something of the enemy's is destroyed, from counters and score to the
 * surrender of a planet. tallyKill works out the consequences as plain data, and applyKillTally,
 * which enemyDies calls for the dying object, carries them out. A defender's loss goes on from
 * there to killedPlanetaryDefender, while a turret's loss enters through turretLost. Both roads
 * use countDefence to update the home in the session's starbases, and both can end in surrender,
 * which pays through payDefeat.
 */
#include "galactic/combat/kills.h"

#include <cmath>

#include "engine/runtime.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "galactic/combat/contacts.h"
#include "galactic/combat/engagement.h"
#include "galactic/common.h"
#include "galactic/effects/effects.h"
#include "galactic/missions/running.h"
#include "galactic/world/factory.h"
#include "galactic/services/status.h"
#include "galactic/session.h"
#include "galactic/windows/panels.h"

namespace galactic {

namespace {

struct VictimRule {
  Victim victim;
  int totalenemy;      // a ship leaves the sector's count
  bool pays, reports;  // on every way but the death ray, which pays and reports for all
  const char* status;  // on every way but the death ray
};

constexpr VictimRule VICTIM_RULES[] = {
    {Victim::ship, -1, true, true, "Enemy ship destroyed!"},
    {Victim::turret, 0, false, false, "Turret Destroyed!!"},
    {Victim::other, 0, false, false, ""},
};

const char* const SURRENDER_TEXT =
    "You have destroyed our defenses, we have no choice but to surrender.  You are free to dock, trade and obtain "
    "supplies with us!";
const char* const SURRENDER_TEXT2 = "Our defenses are down, our resources are low.  We surrender, our ports are open to you!";

}  // namespace

KillTally tallyKill(Victim v, KillWay how, int inMission, int planetID) {
  // Falls back to the third row when no row matches, so the row for other has to stay at this
  // index.
  const VictimRule* rule = &VICTIM_RULES[2];
  for (const auto& r : VICTIM_RULES)
    if (r.victim == v) rule = &r;
  KillTally t;
  bool ray = how == KillWay::deathRay;
  t.totalenemy = rule->totalenemy;
  t.pays = rule->pays || ray;
  if (rule->reports || ray) {
    // A mission ship that also belongs to a planet is reported to the mission alone. A platform of
    // planet 3 killed by the death ray pays and is reported as a defender, without a status line.
    if (inMission > 0) t.report = KillTally::Report::mission;
    else if (planetID > 0) t.report = KillTally::Report::defender;
  }
  if (!ray) t.status = rule->status;
  bool aimed = how == KillWay::shot || how == KillWay::lance;
  t.summaryFirst = v == Victim::ship && aimed;
  // Mission ships and a planet's defenders carry no cargo.
  t.cargoChance = v == Victim::ship && aimed && inMission == 0 && planetID == 0;
  return t;
}

void applyKillTally(GalacticObject& o, const KillTally& t) {
  auto& s = session();
  countUp("enemiesKilled", t.enemiesKilled);
  s.sector.totalenemy += t.totalenemy;
  if (t.summaryFirst) updateStatus("");
  if (t.pays) awardScore(o.xp, o.reward);
  if (t.report == KillTally::Report::mission) missionEnemyLost(o);
  else if (t.report == KillTally::Report::defender) killedPlanetaryDefender(o.planetID);
  if (!t.status.empty()) updateStatus(t.status);
}

std::optional<eng::Vec2> enemyDies(GalacticObject& o, const KillTally& t) {
  auto& s = session();
  // Set before the tally is applied, since a defender report counts the home's live turrets and
  // skips those marked dead.
  o.isdead = true;
  if (s.sector.enemywithfocus == o.index) s.sector.enemywithfocus = 0;
  removeEnemyContact(o.index);
  if (o.type == Kind::enemy)
    for (auto& turret : s.sector.enemy)
      if (turret && turret->type == Kind::turret) turretLetsGo(*turret, o.index);
  if (o.sprite) o.sprite->clearListeners();
  applyKillTally(o, t);
  // Read before removeObject, as the caller and the explosion still need the point afterwards.
  auto where = o.pos();
  if (where) explosion(where->x, where->y);
  removeObject(o);
  return where;
}

// With 0 defenders, 2 platforms and a live turret, losing a defender gives -1 and 2, not defeated.
// Losing the last live turret then drops the platforms from 2 to 1, the turret test makes that 0,
// and the defence is defeated. The test for below 1 is what lets the negative count pass.
DefenceCount countDefence(DefenceLoss lost, int defenders, int platforms, int liveTurrets) {
  DefenceCount c{defenders, platforms};
  if (lost == DefenceLoss::turret) --c.platforms;
  else if (c.defenders > 0 || c.platforms > 0) --c.defenders;
  if (c.platforms > 0 && liveTurrets == 0) c.platforms = 0;
  c.defeated = c.defenders < 1 && c.platforms < 1;
  return c;
}

namespace {

int liveTurretsOf(int planetSlot) {
  int n = 0;
  for (auto& o : session().sector.enemy)
    if (o && o->planetID == planetSlot && o->type == Kind::turret && !o->isdead) ++n;
  return n;
}

}  // namespace

void turretLost(GalacticObject& turret, const SurrenderTerms& terms) {
  auto& s = session();
  // A turret stands on its one platform, at the same point.
  if (turret.sprite)
    for (auto& p : s.sector.enemy)
      if (p && p.get() != &turret && p->type == Kind::platform && !p->isdead && p->alive() &&
          std::abs(p->sprite->x - turret.sprite->x) < 0.5f && std::abs(p->sprite->y - turret.sprite->y) < 0.5f) {
        // The platform goes without a tally of its own, so it adds no kill and no score.
        p->isdead = true;
        removeObject(*p);
        break;
      }
  GalacticObject* home = at(s.sector.starbases, turret.planetID);
  if (!home || turret.friendly != 3) return;
  auto c = countDefence(DefenceLoss::turret, home->defenders, home->platforms, liveTurretsOf(turret.planetID));
  // The defender count is not written back because a turret's loss leaves it unchanged.
  home->platforms = c.platforms;
  if (c.defeated && home->type != Kind::pirate) surrender(*home, terms);
}

void killedPlanetaryDefender(int p) {
  auto& s = session();
  GalacticObject* o = at(s.sector.starbases, p);
  if (p < 1 || !o) return;
  auto c = countDefence(DefenceLoss::defender, o->defenders, o->platforms, liveTurretsOf(p));
  // Stored before the mission test, so losses during a mission still wear the defence down
  // although no surrender follows then.
  o->defenders = c.defenders;
  o->platforms = c.platforms;
  if (c.defeated && s.mission.missionID < 1 && o->friendly > 2) {
    // A pirate base or a yard never gives up, yet a won defence still pays.
    if (o->type != Kind::pirate && o->type != Kind::shipyard) surrender(*o, defenderSurrender(currentSector()));
    else payDefeat();
  }
}

SurrenderTerms turretSurrender(int sector, bool byLance) {
  SurrenderTerms t;
  t.head = sector + 5;
  t.countsDefeat = true;
  t.clearsFocus = byLance;
  return t;
}

SurrenderTerms defenderSurrender(int sector) {
  SurrenderTerms t;
  t.head = sector + 8;
  t.eitherText = true;
  t.stopAllSound = true;
  return t;
}

void payDefeat() {
  auto& s = session();
  // In sector 4 a draw of 250 gives 2250 credits and 450 prestige.
  double r = 500.0 * currentSector() + double(eng::rt().random().range(100, 500));
  awardScore(r / 5, r);
  s.play.eventTime = eng::rt().systemTimeSeconds();
}

void surrender(GalacticObject& planet, const SurrenderTerms& terms) {
  auto& s = session();
  auto& set = frame::app().mySettings;
  // Kept with the player's records, so the planet stays freed after a reload.
  if (planet.id > 0) frame::SettingsKeys(set).setPerObject("hostilityLevel", planet.id, 2);
  // Also ends the defender road for this planet: killedPlanetaryDefender asks for more than 2, so
  // a later loss brings no second surrender.
  planet.friendly = 2;
  --s.sector.hostilePlanets;
  if (terms.clearsFocus) s.sector.enemywithfocus = 0;
  // Has to precede the fanfare, which would otherwise be cut off with the rest.
  if (terms.stopAllSound && frame::checkedInt(set, "music", 1) == 1) eng::stopSound(0);
  victoryFanfare();
  // The draw is made just on terms that allow either text, so the turret road uses up no random
  // number here.
  bool second = terms.eitherText && eng::rt().random().range(1, 2) == 2;
  showCharacterWindow(terms.head, second ? SURRENDER_TEXT2 : SURRENDER_TEXT, "", 8000);
  if (terms.countsDefeat) countUp("PlanetsDefeated");
  payDefeat();
}

}  // namespace galactic
