// The sector's saved game: written on undocking and from the bridge, offered
// by the continue question, rebuilt through the object factory.
#include "sector/save/savedgame.h"
#include "sector/save/fields.h"
#include "sector/world/difficulty.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/shipselect.h"
#include "frame/translations.h"
#include "sector/combat/explosions.h"
#include "sector/play/frameloop.h"
#include "sector/services/hud.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/notices.h"
#include "sector/world/quadrants.h"

namespace sector {

namespace {
using eng::physics::BodyDef;
using eng::physics::BodyType;
using eng::physics::FixtureDef;

// The place among the saved objects of the list's entry at slot (0 when it
// is not saved), so the attack slots point into the rebuilt lists.
int savedPlace(const ObjList& list, int slot, bool enemies) {
  // Slots count from 1, so entry i is slot i + 1. With a live, a dead and a live starbase, slot 3
  // gives place 2, since the dead one is not written. The entries counted here must be those
  // appendObjects writes, or the place read back names another object.
  int place = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    auto& o = list[i];
    bool saved = o && o->alive() && !(enemies && o->isdead);
    if (saved) ++place;
    if (int(i) + 1 == slot) return saved ? place : 0;
  }
  return 0;
}

// Adds four values for each object, the step by which saveRecordUsable and loadGame walk the list.
// The fourth is written even for kinds with nothing to keep, such as starbases and holes; leaving
// it out would shift each object that follows.
void appendObjects(frame::Table& out, const ObjList& list, bool enemies) {
  for (auto& o : list) {
    if (!o) continue;
    auto p = o->pos();
    if (!p || (enemies && o->isdead)) continue;
    out.push_back(wordOf(o->kind));
    out.push_back(p->x);
    out.push_back(p->y);
    if (o->kind == Kind::Planet) out.push_back(o->crystals);
    else if (o->kind == Kind::Sun) out.push_back(o->supernova);
    else if (enemies) out.push_back(o->isdead);
    else out.push_back("empty");
  }
}

frame::Difficulty difficulty() { return frame::SettingsView(frame::app().mySettings).difficulty(); }

// A number that the target cannot hold reads as missing, never converted.
template <class T>
bool fits(const frame::Table& v) {
  // Booleans and strings fail this first test. After it the range is tested but not wholeness:
  // 3000000000 does not fit a 32-bit int, 2.5 does.
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // lowest() is needed for double, whose min() is the smallest positive value and would refuse 0
  // and the negative numbers.
  return std::isfinite(d) && d >= double(std::numeric_limits<T>::lowest()) && d <= double(std::numeric_limits<T>::max());
}

// The target keeps its value when the key is missing or its number does not fit, so callers set
// the default beforehand, as loadGame does with px and py.
template <class T>
void restoreIf(const frame::Table& t, const char* key, T& into) {
  auto it = t.find(key);
  if (it != t.end() && fits<T>(*it)) into = it->get<T>();
}

// The most of each saved kind a sector of mission row m can hold: what its
// set-up places (play adds only the behemoth among saved kinds).
int mostOf(Kind k, const frame::Table& m) {
  auto field = [&](int f) { return std::max(0, frame::intField(m, f, 0, 0, 1000000)); };
  switch (k) {
    case Kind::Starbase: return field(frame::mission::STARBASES);
    case Kind::Planet: return field(frame::mission::PLANETS);
    case Kind::Hole: return field(frame::mission::BLACK_HOLES);
    case Kind::Sun: return std::min(15, field(frame::mission::SUNS));
    case Kind::Raider: return field(frame::mission::ENEMY_SHIPS);
    case Kind::Commander: return field(frame::mission::COMMANDERS);
    case Kind::FleetCommander: return field(frame::mission::FLEET_COMMANDERS);
    case Kind::Wraith: return field(frame::mission::CLOAKED);
    case Kind::Behemoth: return 1;
    // Other kinds may not occur at all: the first object of such a kind brings its count to 1,
    // more than 0, and saveRecordUsable refuses the record.
    default: return 0;
  }
}

void makeNova(SectorRes& r, const ObjPtr& star) {
  auto& sp = star->sprite;
  // The spawned star's body goes first, so the static circle of 500 replaces it. The scales below
  // multiply, so a second call on the same star would make it 36 times as wide; loadGame calls
  // this once for each nova it spawns.
  r.world->removeBody(*sp);
  r.world->addBody(sp, BodyDef{BodyType::Static, {FixtureDef::circle(500, 0, 0, 0, true)}});
  star->supernova = true;
  sp->setFrame(int(eng::rt().random().range(3, 5)));
  sp->xScale *= 6;
  sp->yScale *= 6;
}

// An attack slot is kept only when it names a live object of the right kind.
int liveSlot(const ObjList& list, int slot, bool enemy) {
  // Slots start at 1 and 0 means no slot. The bounds test comes before the index, so slot 3 in a
  // list of two gives 0 instead of reading past the end.
  if (slot < 1 || size_t(slot) > list.size()) return 0;
  auto& o = list[size_t(slot - 1)];
  if (!o || !o->alive()) return 0;
  if (enemy ? (!isEnemyKind(o->kind) || o->isdead) : o->kind != Kind::Starbase) return 0;
  return slot;
}
}  // namespace

std::string savedGameName(int m) { return frame::files::sectorSavedGame(m); }

EnemyFigures restoredEnemyFigures(Kind kind, int r, int m, frame::Difficulty difficulty) {
  // A kind without a branch keeps the default figures. A Raider at rank 3 in mission 5 gets 100 *
  // 3 + 500 + 50 = 850, 50 + 300 = 350 and 500 before the difficulty factor.
  EnemyFigures f;
  if (kind == Kind::Raider) f = {100.0 * r + 500 + 10 * m, 50.0 + 100 * r, 500};
  else if (kind == Kind::Commander) f = {100.0 * r + 800 + 10 * m, 100.0 + 140 * r, 1000};
  else if (kind == Kind::FleetCommander) f = {200.0 * r + 2000 + 10 * m, 350.0 + 150 * r, 3000};
  else if (kind == Kind::Wraith) f = {100.0 * r + 1200 + 10 * m, 200.0 + 100 * r, 400};
  else if (kind == Kind::Behemoth) f = {8000.0 * r, 550.0 + 250 * r, 0};
  // The factor scales strength and firepower; shields stay the same whatever the difficulty.
  double k = difficultyFactor(difficulty);
  f.strength *= k;
  f.firepower *= k;
  return f;
}

frame::Table saveRecord() {
  auto& s = sectorState();
  auto& a = frame::app();
  frame::Table t = frame::Table::object();
  writeFields(s, t, SAVED);
  t["ship"] = currentShip();
  t["rank"] = currentRank();
  auto pp = s.player ? s.player->position() : std::nullopt;
  // Without a current position, the place last stored in the state is written, and 0 when there is
  // none; showSavedHeader takes 0 as no place.
  t["playerx"] = pp ? pp->x : s.playerx.value_or(0);
  t["playery"] = pp ? pp->y : s.playery.value_or(0);
  t["sector"] = frame::numKey(a.mySettings, "sector", 0);
  t["damage"] = s.damage;
  frame::Table sprites = frame::Table::array();
  appendObjects(sprites, s.starbases, false);
  appendObjects(sprites, s.planets, false);
  appendObjects(sprites, s.suns, false);
  appendObjects(sprites, s.enemy, true);
  t["sprites"] = sprites;
  t["chart"] = s.chart;
  t["starbasesUnderAttack"] = savedPlace(s.starbases, s.starbasesUnderAttack, false);
  t["starbasesAttackingEnemy"] = savedPlace(s.enemy, s.starbasesAttackingEnemy, true);
  return t;
}

bool saveRecordUsable(const frame::Table& t) {
  if (!t.is_object()) return false;
  auto ship = t.find("ship");
  if (ship == t.end() || !ship->is_number()) return false;
  double n = ship->get<double>();
  // Range first: converting a number far beyond an int is undefined.
  if (!(n >= 1 && n <= 20) || n != std::floor(n)) return false;
  auto sp = t.find("sprites");
  if (sp == t.end() || !sp->is_array() || sp->size() % 4 != 0) return false;
  if (!fieldsFit(t, RESTORED)) return false;
  for (const char* k : {"playerx", "playery"})
    if (t.contains(k) && t[k].is_number() && !fits<double>(t[k])) return false;
  for (const char* k : {"starbasesUnderAttack", "starbasesAttackingEnemy"})
    if (t.contains(k) && t[k].is_number() && !fits<int>(t[k])) return false;
  if (auto c = t.find("chart"); c != t.end() && c->is_array())
    for (const auto& row : *c)
      if (row.is_array())
        for (const auto& v : row)
          if (v.is_number() && !fits<int>(v)) return false;
  const frame::Table& mission = frame::rowAt(frame::app().myMissions, currentMission());
  std::map<Kind, int> counts;
  for (size_t i = 0; i < sp->size(); i += 4) {
    // loadGame reads the kind and both coordinates without testing them again, so this check must
    // go on covering each group of four.
    if (!(*sp)[i].is_string() || !fits<double>((*sp)[i + 1]) || !fits<double>((*sp)[i + 2])) return false;
    // More of a kind than the mission can hold is not a game this one saved
    // (and thousands of objects would stall play).
    Kind k = kindOf((*sp)[i].get<std::string>());
    if (k == Kind::Planet && (*sp)[i + 3].is_number() && !fits<int>((*sp)[i + 3])) return false;
    // The count is raised before it is compared: with 3 starbases in the mission row, the third
    // passes and the fourth refuses the record.
    if (++counts[k] > mostOf(k, mission)) return false;
  }
  return true;
}

bool savedGameUsable(const std::string& fileName) {
  auto t = frame::loadTable2(fileName);
  return t && saveRecordUsable(*t);
}

bool saveGame() {
  if (frame::saveTable2(saveRecord(), savedGameName(currentMission()))) return true;
  eng::logLine("sector: the saved game could not be written");
  std::string text = frame::tr("The game could not be saved") + "!";
  // The failure must reach the player even over another notice.
  if (!showMessage(text)) showGUIMessage(text);
  return false;
}

// The result can be dropped here because saveGame has already logged a failure and told the
// player.
void saveGameData() { saveGame(); }

void showSavedHeader(const std::string& fileName) {
  auto t = frame::loadTable2(fileName);
  if (!t) return;
  // Either answer sets these again: continuing restores them, a new game rebuilds them.
  auto& s = sectorState();
  restoreIf(*t, "epoch", s.epoch);
  restoreIf(*t, "raidersleft", s.raidersleft);
  restoreIf(*t, "torpedoes", s.torpedoes);
  double px = 0, py = 0;
  restoreIf(*t, "playerx", px);
  restoreIf(*t, "playery", py);
  // Both must be above 0, as 0 stands for a place that was not read or was not known when saving;
  // the quadrant then stays as it was.
  if (px > 0 && py > 0) s.qx = quadrantOf(px), s.qy = quadrantOf(py);
  gui::setCaption("lblTorps", eng::formatNumber(s.torpedoes));
  refreshHud();
}

void loadGame(const std::string& fileName) {
  auto& s = sectorState();
  auto& a = frame::app();
  SectorRes& r = session();
  auto loaded = frame::loadTable2(fileName);
  // The continue question offers only a usable record; this guards a file
  // changed in between by building a fresh sector.
  if (!loaded || !saveRecordUsable(*loaded)) {
    buildFreshSector();
    s.pausemap = true;
    return;
  }
  const frame::Table& t = *loaded;

  garbageCollection();
  s.raiders = s.commanders = s.fleetcommanders = s.wraiths = 0;
  resetMissionValues(s);
  s.wraithsdestroyed = 0;
  s.itemsfound = s.starbasesSaved = s.totalenemy = 0;
  s.starbasesUnderAttack = s.starbasesAttackingEnemy = 0;
  s.thebehemoth = false;

  // A damaged number must not reach the int conversion.
  double saved = t.at("ship").get<double>();
  // A number beyond FLEET_COUNT becomes ship 1. The ship is chosen before currentShip() is read
  // for the frames below.
  a.shipselect = saved >= 1 && saved <= frame::FLEET_COUNT ? int(saved) : 1;
  int ship = currentShip();
  r.fleetSheet = eng::newImageSheet(frame::fleetSheetPath(frame::textKey(a.mySettings, "fleet")), 128, 128, 160);
  r.newsequenceData.assign(2, eng::SpriteSequence{});
  // Each ship takes eight frames in a row, four for each sequence: ship 3 starts at 17 and 21, and
  // ship 20 ends at 160, the last number given to the sheet above.
  r.newsequenceData[0].name = "ship", r.newsequenceData[0].start = 8 * ship - 7;
  r.newsequenceData[1].name = "shipdamage", r.newsequenceData[1].start = 8 * ship - 3;
  for (auto& q : r.newsequenceData) q.count = 4, q.time = 2500;

  if (auto d = t.find("damage"); d != t.end() && d->is_array())
    for (size_t i = 0; i < std::min<size_t>(10, d->size()); ++i)
      if ((*d)[i].is_number()) s.damage[i] = (*d)[i].get<double>();
  double px = 0, py = 0;
  restoreIf(t, "playerx", px);
  restoreIf(t, "playery", py);
  s.playerx = px;
  s.playery = py;
  battlecomputerOff();
  if (auto c = t.find("chart"); c != t.end() && c->is_array())
    for (size_t i = 0; i < std::min<size_t>(8, c->size()); ++i)
      if ((*c)[i].is_array())
        for (size_t j = 0; j < std::min<size_t>(8, (*c)[i].size()); ++j)
          if (fits<int>((*c)[i][j])) s.chart[i][j] = (*c)[i][j].get<int>();


  int rank = currentRank(), m = currentMission(), behemoths = 0;
  const frame::Table& sp = t.at("sprites");
  for (size_t i = 0; i + 3 < sp.size(); i += 4) {
    std::string kind = sp[i].get<std::string>();
    const Kind k = kindOf(kind);
    double x = sp[i + 1].get<double>(), y = sp[i + 2].get<double>();
    const frame::Table& extra = sp[i + 3];
    if (k == Kind::Starbase) {
      spawn({kind, x, y, 10000, 5000, 50, "starbases"});
    } else if (k == Kind::Planet) {
      if (auto o = spawn({kind, x, y, 10000, 0, 0, "planets"}))
        o->crystals = fits<int>(extra) ? extra.get<int>() : 0;
    } else if (k == Kind::Hole) {
      // Holes live in the planets list, and saveRecord writes them from there.
      spawn({kind, x, y, 0, 0, 0, "planets"});
    } else if (k == Kind::Sun) {
      auto o = spawn({kind, x, y, 1500, 0, 0, "suns"});
      if (o && extra.is_boolean() && extra.get<bool>()) makeNova(r, o);
    } else if (isEnemyKind(k)) {
      auto f = restoredEnemyFigures(k, rank, m, difficulty());
      // An enemy that could not be spawned is left out of the counts, so raidersleft matches the
      // enemies really placed.
      if (!spawn({kind, x, y, f.strength, f.shields, f.firepower, "enemy"})) continue;
      if (k == Kind::Raider) ++s.raiders;
      else if (k == Kind::Commander) ++s.commanders;
      else if (k == Kind::FleetCommander) ++s.fleetcommanders;
      else if (k == Kind::Wraith) ++s.wraiths;
      else s.thebehemoth = true, behemoths = 1;
    }
  }
  s.raidersleft = s.raiders + s.commanders + s.fleetcommanders + s.wraiths + behemoths;
  if (behemoths) after(4000, findBehemoth);

  s.totalenemy = s.raidersleft;
  // Read after the recount, so a figure the saved game holds for one of these fields replaces the
  // counted one. It also has to come before the header refresh and the events, which work from the
  // state's values.
  readFields(t, s, RESTORED);
  gui::setCaption("lblTorps", eng::formatNumber(s.torpedoes));
  refreshHud();
  int underAttack = 0, attacker = 0;
  restoreIf(t, "starbasesUnderAttack", underAttack);
  restoreIf(t, "starbasesAttackingEnemy", attacker);
  // The places are looked up in the rebuilt lists, so this has to follow the object loop. A place
  // that names no fitting object becomes 0.
  s.starbasesUnderAttack = liveSlot(s.starbases, underAttack, false);
  s.starbasesAttackingEnemy = liveSlot(s.enemy, attacker, true);

  // Mines are not in the record, so from mission 4 on a new set is laid: 14 mines in mission 4, 17
  // in mission 7.
  if (m >= 4)
    for (int i = 0; i < 10 + m; ++i) {
      frame::Point p = generatemapcoords(Kind::Mine);
      spawn({"mine", p.x, p.y, 0, 0, 0, "mines"});
    }
  // Both times are counted from the state's epoch, so it must be final by now: at epoch 100 with
  // 20 left, the tractor event falls at 100.6 and the starbase attack at 101.
  s.events = {{"tractor", s.epoch + s.timeleft * 0.03, 0},
              {"starbaseunderattack", s.epoch + s.timeleft * 0.05, 0}};
}

}  // namespace sector
