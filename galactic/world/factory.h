#pragma once
// The object factory: every object of a galactic sector is made here, with
// its picture from the scene's sheets, its map size and level, its body
// (fixture 1 the hull, fixture 2 the sensor ring), its collision rule, tap
// handler and health bar, and is appended to one of the session's lists at
// slot = length + 1. The placement draws pick random free map points.
#include <optional>
#include <string>
#include <utility>

#include "galactic/session.h"

namespace galactic {

struct SpawnRecord {
  NamedKind type;
  double itemx = 0, itemy = 0;
  double strength = 0, shields = 0, firepower = 0;
  int image = 0;
  int index = 0;  // becomes the object's id
  std::string name;
  double metalPercent = 0;  // an asteroid: its ore's share, 0 none
  int commodity = 0;        // an asteroid or its ore: the commodity number, 0 none
  int crystals = 0;         // a crystal pod or a wreck: the crystals it yields
  int destination = 0;      // a civilian or transport: starbases slot flown to, 0 none
  int platforms = 0;        // a planet or base: defence platforms ringed around it
  int homePlanet = 0;       // a platform or turret: starbases slot of its home, 0 none
  double sensorRadius = 0;  // a beacon or collider: its sensor, at least 1
  int friendly = 0, defenders = 0;
  int enemy = 0, enemyType = 0;  // beacons and colliders: ships to call, their class
  int missionStep = 0;
  ListId objTable = ListId::starbases;
};

struct EnemyRecord {
  double itemx = 0, itemy = 0;
  double strength = 0, shields = 0, firepower = 0;
  int image = 1;
  double xp = 0, reward = 0;
  double rotation = 0;  // degrees
  Agression agression = Agression::normal;
  int friendly = 0, planetID = 0;
  std::optional<int> missionStatus = 0;  // unset for defenders
  int destination = 0;  // slot in starbases, 0 none
};

// An enemy of content class `c` at (x, y): hull plus shields scaled by its
// spawner's difficulty factor, and the class's shields, firepower,
// experience, reward and picture. The caller sets attitude, home and the rest.
EnemyRecord enemyOfClass(const EnemyClassRow& c, double x, double y, double strengthFactor);
// The one of three values that the difficulty setting picks; an unknown
// difficulty picks the hard one.
double byDifficulty(double easy, double normal, double hard);

// Builds one object; the caller finds it as the last entry of its list.
bool spawn(const SpawnRecord& r);
// Builds one enemy ship into `enemy` and counts it in totalenemy (except a
// ship with a destination in the training sector).
GalacticObject& spawnEnemy(const EnemyRecord& r);

// A random point around the map centre; for "enemy", "player", "mine" and
// "hole" no placed object may lie within 350 on both axes.
eng::Vec2 generatemapcoords(Kind kind);
eng::Vec2 generateMissionCoords();
eng::Vec2 generateWreckCoords();
void spawncargo(double x, double y);
void spawnCrystal(double x, double y, int count);

// The layer of a map level's sprites on the open map.
int levelLayer(int level);
// Takes an object and what it carries off the map.
void removeObject(GalacticObject& o);

}  // namespace galactic
