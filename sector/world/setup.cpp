/*
 * Fills the sector map from the current mission's record and puts the player's ship into it. A
 * fresh set-up goes from setupgame to buildFreshSector, which resets the shared sector state,
 * loads the ship's figures, then draws a point and spawns an object for each entry of the
 * mission's counts; startgame follows from a timer and adds the ship, its listeners and the
 * welcome. The state must be reset before the ship's figures and counts are written, because the
 * reset overwrites several of them. The figure, frame and radius rules are pure functions of their
 * arguments, while spawning and placement need a live session.
 */
#include "sector/world/setup.h"
#include "sector/world/difficulty.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "sector/combat/collisions.h"
#include "sector/combat/enemies.h"
#include "sector/combat/hits.h"
#include "sector/effects/particles.h"
#include "sector/play/frameloop.h"
#include "sector/services/dock.h"
#include "sector/startup.h"
#include "sector/windows/notices.h"

namespace sector {

namespace {
using eng::physics::BodyDef;
using eng::physics::BodyType;
using eng::physics::FixtureDef;

// Missions count from 1, so mission m is row m - 1. The empty table is static because the function
// returns a reference, which has to outlive the call when the list is not an array or is too
// short.
const frame::Table& missionRow() {
  static const frame::Table empty = frame::Table::array();
  auto& list = frame::app().myMissions;
  int m = currentMission();
  if (!list.is_array() || size_t(m) > list.size()) return empty;
  return list[size_t(m - 1)];
}

int missionField(int f) { return int(frame::numField(missionRow(), f, 0)); }

frame::Difficulty difficulty() { return frame::SettingsView(frame::app().mySettings).difficulty(); }

eng::SpritePtr makeSprite(const eng::SheetPtr& sheet, const std::vector<eng::SpriteSequence>& seqs,
                          const std::string& sequence, int frame) {
  auto sp = eng::newSprite(nullptr, sheet, seqs);
  sp->setSequence(sequence);
  sp->setFrame(frame);
  return sp;
}

eng::RectPtr healthBar(SectorRes& r, double x, double y, float w) {
  auto bar = eng::newRect(nullptr, 0, 0, w, 3);
  bar->setFillColor(0.1f, 0.9f, 0.2f);
  bar->anchorX = 0;  // the damage rules scale it from its left end
  r.tileMap->placeOnMap(bar, layer1(), float(x), float(y), w, 3, eng::PlaceOptions{.keepPhysicsOffscreen = true});
  return bar;
}

// The session is checked when the touch arrives, not when the listener is added, so a touch that
// comes after the session has gone is reported as not handled.
void touchOn(const eng::SpritePtr& sp, bool (*fn)(const eng::TouchEvent&)) {
  sp->addTouchListener([fn](const eng::TouchEvent& e) { return res() ? fn(e) : false; });
}

void collideOn(SectorRes& r, const eng::SpritePtr& sp, void (*fn)(const eng::physics::CollisionEvent&)) {
  r.world->setCollisionListener(sp, [fn](const eng::physics::CollisionEvent& e) {
    if (res()) fn(e);
  });
}

// The spacing kind is passed apart from the kind word so that a kind can borrow another's
// distance. Kinds without figures here, such as mines and holes, keep zeros, and a count of 0
// places nothing.
void place(SectorRes& r, const std::string& kind, int count, Kind spacing, const std::string& list) {
  auto& s = sectorState();
  int rank = currentRank(), m = currentMission();
  for (int i = 0; i < count; ++i) {
    frame::Point p = generatemapcoords(spacing);
    SpawnArgs a{kind, p.x, p.y, 0, 0, 0, list};
    const Kind k = kindOf(kind);
    if (k == Kind::Starbase) a.strength = 10000, a.shields = 5000, a.firepower = 50;
    else if (k == Kind::Planet) a.strength = 50000;
    else if (k == Kind::Sun) a.strength = 1600;
    else if (isShipKind(k)) {
      auto f = enemyFigures(k, rank, m, difficulty());
      a.strength = f.strength, a.shields = f.shields, a.firepower = f.firepower;
    }
    // Spawning inside the loop puts this object on the map before the next point is drawn, so
    // objects of one batch also keep their distance from each other.
    spawn(a);
  }
  (void)r;
  (void)s;
}
}  // namespace

double spacingOf(Kind kind) {
  switch (kind) {
    case Kind::Starbase: return 4000;
    case Kind::Planet: return 2000;
    case Kind::Sun:
    case Kind::Hole: return 1000;
    // Wraiths are placed with the raiders' spacing.
    case Kind::Mine:
    case Kind::Raider:
    case Kind::Commander:
    case Kind::FleetCommander: return 350;
    default: return 0;
  }
}

// A point clashes only when it is too near on both axes. With a spacing of 1000 and an object at
// (5000, 5000), (5900, 6100) is accepted because y differs by 1100. The distance is that of the
// kind being placed, not of the objects already there, so a sun may land 1100 from a planet
// although a planet asks for 2000. After the last draw the point is returned even if it clashes.
frame::Point generatemapcoords(Kind kind) {
  auto& rnd = eng::rt().random();
  std::vector<eng::Vec2> others;
  if (auto& map = session().tileMap)
    for (auto& o : map->listMapSprites())
      if (auto p = o->position()) others.push_back(*p);
  bool player = kind == Kind::Player;
  double d = spacingOf(kind);
  frame::Point pt;
  for (int draw = 0; draw < MAX_PLACEMENT_DRAWS; ++draw) {
    pt.x = double(rnd.range(400, 15900));
    pt.y = double(rnd.range(400, 15900));
    // The player's spacing is 0 too, so it has to be excluded here or its own box below would not
    // be tested.
    if (!player && d == 0) return pt;
    bool clash = std::any_of(others.begin(), others.end(), [&](const eng::Vec2& o) {
      // The player's box is wider on one side: an object at x = 1000 rules out x from 701 to 1249,
      // provided y is also within 250.
      if (player) return o.x - 300 < pt.x && pt.x < o.x + 250 && o.y - 250 < pt.y && pt.y < o.y + 250;
      return o.x - d < pt.x && pt.x < o.x + d && o.y - d < pt.y && pt.y < o.y + d;
    });
    if (!clash) return pt;
  }
  return pt;
}

// The braces fill strength, firepower, shields in that order, unlike SpawnArgs, where shields come
// before firepower. A raider at rank 3 in mission 10 gets strength 300 + 500 + 100 = 900,
// firepower 350 and shields 500. The behemoth's strength reaches its cap of 30000 from mission 34
// on. Kinds not named here keep zeros.
EnemyFigures enemyFigures(Kind kind, int r, int m, frame::Difficulty difficulty) {
  EnemyFigures f;
  if (kind == Kind::Raider) f = {100.0 * r + 500 + 10 * m, 50.0 + 100 * r, 500};
  else if (kind == Kind::Commander) f = {100.0 * r + 800 + 10 * m, 100.0 + 120 * r, 1000};
  else if (kind == Kind::FleetCommander) f = {200.0 * r + 2000 + 10 * m, 350.0 + 140 * r, 3000};
  else if (kind == Kind::Wraith) f = {100.0 * r + 1200 + 10 * m, 200.0 + 100 * r, 500};
  else if (kind == Kind::Behemoth) f = {std::min(30000.0, 5000.0 + 750 * m), 550.0 + 250 * r, 5000};
  // Difficulty scales strength and firepower; shields stay the same at each setting.
  double k = difficultyFactor(difficulty);
  f.strength *= k;
  f.firepower *= k;
  return f;
}

// Each faction takes eight frames, and the four kinds use the odd ones: faction 2 has raider 9,
// commander 11, fleet commander 13 and wraith 15. Faction 0 would give negative frames, so it
// falls back to frame 1.
int enemyFrame(Kind kind, int f) {
  int frame = 8 * f - 7;
  if (kind == Kind::Commander) frame = 8 * f - 5;
  else if (kind == Kind::FleetCommander) frame = 8 * f - 3;
  else if (kind == Kind::Wraith) frame = 8 * f - 1;
  return frame <= 0 ? 1 : frame;
}

// Folds the mission number into frames 1 to 16, which holds up to mission 112. The steps run in
// sequence: 40 becomes 8 and 50 becomes 2, while 48 becomes 16. Mission 60 would fold to 12 but is
// fixed to frame 1.
int bossFrame(int m) {
  if (m == 60) return 1;
  int f = m;
  if (f > 48) f -= 48;
  if (f > 32) f -= 32;
  if (f > 16) f -= 16;
  return f < 1 ? 1 : f;
}

double sensorRadius(Kind kind, int r) {
  if (kind == Kind::Raider) return 750 + 10 * r;
  if (kind == Kind::Commander) return 820 + 10 * r;
  if (kind == Kind::Behemoth) return 800 + 10 * r;
  // Fleet commanders and wraiths both end up here. Each rank adds 10 units, so at rank 5 the
  // radius is 900.
  return 850 + 10 * r;
}

ObjPtr spawn(const SpawnArgs& a) {
  SectorRes& r = session();
  auto& s = sectorState();
  ObjList* list = listOf(s, listIdOf(a.objTable));
  if (!list) return nullptr;
  auto& rnd = eng::rt().random();
  auto o = std::make_shared<SectorObject>();
  o->list = listIdOf(a.objTable);
  // The index counts from 1 and is taken before the push, so it equals the object's place in the
  // list: the first object gets 1 and sits at position 0. The picture's tag carries the same list
  // and index.
  o->index = int(list->size()) + 1;
  o->strength = o->originalstrength = a.strength;
  o->shields = a.shields;
  o->firepower = a.firepower;
  o->kind = kindOf(a.type);
  list->push_back(o);

  const Kind k = o->kind;
  float size = 0;
  bool keep = false;
  std::string mapName;
  BodyDef body;
  bool hasBody = true;
  int rank = currentRank();
  if (k == Kind::Sun) {
    o->sprite = makeSprite(r.planetSheet, r.starSequence, "stars", 1);
    size = 812;
    body = {BodyType::Static, {FixtureDef::circle(92, 0, 0, 0, true)}};
  } else if (k == Kind::Planet) {
    // The frame drawn also serves as the planet's id, so picture and id cannot disagree.
    int f = int(rnd.range(1, 60));
    o->sprite = makeSprite(r.planetSheet2, r.planetSequence2, "planets2", f);
    o->planetid = f;
    // The upper limit rises by one every five missions: in mission 12 it is 4 + 2 = 6.
    o->crystals = int(rnd.range(0, 4 + int(std::floor(0.2 * currentMission()))));
    o->cls = "M";
    size = 700;
    // Planets get no body, so they take part in no collisions and react to taps alone.
    hasBody = false;
  } else if (k == Kind::Hole) {
    o->sprite = makeSprite(r.planetSheet, r.blackholeSequence, "blackholes", int(rnd.range(1, 2)));
    size = 512;
    body = {BodyType::Static, {FixtureDef::circle(100, 0, 0, 0, true)}};
  } else if (k == Kind::Mine) {
    o->sprite = makeSprite(r.spriteSheet, r.sequenceData, "mine", 1);
    size = 64;
    body = {BodyType::Dynamic, {FixtureDef::circle(32, 0, 0, 0, true)}};
  } else if (k == Kind::Cargo) {
    o->sprite = makeSprite(r.spriteSheet, r.sequenceData, "cargo", 1);
    size = 64;
    body = {BodyType::Static, {FixtureDef::circle(40, 0, 0, 0, true)}};
  } else if (k == Kind::Starbase) {
    o->baseid = int(rnd.range(1, 2));
    o->sprite = makeSprite(r.planetSheet, r.starbaseSequence, o->baseid == 1 ? "starbase" : "starbase2", 1);
    o->sprite->play();
    size = 512;
    keep = true;
    body = {BodyType::Static, {FixtureDef::circle(150, 1, 0.3f, 0, true)}};
  } else if (isShipKind(k)) {
    int faction = frame::missionFaction(missionRow());
    o->sprite = makeSprite(r.spriteSheet, r.sequenceData, "raider", enemyFrame(k, faction));
    size = 120;
    keep = true;
    // The small circle is the hull and the large one the sensor ring, which widens with the
    // player's rank.
    body = {BodyType::Dynamic,
            {FixtureDef::circle(48, 4, 1, 0.1f), FixtureDef::circle(float(sensorRadius(k, rank)), 0, 0, 0, true)}};
  } else if (k == Kind::Behemoth) {
    o->sprite = makeSprite(r.planetSheet, r.bossSequence, "boss", bossFrame(currentMission()));
    size = 512;
    keep = true;
    // findBehemoth looks the boss up on the map by this name, so the two must stay the same.
    mapName = "behemoth";
    o->crystals = 9999;
    o->cls = "B";
    body = {BodyType::Dynamic,
            {FixtureDef::circle(256, 5, 1, 0.1f), FixtureDef::circle(float(sensorRadius(k, rank)), 0, 0, 0, true)}};
  } else {
    // The record was already pushed, so an unknown kind has to take it out again or the list would
    // keep an entry without a picture.
    list->pop_back();
    return nullptr;
  }
  auto& sp = o->sprite;
  tagPicture(sp, o->kind, o->list, o->index);
  r.tileMap->placeOnMap(sp, layer1(), float(a.itemx), float(a.itemy), size, size,
                        eng::PlaceOptions{.name = mapName, .keepPhysicsOffscreen = keep});
  if (hasBody) r.world->addBody(sp, body);

  // Holes and cargo have bodies but get no listener here, and starbases get no tap listener.
  if (k == Kind::Sun) {
    touchOn(sp, onTapStar);
    collideOn(r, sp, onstarCollision);
  } else if (k == Kind::Planet) {
    touchOn(sp, onTapPlanet);
  } else if (k == Kind::Mine) {
    touchOn(sp, onTapMine);
    collideOn(r, sp, onmineCollision);
  } else if (k == Kind::Starbase) {
    collideOn(r, sp, onStarbaseCollision);
    o->healthBar1 = healthBar(r, a.itemx, a.itemy - 280, 200);
  } else if (isEnemyKind(k)) {
    collideOn(r, sp, onenemyCollision);
    touchOn(sp, onTapEnemy);
    if (k == Kind::Behemoth) o->healthBar1 = healthBar(r, a.itemx, a.itemy - 270, 200);
    else o->healthBar1 = healthBar(r, a.itemx - 12, a.itemy - 68, 30);
    // The bar is hidden completely, since a visible one would give away the nearly transparent
    // ship.
    if (k == Kind::Wraith) {
      sp->alpha = 0.1f;
      o->healthBar1->alpha = 0;
    }
  }
  return o;
}

std::string sectorName() { return frame::textField(missionRow(), frame::mission::SECTOR_NAME); }

std::string rankName() { return frame::rankTitle(currentRank()); }

void loadShipSettings(bool keepRestored) {
  auto& s = sectorState();
  const frame::Table& row = frame::rowAt(frame::app().myShips, currentShip());
  // A figure is the sum of two fields of the ship's row, ten apart.
  auto fig = [&](int base) { return frame::numField(row, base) + frame::numField(row, base + 10); };
  s.maxenergy = fig(frame::ship::ENERGY);
  s.maxshields = fig(frame::ship::SHIELDS);
  s.playerWarp = fig(frame::ship::WARP);
  // A higher rate shortens the delay: a figure of 2 gives (6 - 2) * 70 = 280, and 6 gives 0.
  s.shootDelay = (6 - fig(frame::ship::RATE_OF_FIRE)) * 70;
  s.maxbattletime = fig(frame::ship::BATTLE_COMPUTER);
  s.playerImpulse = fig(frame::ship::IMPULSE);
  s.playerRange = fig(frame::ship::RANGE) + 350;
  if (!keepRestored) {
    s.energy = s.maxenergy;
    s.shields = s.maxshields;
    s.torpedoes = int(fig(frame::ship::TORPEDOES));
    // Battle time starts at half the maximum, rounded down but at least 1: a maximum of 5 gives 2,
    // and 3 gives 1.
    s.battletime = s.maxbattletime > 1 ? std::max(1.0, std::floor(s.maxbattletime / 2)) : 1;
  }
  // Runs in both cases, because a restored torpedo count has to reach the label too.
  gui::setCaption("lblTorps", eng::formatNumber(s.torpedoes));
}

void buildFreshSector() {
  auto& s = sectorState();
  auto& a = frame::app();
  SectorRes& r = session();
  eng::stopSound(0);
  frame::PlayerRecords(a).reload(frame::Record::missions);
  frame::PlayerRecords(a).reload(frame::Record::fleet);

  for (ObjList* l : {&s.enemy, &s.starbases, &s.planets, &s.suns, &s.mines, &s.cargoes}) l->clear();
  s.torpedotable.clear();
  resetMissionValues(s);
  // With no stored position, startgame chooses the starting point itself.
  s.playerx.reset();
  s.playery.reset();

  updateStatus(frame::tr("IT'LL TAKE A MOMENT TO FIND YOUR ORDERS") + ", " + rankName() + ".");

  auto& rnd = eng::rt().random();
  // Placement draws from this same generator, so it is seeded before anything is placed.
  rnd.seed(uint64_t(eng::rt().systemTimeSeconds()));
  rnd.real();
  rnd.real();

  // Comes after resetMissionValues, whose stock energy and shields it replaces with the ship's
  // own.
  loadShipSettings();
  int rank = currentRank();
  s.timeleft = 10 + (rank > 2 ? 1 : 2);
  s.epoch = 2260 + 10 * rank;

  int m = currentMission();
  // The kinds go from the widest spacing to the narrowest, 4000 down to 350, while the map still
  // has room for the wide ones. Holes share the planets list, so code that walks it must check the
  // kind.
  place(r, "starbase", missionField(frame::mission::STARBASES), Kind::Starbase, "starbases");
  place(r, "planet", missionField(frame::mission::PLANETS), Kind::Planet, "planets");
  place(r, "hole", missionField(frame::mission::BLACK_HOLES), Kind::Hole, "planets");
  place(r, "sun", std::min(15, missionField(frame::mission::SUNS)), Kind::Sun, "suns");
  if (m >= 4) place(r, "mine", 10 + m, Kind::Mine, "mines");
  s.raiders = missionField(frame::mission::ENEMY_SHIPS);
  s.commanders = missionField(frame::mission::COMMANDERS);
  s.fleetcommanders = missionField(frame::mission::FLEET_COMMANDERS);
  s.wraiths = missionField(frame::mission::CLOAKED);
  s.raidersleft = s.totalenemy = s.raiders + s.commanders + s.fleetcommanders + s.wraiths;
  place(r, "raider", s.raiders, Kind::Raider, "enemy");
  place(r, "commander", s.commanders, Kind::Commander, "enemy");
  place(r, "fleetcommander", s.fleetcommanders, Kind::FleetCommander, "enemy");
  // The wraith's own spacing is 0, which would accept the first point drawn however crowded.
  place(r, "wraith", s.wraiths, Kind::Raider, "enemy");

  // The events fall due after 3 and 5 percent of the time left. At rank 3 the epoch is 2290 with
  // 11 left, which gives 2290.33 and 2290.55.
  s.events = {{"tractor", s.epoch + s.timeleft * 0.03, 0},
              {"starbaseunderattack", s.epoch + s.timeleft * 0.05, 0}};
  refreshHud();
}

void resetMissionValues(SectorState& s) {
  s.damage = {};
  s.chart = {};
  s.epoch = 2260;
  s.energy = 5000;
  s.shields = 2500;
  s.raidersleft = 0;
  s.qx = s.qy = 1;
  s.warp = 5;
  s.docked = s.orbiting = s.showchart = s.warpdrive = s.exploded = s.fairyqueen = s.theend = false;
  s.planet = 0;
  // The map stays paused until the timer in startgame releases it.
  s.pausemap = true;
  s.corsairsdestroyed = s.raidersdestroyed = s.fleetcommandersdestroyed = s.commandersdestroyed = 0;
  s.casualties = s.callsforhelp = s.starbasesdestroyed = s.starsdestroyed = 0;
  s.secondspassed = 0;
  s.docktime = 0;
  s.gamelength = 10;
}

void setupgame() {
  buildFreshSector();
  after(200, startgame);
}

void startgame() {
  auto& s = sectorState();
  SectorRes& r = session();
  s.death = s.exploded = s.theygotme = s.deathbyray = false;

  frame::Point start;
  // A stored position wins, then the first starbase if it is alive, then a random point. The
  // offset of 150 on both axes puts the ship about 212 from the base's centre, outside the base's
  // circle of 150 plus the ship's own 40.
  if (s.playerx && s.playery) {
    start = {*s.playerx, *s.playery};
  } else if (!s.starbases.empty() && s.starbases[0]->alive()) {
    auto p = *s.starbases[0]->pos();
    start = {p.x - 150.0, p.y - 150.0};
  } else {
    start = generatemapcoords(Kind::Player);
  }

  // A ship and shield left from an earlier start are taken off the map first, or a second pair
  // would join them.
  if (s.player) r.tileMap->removeFromMap(s.player, true);
  if (s.playershield) r.tileMap->removeFromMap(s.playershield, true);
  s.player = eng::newSprite(nullptr, r.fleetSheet, r.newsequenceData);
  tagPicture(s.player, Kind::Player);
  s.player->setSequence("ship");
  s.player->play();
  s.playershield = eng::newImageRect(nullptr, "images/playershield.png", 135, 135);
  r.tileMap->placeOnMap(s.playershield, layer1(), float(start.x), float(start.y), 135, 135,
                        eng::PlaceOptions{.name = "playershield", .keepPhysicsOffscreen = true});
  s.playershield->isVisible = false;
  s.targetSelect = 0;

  r.tileMap->placeOnMap(s.player, layer1(), float(start.x), float(start.y), 120, 120,
                        eng::PlaceOptions{.name = "player", .keepPhysicsOffscreen = true,
                                          .keepInsideMap = eng::MapSides::all()});
  r.tileMap->followWithView(s.player);
  r.world->addBody(s.player, {BodyType::Dynamic, {FixtureDef::circle(40, 5, 1, 0)}});
  collideOn(r, s.player, onplayerCollision);
  particleKit().follow("E1", s.player, true, -90, 0, 2);

  // Input and the map are released together, two seconds after the ship is placed.
  after(2000, [] {
    startListeners();
    sectorState().pausemap = false;
  });

  showCharacterWindow(1, frame::tr("WELCOME ABOARD") + " " + rankName() + "!", 2000);

  eng::PlayOptions welcome;
  // The sector's music waits for the welcome to end. The old channel number is cleared once
  // stopped, so it is not stopped again later.
  welcome.onComplete = [](const eng::AudioCompletion&) {
    auto& a = frame::app();
    if (a.backgroundMusicChannel) eng::stopSound(a.backgroundMusicChannel);
    a.backgroundMusicChannel = 0;
    bool music = frame::numKey(a.mySettings, "music", 1) == 1;
    sectorState().startgamemusic = playNamed(music ? "theme3" : "commandSound", looping(-1, 24));
  };
  playNamed("welcome", std::move(welcome));

  // A fresh set-up clears docked, so this serves a start with the ship already docked. The check
  // on sbsound keeps a second loop from starting over the first.
  if (s.docked && !s.sbsound)
    s.sbsound = playNamed(eng::rt().random().range(1, 2) == 1 ? "starbasesound" : "starbasesound2", looping(-1));

  rateThis();
}

void welcomeBehemoth() {
  // Borrows the sun's spacing of 1000, as the behemoth's own is 0.
  frame::Point p = generatemapcoords(Kind::Sun);
  auto f = enemyFigures(Kind::Behemoth, currentRank(), currentMission(), difficulty());
  spawn({"behemoth", p.x, p.y, f.strength, f.shields, f.firepower, "enemy"});
  after(500, findBehemoth);
}

void findBehemoth() {
  SectorRes& r = session();
  // This runs from a timer, so the map or the boss may be gone by now; in that case nothing is
  // announced.
  if (!r.tileMap) return;
  auto found = r.tileMap->listMapSprites("behemoth");
  if (found.empty() || !found.front()->position()) return;
  auto p = *found.front()->position();
  int cx = std::min(8, eng::mapCellOf(p.x)), cy = std::min(8, eng::mapCellOf(p.y));
  playNamed("commsbeep");
  updateStatus("!!! " + frame::tr("ANOMALY DETECTED IN") + " QUADRANT " + std::to_string(cx) + "," +
               std::to_string(cy) + " " + rankName() + " !!!");
}

// Stops at the first starbase in list order with an enemy closer than 3500. Enemies are tried from
// the last slot down, so with slots 2 and 5 both in range it picks 5, whichever is nearer. Both
// results count from 1, and 0 means none was found.
void buildStarbaseList() {
  auto& s = sectorState();
  s.starbasesUnderAttack = s.starbasesAttackingEnemy = 0;
  for (auto& b : s.starbases) {
    if (!b || b->kind != Kind::Starbase) continue;
    auto bp = b->pos();
    for (int j = int(s.enemy.size()); j >= 1; --j) {
      auto& e = s.enemy[size_t(j - 1)];
      if (!e) continue;
      auto ep = e->pos();
      using frame::Num;
      double d = frame::lengthOf(bp ? Num(bp->x) : Num(), bp ? Num(bp->y) : Num(), ep ? Num(ep->x) : Num(),
                                 ep ? Num(ep->y) : Num());
      if (d > 0 && d < 3500) {
        s.starbasesUnderAttack = b->index;
        s.starbasesAttackingEnemy = j;
        break;
      }
    }
    if (s.starbasesUnderAttack) break;
  }
  if (s.starbasesUnderAttack > 0 && s.starbasesAttackingEnemy > 0) showWindowStarbaseUnderAttack();
}

}  // namespace sector
