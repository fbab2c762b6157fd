/*
 * Puts ships, wrecks, traffic, asteroid fields and planetary defences on the map. Each creator
 * works out positions, fills a spawn record and hands it to spawn or spawnEnemy, then sets on the
 * new object what the record was not given, such as velocity or growth. Places are passed around
 * as slots in the starbases list and looked up again when needed, because timers run later and a
 * base may be gone by then. The delayed launches go through afterInSector and check for a pause or
 * the end of play again when they fire.
 */
#include "galactic/world/spawners.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/geometry.h"
#include "galactic/combat/contacts.h"
#include "galactic/common.h"
#include "galactic/world/factory.h"
#include "galactic/world/rules.h"
#include "galactic/services/status.h"

namespace galactic {

// The two digits before the tilde are the commodity number that oreCommodity reads. The order
// matters as well: spawnAsteroids uses the same draw, 1 to 8, for the name and for the image.
const char* const ORES[8] = {"16~Gold",     "10~Copper",       "07~Silver",   "04~Tungsten",
                             "05~Titanium", "30~Super Alloys", "17~Platinum", "34~Neodymium"};

// atoi reads decimal, so the leading zero in "07~Silver" is harmless and gives 7.
int oreCommodity(const std::string& name) { return std::atoi(name.substr(0, 2).c_str()); }

namespace {

constexpr double DEG = 3.14159265358979323846 / 180;

bool freed() {
  return frame::SettingsView(frame::app().mySettings).perObjectFlag("unlockedSystems", currentSector());
}

bool stopped() {
  auto& s = session();
  return s.play.pausemap || s.play.theend;
}

// Pirate bases are left out, so neither civilians nor pirate launches pick one as their goal. The
// alive test matters because callers dereference pos() of the slot they choose.
bool isDestination(const GalacticObject& o) {
  return o.alive() &&
         (o.type == Kind::planet || o.type == Kind::base || o.type == Kind::shipyard || o.type == Kind::wormhole);
}

// Degrees, with 0 along +x and 90 along +y: from (0, 0) to (0, 100) it gives 90.
double angleBetween(eng::Vec2 a, eng::Vec2 b) { return std::atan2(b.y - a.y, b.x - a.x) / DEG; }

const EnemyClassRow* classRow(int c) {
  auto& s = session();
  return s.content ? s.content->enemyClass(c) : nullptr;
}

// Grows a new ship (and what it carries) between scales of its picture's own
// size, replacing the scale its placing gave it; owned by the sector.
void grow(GalacticObject& o, float from, float to, std::optional<eng::Vec2> moveTo = {}) {
  auto& s = session();
  o.sprite->setScale(from, from);
  eng::TransitionParams p;
  p.xScale = p.yScale = to;
  p.time = 2500;
  if (moveTo) p.x = moveTo->x, p.y = moveTo->y;
  eng::transitionTo(o.sprite, p, eng::Owners(s.visit).add(s.sector.sectorOwner));
  // The health bar and the shield are separate pictures, so each gets its own move with the same
  // 2500 ms to keep pace with the ship. Without a target only the scale changes.
  if (moveTo) {
    if (o.healthBar1) {
      eng::TransitionParams b;
      b.x = moveTo->x;
      b.y = moveTo->y - 68;
      b.time = 2500;
      eng::transitionTo(o.healthBar1, b, eng::Owners(s.visit).add(s.sector.sectorOwner));
    }
    if (o.shield) {
      eng::TransitionParams b;
      b.x = moveTo->x;
      b.y = moveTo->y;
      b.time = 2500;
      eng::transitionTo(o.shield, b, eng::Owners(s.visit).add(s.sector.sectorOwner));
    }
  }
}

void playerToFront() {
  auto& s = session();
  if (s.ship.player && s.ship.player->position()) s.ship.player->toFront();
}

}  // namespace

// Angle 0 points along +y, since sine drives x. The step is 360 / count even for an arc, so count
// sets the density and not the number of points: 0 to 90 with count 12 steps by 30 and gives 4
// points. A full turn includes both ends, so count 4 gives 5 points, the last on top of the first.
// An end below the start walks backwards.
std::vector<eng::Vec2> makeCircle(double cx, double cy, double start, double end, double radius, int count) {
  std::vector<eng::Vec2> pts;
  if (count < 1) return pts;
  if (radius <= 0) radius = 400;
  double step = 360.0 / count;
  bool down = end < start;
  for (double a = start; down ? a >= end : a <= end; a += down ? -step : step)
    pts.push_back({float(cx + radius * std::sin(a * DEG)), float(cy + radius * std::cos(a * DEG))});
  return pts;
}

// The start itself is not among the points, but the end is: from x 0 to 100 with count 4 the
// points fall at 25, 50, 75 and 100.
std::vector<eng::Vec2> makeLine(double x1, double y1, double x2, double y2, int count) {
  std::vector<eng::Vec2> pts;
  if (count < 1) return pts;
  double d = std::hypot(x2 - x1, y2 - y1);
  for (int i = 1; i <= count; ++i) {
    // Two equal ends would divide 0 by 0 below, so all the points go on the start instead.
    if (d == 0) {
      pts.push_back({float(x1), float(y1)});
      continue;
    }
    double t = (d * i / count) / d;
    pts.push_back({float(x1 + (x2 - x1) * t), float(y1 + (y2 - y1) * t)});
  }
  return pts;
}

// Ships appear on a ring round the player, or at fixed offsets from the escorted ship when the
// player is in contact with a living one. The third argument is ignored.
void createEnemy(int count, int enemyClass, double, bool weak) {
  auto& s = session();
  const EnemyClassRow* c = classRow(enemyClass);
  if (count < 1 || !c || !s.ship.player || !s.ship.player->position()) return;
  auto me = *s.ship.player->position();
  // Bigger groups get a wider ring: 3 ships use 800, 4 use 1100. The weak flag below cuts hull and
  // shields to 0.4 but leaves firepower whole.
  double radius = count > 3 ? 800 + 75.0 * count : 800;
  auto ring = makeCircle(me.x, me.y, 0, 360, radius, count);
  double f = weak ? 0.4 : 1;
  static const eng::Vec2 ESCORT[6] = {{-500, 300}, {-300, 300}, {-600, 400}, {-200, 400}, {-700, 500}, {-100, 500}};
  GalacticObject* escorted = s.play.playercontact > 0 ? at(s.sector.starbases, s.play.playercontact) : nullptr;
  if (escorted && !escorted->alive()) escorted = nullptr;
  for (int i = 1; i <= count; ++i) {
    EnemyRecord r;
    r.firepower = c->firepower;
    r.strength = c->hull * f;
    r.shields = c->shields * f;
    r.xp = c->xp;
    r.reward = c->reward;
    r.image = c->frame;
    static const Agression AGG[3] = {Agression::chicken, Agression::normal, Agression::agressive};
    r.agression = s.mission.missionID > 0 ? Agression::agressive : AGG[size_t(rnd(1, 3)) - 1];
    r.missionStatus = s.mission.missionID;
    r.friendly = 1;
    r.rotation = s.ship.player->rotation;
    if (escorted) {
      auto e = *escorted->pos();
      // From the seventh ship on, all share the last offset.
      auto off = ESCORT[std::min(i, 6) - 1];
      r.itemx = e.x + off.x;
      r.itemy = e.y + off.y;
    } else {
      auto p = ring[size_t(std::min<size_t>(size_t(i), ring.size()) - 1)];
      r.itemx = p.x;
      r.itemy = p.y;
    }
    auto& o = spawnEnemy(r);
    // The contact row names the escorted ship's slot, so the chase is after that ship and not the
    // player.
    if (escorted) s.sector.contacts.push_back({o.index, r.itemx, r.itemy, s.play.playercontact, Kind::enemy, Side::hostile});
    else addEnemyContact(o.index);
    // Starting with the player's velocity, the new ship keeps its place relative to a player
    // already moving.
    o.velX = s.ship.playerVelX;
    o.velY = s.ship.playerVelY;
  }
}

void createWrecks(int count) {
  auto& s = session();
  for (int i = 0; i < count; ++i) {
    auto p = generateWreckCoords();
    SpawnRecord r;
    r.type = Kind::wreck;
    r.itemx = p.x;
    r.itemy = p.y;
    r.strength = 2000;
    r.crystals = int(rnd(4, 8));
    r.image = int(rnd(1, 6));
    if (s.content && !s.content->tables().shipNames.empty()) r.name = s.content->randomShipName(eng::rt().random());
    r.friendly = 3;
    spawn(r);
  }
}

// Needs an unlocked sector. The origin is drawn anew for each ship, so one planet may launch
// several.
void createTraffic(int count) {
  auto& s = session();
  if (!freed()) return;
  std::vector<int> origins;
  for (auto& o : s.sector.starbases)
    if (o && isDestination(*o)) origins.push_back(o->index);
  if (origins.empty()) return;
  for (int i = 0; i < count; ++i) spawnCivvy(origins[size_t(rnd(1, int64_t(origins.size())) - 1)]);
}

void spawnCivvy(int originSlot) {
  auto& s = session();
  if (stopped()) return;
  GalacticObject* origin = at(s.sector.starbases, originSlot);
  if (!origin || !origin->alive()) return;
  auto o = *origin->pos();
  eng::Vec2 start{float(o.x + rnd(-200, 200)), float(o.y + rnd(-200, 200))};
  std::vector<int> dest;
  for (auto& d : s.sector.starbases)
    if (d && d->index != originSlot && isDestination(*d)) dest.push_back(d->index);
  // A sector with a single possible stop gets no traffic, as a ship never flies back to its
  // origin.
  if (dest.empty()) return;
  int to = dest[size_t(rnd(1, int64_t(dest.size())) - 1)];
  SpawnRecord r;
  r.type = Kind::traffic;
  r.itemx = start.x;
  r.itemy = start.y;
  r.strength = 10000;
  r.shields = 5000;
  r.firepower = 50;
  r.name = "traffic";
  r.destination = to;
  r.objTable = ListId::traffic;
  spawn(r);
  // The new ship is taken from the end of the traffic list, so this must directly follow the
  // spawn.
  auto t = s.sector.traffic.back();
  double heading = angleBetween(start, *at(s.sector.starbases, to)->pos());
  t->sprite->rotation = float(heading);
  t->leaving = true;
  double speed = rnd(5, 8);
  t->CvelX = speed * std::cos(heading * DEG);
  t->CvelY = speed * std::sin(heading * DEG);
  // The timer holds a weak pointer, so it neither keeps a removed ship in memory nor touches it.
  std::weak_ptr<GalacticObject> weak = t;
  afterInSector(300, [weak](const eng::TimerEvent&) {
    if (auto x = weak.lock()) x->leaving = false;
  });
  grow(*t, 0.01f, 0.4f);
  t->accelerate = true;
  playerToFront();
}

void createPirateTraffic(int count) {
  auto& s = session();
  if (stopped() || !freed() || s.mission.missionIndex > 0 || count < 1) return;
  bool any = std::any_of(s.sector.starbases.begin(), s.sector.starbases.end(),
                         [](const ObjPtr& o) { return o && o->type == Kind::pirate; });
  if (!any) return;
  // The count is passed as the timer's number of firings, 500 ms apart. Each firing gathers the
  // pirate bases afresh and draws one, and spawnEnemyTraffic then drops the launch if that base is
  // no longer alive.
  afterInSector(500, [](const eng::TimerEvent&) {
    auto& ss = session();
    std::vector<int> bases;
    for (auto& o : ss.sector.starbases)
      if (o && o->type == Kind::pirate) bases.push_back(o->index);
    if (!bases.empty()) spawnEnemyTraffic(bases[size_t(rnd(1, int64_t(bases.size())) - 1)]);
  }, count);
}

void spawnEnemyTraffic(int baseSlot) {
  auto& s = session();
  if (stopped() || s.mission.missionIndex > 0) return;
  GalacticObject* base = at(s.sector.starbases, baseSlot);
  if (!base || !base->alive()) return;
  auto b = *base->pos();
  eng::Vec2 start{float(b.x + rnd(-200, 200)), float(b.y + rnd(-200, 200))};
  std::vector<int> dest;
  for (auto& d : s.sector.starbases)
    if (d && d->index != baseSlot && isDestination(*d)) dest.push_back(d->index);
  if (dest.empty()) return;
  int to = dest[size_t(rnd(1, int64_t(dest.size())) - 1)];
  int sector = currentSector();
  // The class follows the sector number with up to 3 added, capped at 39: sector 38 can draw 38 or
  // 39 but nothing above.
  int cls = int(std::min<int64_t>(39, rnd(sector, sector + 3)));
  const EnemyClassRow* c = classRow(cls);
  if (!c) return;
  EnemyRecord r = enemyOfClass(*c, start.x, start.y, byDifficulty(0.3, 0.5, 1));
  r.xp = c->xp / 2;
  r.reward = c->reward / 2;
  r.agression = rnd(1, 2) == 1 ? Agression::agressive : Agression::normal;
  r.friendly = 1;
  r.destination = to;
  double heading = angleBetween(start, *at(s.sector.starbases, to)->pos());
  r.rotation = heading;
  auto& o = spawnEnemy(r);
  // Set after the spawn because the record is not given it; this mark keeps the ship out of the
  // saved sector.
  o.pirateLaunch = true;
  o.velX = 15 * std::cos(heading * DEG);
  o.velY = 15 * std::sin(heading * DEG);
  grow(o, 0.1f, 1.f);
  o.accelerate = true;
  playerToFront();
}

void spawnEnemyTrainers(const TrainerRing& ring) {
  const EnemyClassRow* c = classRow(1);
  // The field named diameter is used as the radius, so 500 places the trainers 500 from the
  // centre.
  for (auto p : makeCircle(ring.x, ring.y, 0, 360, ring.diameter, ring.numPoints)) {
    EnemyRecord r;
    r.itemx = p.x;
    r.itemy = p.y;
    r.strength = 100;
    r.shields = 100;
    r.firepower = 10;
    // The class row only supplies rewards and picture; strength, shields and firepower stay fixed,
    // and trainers still appear when the row is absent.
    if (c) r.xp = c->xp, r.reward = c->reward, r.image = c->frame;
    r.agression = Agression::training;
    spawnEnemy(r);
  }
}

void spawnAsteroids(const AsteroidField& f) {
  std::vector<eng::Vec2> pts;
  if (f.fieldType == FieldShape::circle) pts = makeCircle(f.tempX, f.tempY, 0, 360, 8000, f.numPoints);
  else if (f.fieldType == FieldShape::arc)
    pts = makeCircle(f.tempX, f.tempY, f.degreesStart, f.degreesEnd, f.radius, f.numPoints);
  else if (f.fieldType == FieldShape::point) pts = {{float(f.tempX), float(f.tempY)}};
  else if (f.fieldType == FieldShape::line) pts = makeLine(f.tempX, f.tempY, f.tempX2, f.tempY2, f.numPoints);
  // The cap is on points, not objects: 99 points with 3 objects each still make 297.
  if (pts.size() > 99) pts.resize(99);
  bool training = currentSector() == 40;
  int w = int(std::max(0.0, f.width));
  for (auto p : pts)
    for (int i = 0; i < f.numAsteroidsPerPoint; ++i) {
      SpawnRecord r;
      r.itemx = p.x;
      r.itemy = p.y;
      if (f.type == FieldContent::asteroids) {
        r.type = Kind::asteroid;
        r.itemx = p.x + rnd(-w, w);
        r.itemy = p.y + rnd(-w, w);
        // A draw of 1 to 4 makes ore, out of 10 values normally and out of 20 in the training
        // sector, so ore is rarer there. Only asteroids are scattered by the width; mines and
        // cargo sit exactly on their point.
        if (rnd(1, training ? 20 : 10) < 5) {
          int k = int(rnd(1, 8));
          r.name = ORES[k - 1];
          r.commodity = oreCommodity(r.name);
          r.metalPercent = rnd(2, 8) * 10;
          r.image = k;
        } else {
          r.name = "asteroid";
          r.image = int(rnd(9, 16));
        }
        // Rocks harden with the flown ship's index: ship 3 meets 700 + 900 = 1600.
        r.strength = 700 + 300.0 * currentShipIndex();
        r.objTable = ListId::asteroids;
      } else if (f.type == FieldContent::mines) {
        r.type = Kind::mine;
        r.objTable = ListId::mines;
      } else if (f.type == FieldContent::cargo) {
        r.type = Kind::cargo;
      } else {
        continue;
      }
      spawn(r);
    }
}

void spawnPlatforms(double x, double y, int planetSlot, int attitude, int count) {
  if (count < 1) return;
  auto ring = makeCircle(x, y, 0, 360, 800, count);
  // Cuts off the closing point that a full circle adds, which would stack a second platform and
  // turret on the first.
  if (ring.size() > size_t(count)) ring.resize(size_t(count));
  static const int PLATFORM[4] = {1, 3, 5, 7}, TURRET[4] = {1, 3, 10, 17};
  // Drawn once before the loop, so the whole ring shares one platform picture and one turret
  // picture.
  int platform = PLATFORM[size_t(rnd(1, 4)) - 1], turret = TURRET[size_t(rnd(1, 4)) - 1];
  int sector = currentSector();
  // In sector 10 the base is 3000, which the difficulty turns into 2250, 3000 or 4200. The
  // training sector then overrides this with a flat 500.
  double strength = (1000 + 200.0 * sector) * byDifficulty(0.75, 1, 1.4);
  if (sector == 40) strength = 500;
  for (auto p : ring)
    for (Kind kind : {Kind::platform, Kind::turret}) {
      SpawnRecord r;
      r.type = kind;
      r.itemx = p.x;
      r.itemy = p.y;
      r.strength = strength;
      r.firepower = 100 + 150.0 * sector;
      r.image = kind == Kind::platform ? platform : turret;
      r.name = "Defense Platform";
      r.friendly = attitude;
      r.homePlanet = planetSlot;
      r.objTable = ListId::enemy;
      spawn(r);
    }
}

void spawnPlanetaryDefense(int planetSlot, int waves, int enemyClass) {
  auto& s = session();
  if (stopped() || waves < 1) return;
  // One ship per firing, every 4 seconds, for the given number of waves. The stored handle is that
  // of the latest call only, so an earlier series can still be running beside it.
  s.play.spawnEnemyTimer = afterInSector(4000, [planetSlot, enemyClass](const eng::TimerEvent& e) {
    auto& ss = session();
    if (ss.play.pausemap || ss.play.theend || ss.play.cancelEnemySpawn) {
      if (ss.play.spawnEnemyTimer) eng::cancelTimer(ss.play.spawnEnemyTimer);
      ss.play.spawnEnemyTimer = 0;
      // The firing timer may be an older provocation's; it still spawns nothing now.
      eng::cancelTimer(e.handle);
      return;
    }
    // The origin may have fallen since the waves were called.
    GalacticObject* origin = at(ss.sector.starbases, planetSlot);
    // Only this series is stopped; the stored handle may belong to another planet's waves and is
    // left alone.
    if (!origin || !origin->alive()) {
      eng::cancelTimer(e.handle);
      return;
    }
    auto p = *origin->pos();
    spawnPlanetaryDefenseShip(planetSlot, p.x, p.y, enemyClass);
  }, waves);
}

// The ship starts tiny at the planet's centre and grows while it slides to one of the ring's
// points, 500 away, facing that point.
void spawnPlanetaryDefenseShip(int planetSlot, double x, double y, int enemyClass) {
  if (stopped()) return;
  const EnemyClassRow* c = classRow(enemyClass);
  if (!c) return;
  auto ring = makeCircle(x, y, 0, 360, 500, 12);
  auto dest = ring[size_t(rnd(1, 12) - 1)];
  EnemyRecord r = enemyOfClass(*c, x, y, byDifficulty(0.2, 0.3, 1));
  r.agression = Agression::agressive;
  r.planetID = planetSlot;
  // Unset rather than 0, which marks it as a defender that mission rules must not count.
  r.missionStatus = std::nullopt;
  r.rotation = angleBetween({float(x), float(y)}, dest);
  auto& o = spawnEnemy(r);
  updateStatus("");
  addEnemyContact(o.index);
  // The transition alone carries the ship outward; a velocity of its own would compete with it.
  o.velX = o.velY = 0;
  grow(o, 0.01f, 0.75f, dest);
}

}  // namespace galactic
