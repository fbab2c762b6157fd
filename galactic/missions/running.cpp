#include "galactic/missions/running.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/runtime.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "galactic/combat/engagement.h"
#include "galactic/world/factory.h"
#include "galactic/world/lifecycle.h"
#include "galactic/missions/score.h"
#include "galactic/session.h"
#include "galactic/services/status.h"
#include "galactic/windows/panels.h"

namespace galactic {

namespace {

frame::Table& settingsT() { return frame::app().mySettings; }
double setting(const char* key, double fallback) {
  return frame::checkedNumber(settingsT(), key, fallback, -1e15, 1e15);
}

double rnd(double lo, double hi) { return double(eng::rt().random().range(int64_t(lo), int64_t(hi))); }

bool oneOf(const std::string& kind, std::initializer_list<const char*> kinds) {
  for (const char* k : kinds)
    if (kind == k) return true;
  return false;
}

void clearMissionObjects(std::initializer_list<const char*> kinds) {
  auto& s = session();
  for (int i = int(s.starbases.size()); i >= 1; --i) {
    GalacticObject* o = at(s.starbases, i);
    if (o && o->alive() && oneOf(o->type, kinds)) removeObject(*o);  // its slot stays (see missions.h)
  }
}

void removeMissionObjects() { clearMissionObjects({"beacon", "civvy", "collider", "missionCargo", "missionWreck"}); }

// The panel is dropped while play is paused; a reward's message waits for play instead.
void showWhenPlaying(int head, const std::string& text) {
  if (!hasSession()) return;
  if (!session().pausemap) {
    showCharacterWindow(head, text);
    return;
  }
  after(250, [head, text] { showWhenPlaying(head, text); });
}

// Places one mission object at (x, y) as the last entry of starbases.
GalacticObject* placeMissionObject(const MissionSpawnRow& row, double x, double y, int n) {
  auto& s = session();
  SpawnRecord r;
  r.type = row.kind;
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
  r.missionStep = s.missionStep;
  // The factory sizes a beacon's or collider's sensor from it.
  if (row.kind == "beacon" || row.kind == "collider") r.extra1 = row.radius;
  size_t before = s.starbases.size();
  spawn(r);
  if (s.starbases.size() == before) return nullptr;
  GalacticObject& o = *s.starbases.back();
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
  if (!s.player || !s.tileMap) return;
  s.tileMap->stopGlide(s.player);
  s.tileMap->glideTo(s.player, float(x), float(y), 1);
  s.player->toFront();
}

const MissionRow* runningRow() {
  auto& s = session();
  if (!s.content) return nullptr;
  if (s.missionIndex > 0) return s.content->mission(s.missionIndex);
  return s.missionID > 0 ? s.content->missionById(s.missionID) : nullptr;
}

void resetSteps() {
  auto& s = session();
  endJobTimers();
  s.missionshown = false;
  s.missionID = s.missionIndex = s.missionStep = s.missionStepItems = s.missionSteps = s.missionPlanetID = 0;
}

}  // namespace

MissionReward missionReward(double baseReward, int sector) {
  MissionReward r;
  r.credits = baseReward + 100.0 * sector;
  r.xp = r.credits / 10;
  return r;
}

int missionRowCount(const MissionSpawnRow& row, int sector) {
  int n = std::min(row.count, 3);
  if (oneOf(row.kind, {"beacon", "collider", "pirate"})) n += (sector > 10) + (sector > 20);
  return n;
}

void spawnMissionStep() {
  auto& s = session();
  s.missionStepEnemies = 0;
  s.playercontact = 0;
  clearMissionObjects({"beacon", "civvy", "collider"});
  s.navPoint = 0;
  if (!s.content) return;
  int sector = currentSector();
  double x = s.missionX, y = s.missionY;
  for (const MissionSpawnRow* row : s.content->missionSpawns(s.missionID, s.missionStep)) {
    const std::string& kind = row->kind;
    int n = missionRowCount(*row, sector);
    if (kind == "player") {
      placePlayer(x, y);
    } else if (oneOf(kind, {"beacon", "collider", "pirate"})) {
      s.missionStepEnemies += n;
      if (kind == "pirate") ++s.missionStepBases;
    } else if (kind == "missionCargo") {
      s.missionStepItems = n;
      for (int i = 0; i < n; ++i) placeMissionObject(*row, rnd(x - 700, x + 700), rnd(y - 700, y + 700), n);
    }
    if (oneOf(kind, {"beacon", "civvy", "cargo", "collider", "pirate"})) placeMissionObject(*row, x, y, n);
    if (oneOf(kind, {"beacon", "civvy", "cargo", "missionCargo", "pirate"}))
      s.navPoint = int(s.starbases.size());
    if ((kind == "planet" || kind == "base") && s.missionPlanetID > 0) {
      for (size_t i = 0; i < s.starbases.size(); ++i)
        if (s.starbases[i] && s.starbases[i]->id == s.missionPlanetID) {
          s.navPoint = int(i) + 1;
          break;
        }
    }
    if (kind == "missionWreck") placeMissionObject(*row, x, y, n);
  }
}

void endMissionStep() {
  auto& s = session();
  if (s.missionID <= 0) return;
  if (s.missionStep >= s.missionSteps) {
    missionComplete();
    return;
  }
  if (s.content) {
    auto rows = s.content->missionSpawns(s.missionID, s.missionStep);
    if (!rows.empty()) s.missionStepMessage = rows.back()->message;
  }
  updateStatus(s.missionStepMessage);
  ++s.missionStep;
  spawnMissionStep();
}

void missionEnemyLost(const GalacticObject& enemy) {
  auto& s = session();
  if (s.missionID <= 0 || enemy.inMission.value_or(0) != s.missionID) return;
  --s.missionStepEnemies;
  if (s.missionStepEnemies <= 0 && s.missionStepItems <= 0 && s.missionStepBases <= 0) endMissionStep();
}

void missionBaseDestroyed() {
  auto& s = session();
  if (s.missionID <= 0) return;
  --s.missionStepBases;
  if (s.missionStep == s.missionSteps) {
    missionComplete();
    return;
  }
  ++s.missionStep;
  spawnMissionStep();
}

void missionItemCollected() {
  auto& s = session();
  if (s.missionID <= 0) return;
  --s.missionStepItems;
  updateStatus(frame::tr("We got one!"));
  if (s.missionStepItems == 0) endMissionStep();
}

void missionGiverReached() {
  auto& s = session();
  if (s.missionID <= 0) return;
  if (s.missionStep == s.missionSteps) {
    missionComplete();
    return;
  }
  ++s.missionStep;
  spawnMissionStep();
}

void missionComplete() {
  auto& s = session();
  const MissionRow* row = s.missionIndex > 0 && s.content ? s.content->mission(s.missionIndex) : nullptr;
  if (row) {
    MissionReward r = missionReward(row->reward, currentSector());
    frame::SettingsKeys k(settingsT());
    if (s.missionPlanetID > 0)
      k.setPerObject("missionComplete", s.missionPlanetID, k.perObject("missionComplete", s.missionPlanetID) + 1);
    // The panel names what reaches the account, after the difficulty and the paying steps.
    Award paid = awardFor(r.xp, r.credits, difficulty());
    std::string note = frame::tr("A reward of <credits> credits has been transferred to your account!");
    if (size_t at = note.find("<credits>"); at != std::string::npos)
      note.replace(at, 9, eng::formatNumber(paid.credits));
    showWhenPlaying(1, row->success + " " + note);
    victoryFanfare();
    resetSteps();
    s.missionStepEnemies = s.missionStepBases = 0;
    settingsT()["missionsCompleted"] = setting("missionsCompleted", 0) + 1;
    // updateScore drops awards while play is paused; a job's pay must still arrive.
    bool paused = s.pausemap;
    s.pausemap = false;
    updateScore(r.xp, r.credits);
    s.pausemap = paused;
    settingsT()["reputation"] = std::min(100.0, setting("reputation", 1) + 1);
  }
  s.playercontact = 0;
  removeMissionObjects();
  s.eventTime = eng::rt().systemTimeSeconds();
  updateRadar();
  s.navPoint = 0;
  saveGameData();
}

void missionFailed() {
  auto& s = session();
  if (s.missionID > 0) {
    updateStatus(frame::tr("Mission Failed...we can always give it another try!"));
    resetSteps();
    settingsT()["reputation"] = std::max(1.0, setting("reputation", 1) - 1);
    s.eventTime = eng::rt().systemTimeSeconds();
  }
  s.playercontact = 0;
  removeMissionObjects();
  for (auto& o : s.enemy) {
    if (!o) continue;
    if (o->timer) eng::cancelTimer(o->timer);
    o->timer = 0;
    if (o->inMission.value_or(0) <= 0) continue;
    if (!o->isdead) --s.totalenemy;
    o->isdead = true;
    removeObject(*o);
  }
  s.contacts.clear();
  updateRadar();
  s.navPoint = 0;
  saveGameData();
}

void failMissionAfter(double ms) {
  auto& s = session();
  if (s.jobFailing) return;
  s.jobFailing = true;
  eng::performWithDelay(
      ms,
      [](const eng::TimerEvent&) {
        session().jobFailing = false;
        missionFailed();
      },
      1, eng::Owners(s.visit).add(s.job));
}

void endJobTimers() {
  auto& s = session();
  s.job->end();
  s.job = eng::Lifetime::make();
  s.jobFailing = false;
}

void clearEnemiesfromMap() {
  auto& s = session();
  s.contacts.clear();
  for (auto& o : s.enemy) {
    if (!o) continue;
    if (o->type == "enemy" && !o->isdead) --s.totalenemy;
    o->isdead = true;
    o->accelerate = false;
    removeObject(*o);
  }
  s.enemywithfocus = 0;
}

bool escortMissionRunning() {
  const MissionRow* row = hasSession() ? runningRow() : nullptr;
  return row && row->type == "escort";
}

}  // namespace galactic
