/*
 * Carries one mission from step to step. spawnMissionStep places the current step's rows and sets
 * its counts and nav target; lost ships, destroyed bases, collected pods and the reached giver
 * then move it on, until missionComplete or missionFailed closes it. The state lives in the
 * session's mission part, where a missionID of 0 means that no mission runs. A closing that finds
 * its mission resets it, adjusts the reputation and clears the mission objects, and the save comes
 * last so that it holds all of this.
 */
#include "galactic/missions/running.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/runtime.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "galactic/combat/engagement.h"
#include "galactic/common.h"
#include "galactic/flight/radar.h"
#include "galactic/world/factory.h"
#include "galactic/world/lifecycle.h"
#include "galactic/missions/score.h"
#include "galactic/session.h"
#include "galactic/services/status.h"
#include "galactic/windows/panels.h"

namespace galactic {

namespace {

double setting(const char* key, double fallback) {
  return frame::checkedNumber(settingsT(), key, fallback, -1e15, 1e15);
}

bool oneOf(Kind kind, std::initializer_list<Kind> kinds) {
  for (Kind k : kinds)
    if (kind == k) return true;
  return false;
}

void clearMissionObjects(std::initializer_list<Kind> kinds) {
  auto& s = session();
  // Slots count from 1, as navPoint and playercontact do, so the loop ends at 1 and not at 0.
  for (int i = int(s.sector.starbases.size()); i >= 1; --i) {
    GalacticObject* o = at(s.sector.starbases, i);
    if (o && o->alive() && oneOf(o->type.kind, kinds)) removeObject(*o);  // its slot stays (see missions.h)
  }
}

void removeMissionObjects() {
  clearMissionObjects({Kind::beacon, Kind::civvy, Kind::collider, Kind::missionCargo, Kind::missionWreck});
}

// The panel is dropped while play is paused; a reward's message waits for play instead.
void showWhenPlaying(int head, const std::string& text) {
  if (!hasSession()) return;
  if (!session().play.pausemap) {
    showCharacterWindow(head, text);
    return;
  }
  // Each retry comes back through the session check above, so the chain ends by itself once play
  // is left.
  after(250, [head, text] { showWhenPlaying(head, text); });
}

// Places one mission object at (x, y) as the last entry of starbases.
GalacticObject* placeMissionObject(const MissionSpawnRow& row, const NamedKind& kind, double x, double y, int n) {
  auto& s = session();
  SpawnRecord r;
  r.type = kind;
  r.itemx = x;
  r.itemy = y;
  r.strength = 10000;
  r.shields = 5000;
  r.firepower = 50;
  r.image = row.frame;
  r.index = row.step;
  r.name = row.label;
  r.defenders = n;
  r.enemy = n;
  r.enemyType = row.enemyClass;
  r.missionStep = s.mission.missionStep;
  // The factory sizes a beacon's or collider's sensor from it.
  if (kind == Kind::beacon || kind == Kind::collider) r.sensorRadius = row.radius;
  // Whether spawn placed anything is read from the list's growth; if it grew, the new object is
  // its last entry.
  size_t before = s.sector.starbases.size();
  spawn(r);
  if (s.sector.starbases.size() == before) return nullptr;
  GalacticObject& o = *s.sector.starbases.back();
  o.enemy = n;
  o.defenders = n;
  o.enemyType = row.enemyClass;
  o.comms = row.radioText;
  o.stepAction = row.action;
  o.radius = row.radius;
  return &o;
}

void placePlayer(double x, double y) {
  auto& s = session();
  if (!s.ship.player || !s.sector.tileMap) return;
  // A glide still under way would pull the ship off the mission point again, so it is stopped
  // before this near-instant move.
  s.sector.tileMap->stopGlide(s.ship.player);
  s.sector.tileMap->glideTo(s.ship.player, float(x), float(y), 1);
  s.ship.player->toFront();
}

// The row of the running mission: by its index when one is set, otherwise looked up by id. Null
// without content or without a mission.
const MissionRow* runningRow() {
  auto& s = session();
  if (!s.content) return nullptr;
  if (s.mission.missionIndex > 0) return s.content->mission(s.mission.missionIndex);
  return s.mission.missionID > 0 ? s.content->missionById(s.mission.missionID) : nullptr;
}

// The event functions below test missionID first, so zeroing it turns late kills, pickups and
// arrivals into no-ops. Read whatever is still needed from the mission before calling this.
void resetSteps() {
  auto& s = session();
  endJobTimers();
  s.mission.missionshown = false;
  s.mission.missionID = s.mission.missionIndex = s.mission.missionStep = s.mission.missionStepItems = s.mission.missionSteps = s.mission.missionPlanetID = 0;
}

}  // namespace

// A base of 500 in sector 12 gives 500 + 1200 = 1700 credits and 170 xp.
MissionReward missionReward(double baseReward, int sector) {
  MissionReward r;
  r.credits = baseReward + 100.0 * sector;
  r.xp = r.credits / 10;
  return r;
}

// A beacon row with count 5 gives 3 in sector 10, 4 in sector 15 and 5 in sector 25, because the
// cap is applied before the sector's extras.
int missionRowCount(const MissionSpawnRow& row, int sector) {
  int n = std::min(row.count, 3);
  if (oneOf(kindOf(row.kind), {Kind::beacon, Kind::collider, Kind::pirate})) n += (sector > 10) + (sector > 20);
  return n;
}

// Needs missionID, missionStep and the mission point set beforehand. What the last step left of
// beacons, civilians and colliders goes first; the enemy count restarts at 0 and adds up over the
// rows, while navPoint is left to the last row that sets one.
void spawnMissionStep() {
  auto& s = session();
  s.mission.missionStepEnemies = 0;
  s.play.playercontact = 0;
  clearMissionObjects({Kind::beacon, Kind::civvy, Kind::collider});
  s.play.navPoint = 0;
  if (!s.content) return;
  int sector = currentSector();
  double x = s.mission.missionX, y = s.mission.missionY;
  for (const MissionSpawnRow* row : s.content->missionSpawns(s.mission.missionID, s.mission.missionStep)) {
    const NamedKind kind = namedKindOf(row->kind);
    int n = missionRowCount(*row, sector);
    if (kind == Kind::player) {
      placePlayer(x, y);
    } else if (oneOf(kind.kind, {Kind::beacon, Kind::collider, Kind::pirate})) {
      // A collider's ships appear only once it is touched, but they are counted now, so that the
      // step cannot end by kills before they have come.
      s.mission.missionStepEnemies += n;
      if (kind == Kind::pirate) ++s.mission.missionStepBases;
    } else if (kind == Kind::missionCargo) {
      s.mission.missionStepItems = n;
      // The pods scatter at random within 700 of the mission point on each axis.
      for (int i = 0; i < n; ++i) placeMissionObject(*row, kind, rnd(int64_t(x - 700), int64_t(x + 700)), rnd(int64_t(y - 700), int64_t(y + 700)), n);
    }
    if (oneOf(kind.kind, {Kind::beacon, Kind::civvy, Kind::cargo, Kind::collider, Kind::pirate}))
      placeMissionObject(*row, kind, x, y, n);
    // Right after a placement the list's size is the 1-based slot of the newest object. Colliders
    // are left out, so the nav target never names a trigger.
    if (oneOf(kind.kind, {Kind::beacon, Kind::civvy, Kind::cargo, Kind::missionCargo, Kind::pirate}))
      s.play.navPoint = int(s.sector.starbases.size());
    // A planet or base is not placed but already stands in the sector: it is found by its id, and
    // its list index plus one is its slot.
    if ((kind == Kind::planet || kind == Kind::base) && s.mission.missionPlanetID > 0) {
      for (size_t i = 0; i < s.sector.starbases.size(); ++i)
        if (s.sector.starbases[i] && s.sector.starbases[i]->id == s.mission.missionPlanetID) {
          s.play.navPoint = int(i) + 1;
          break;
        }
    }
    if (kind == Kind::missionWreck) placeMissionObject(*row, kind, x, y, n);
  }
}

// In step 2 of 3 this shows step 2's message and sets up step 3; in step 3 of 3 it goes straight
// to the pay.
void endMissionStep() {
  auto& s = session();
  if (s.mission.missionID <= 0) return;
  if (s.mission.missionStep >= s.mission.missionSteps) {
    missionComplete();
    return;
  }
  if (s.content) {
    // Looked up before missionStep is raised, as the message belongs to the step just done. With
    // several rows the last one's message is shown.
    auto rows = s.content->missionSpawns(s.mission.missionID, s.mission.missionStep);
    if (!rows.empty()) s.mission.missionStepMessage = rows.back()->message;
  }
  updateStatus(s.mission.missionStepMessage);
  ++s.mission.missionStep;
  spawnMissionStep();
}

void missionEnemyLost(const GalacticObject& enemy) {
  auto& s = session();
  if (s.mission.missionID <= 0 || enemy.inMission.value_or(0) != s.mission.missionID) return;
  --s.mission.missionStepEnemies;
  // Ships, pods and bases must all be used up; killing the last ship while a pod is still out
  // there leaves the step open.
  if (s.mission.missionStepEnemies <= 0 && s.mission.missionStepItems <= 0 && s.mission.missionStepBases <= 0) endMissionStep();
}

// A destroyed base moves the mission on at once, whatever ships are still counted; the next step
// starts its own enemy count.
void missionBaseDestroyed() {
  auto& s = session();
  if (s.mission.missionID <= 0) return;
  --s.mission.missionStepBases;
  if (s.mission.missionStep == s.mission.missionSteps) {
    missionComplete();
    return;
  }
  ++s.mission.missionStep;
  spawnMissionStep();
}

void missionItemCollected() {
  auto& s = session();
  if (s.mission.missionID <= 0) return;
  --s.mission.missionStepItems;
  updateStatus(frame::tr("We got one!"));
  if (s.mission.missionStepItems == 0) endMissionStep();
}

void missionGiverReached() {
  auto& s = session();
  if (s.mission.missionID <= 0) return;
  if (s.mission.missionStep == s.mission.missionSteps) {
    missionComplete();
    return;
  }
  ++s.mission.missionStep;
  spawnMissionStep();
}

void missionComplete() {
  auto& s = session();
  // Fetched before resetSteps clears missionIndex. Without a row nothing is paid, and only the
  // clean-up below runs.
  const MissionRow* row = s.mission.missionIndex > 0 && s.content ? s.content->mission(s.mission.missionIndex) : nullptr;
  if (row) {
    MissionReward r = missionReward(row->reward, currentSector());
    frame::SettingsKeys k(settingsT());
    if (s.mission.missionPlanetID > 0)
      k.setPerObject("missionComplete", s.mission.missionPlanetID, k.perObject("missionComplete", s.mission.missionPlanetID) + 1);
    // The panel names what reaches the account, after the difficulty and the paying steps.
    Award paid = awardFor(r.xp, r.credits, difficulty());
    std::string note = frame::tr("A reward of <credits> credits has been transferred to your account!");
    // The 9 is the length of "<credits>". A translation without the placeholder is shown as it
    // stands.
    if (size_t at = note.find("<credits>"); at != std::string::npos)
      note.replace(at, 9, eng::formatNumber(paid.credits));
    showWhenPlaying(1, row->success + " " + note);
    victoryFanfare();
    resetSteps();
    s.mission.missionStepEnemies = s.mission.missionStepBases = 0;
    settingsT()["missionsCompleted"] = setting("missionsCompleted", 0) + 1;
    // updateScore drops awards while play is paused; a job's pay must still arrive.
    bool paused = s.play.pausemap;
    s.play.pausemap = false;
    updateScore(r.xp, r.credits);
    s.play.pausemap = paused;
    // Reputation stays between 1 and 100: a finished job adds one point, a failed one takes one.
    settingsT()["reputation"] = std::min(100.0, setting("reputation", 1) + 1);
  }
  s.play.playercontact = 0;
  removeMissionObjects();
  s.play.eventTime = eng::rt().systemTimeSeconds();
  updateRadar();
  s.play.navPoint = 0;
  saveGameData();
}

void missionFailed() {
  auto& s = session();
  if (s.mission.missionID > 0) {
    updateStatus(frame::tr("Mission Failed...we can always give it another try!"));
    resetSteps();
    settingsT()["reputation"] = std::max(1.0, setting("reputation", 1) - 1);
    s.play.eventTime = eng::rt().systemTimeSeconds();
  }
  s.play.playercontact = 0;
  removeMissionObjects();
  for (auto& o : s.sector.enemy) {
    if (!o) continue;
    if (o->timer) eng::cancelTimer(o->timer);
    o->timer = 0;
    if (o->inMission.value_or(0) <= 0) continue;
    // A ship already marked dead is skipped here, so that it does not lower the total twice.
    if (!o->isdead) --s.sector.totalenemy;
    o->isdead = true;
    removeObject(*o);
  }
  s.sector.contacts.clear();
  updateRadar();
  s.play.navPoint = 0;
  saveGameData();
}

// The timer belongs to the visit and to the job, so a job that ends earlier takes its pending
// failure with it.
void failMissionAfter(double ms) {
  auto& s = session();
  if (s.mission.jobFailing) return;
  s.mission.jobFailing = true;
  eng::performWithDelay(
      ms,
      [](const eng::TimerEvent&) {
        // Cleared here as well, because missionFailed resets the flag only if a mission is still
        // running.
        session().mission.jobFailing = false;
        missionFailed();
      },
      1, eng::Owners(s.visit).add(s.mission.job));
}

// The ended lifetime drops the timers tied to it. A new one must follow at once, since the next
// job's timers are added to it, and the cleared flag lets that job schedule its own failure.
void endJobTimers() {
  auto& s = session();
  s.mission.job->end();
  s.mission.job = eng::Lifetime::make();
  s.mission.jobFailing = false;
}

void clearEnemiesfromMap() {
  auto& s = session();
  s.sector.contacts.clear();
  for (auto& o : s.sector.enemy) {
    if (!o) continue;
    // Only living ships of the enemy kind lower totalenemy; other kinds in this list go without
    // touching the count.
    if (o->type == Kind::enemy && !o->isdead) --s.sector.totalenemy;
    o->isdead = true;
    o->accelerate = false;
    removeObject(*o);
  }
  s.sector.enemywithfocus = 0;
}

bool escortMissionRunning() {
  const MissionRow* row = hasSession() ? runningRow() : nullptr;
  return row && missionKindOf(row->type) == MissionKind::escort;
}

}  // namespace galactic
