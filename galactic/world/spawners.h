#pragma once
// The spawners: what fills a sector beyond its fixed objects (enemy calls,
// wrecks, transports, pirate launches, training targets, asteroid, mine and
// cargo fields, platform rings and defender waves), all through the factory.
// Their timers belong to the loaded sector and end when it is cleared.
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "galactic/world/kinds.h"

namespace galactic {

// Points on a circle from `start` to `end` degrees in steps of 360 / count,
// both ends included while the summed steps do not pass the end.
std::vector<eng::Vec2> makeCircle(double cx, double cy, double start, double end, double radius = 400,
                                  int count = 1);
// count points along the segment, the first one step from the start, the last on the end.
std::vector<eng::Vec2> makeLine(double x1, double y1, double x2, double y2, int count = 50);

struct AsteroidField {
  double tempX = 0, tempY = 0, radius = 0, tempX2 = 0, tempY2 = 0;
  FieldShape fieldType = FieldShape::unknown;
  double degreesStart = 0, degreesEnd = 0;
  int numPoints = 0, numAsteroidsPerPoint = 0;
  double width = 0;
  FieldContent type = FieldContent::unknown;
};

struct TrainerRing {
  double x = 0, y = 0, diameter = 0;
  int numPoints = 0;
};

// The ore list: "<commodity>~<name>", picture k for ore k.
extern const char* const ORES[8];
// The commodity number an ore's name starts with; 0 for a plain asteroid.
int oreCommodity(const std::string& name);

void createEnemy(int count, int enemyClass, double heading = 0, bool weak = false);
void createWrecks(int count);
void createTraffic(int count);
void spawnCivvy(int originSlot);
void createPirateTraffic(int count);
void spawnEnemyTraffic(int baseSlot);
void spawnEnemyTrainers(const TrainerRing& ring);
void spawnAsteroids(const AsteroidField& f);
void spawnPlatforms(double x, double y, int planetSlot, int attitude, int count);
void spawnPlanetaryDefense(int planetSlot, int waves, int enemyClass);
void spawnPlanetaryDefenseShip(int planetSlot, double x, double y, int enemyClass);

}  // namespace galactic
