#pragma once
// The sector universe's set-up: the object factory, random placement with
// its spacing rules, the ship's figures, a fresh sector from its mission
// record, the start of play, the late boss and the starbase-under-attack
// detection. The figures and frames are plain functions so the rules can be
// checked without a scene.
#include <string>

#include "frame/difficulty.h"
#include "frame/geometry.h"
#include "sector/state.h"

namespace sector {

// Draws of a placement before it takes the last point drawn, so set-up
// never hangs on a crowded map.
constexpr int MAX_PLACEMENT_DRAWS = 1000;

struct SpawnArgs {
  std::string type;  // the kind word
  double itemx = 0, itemy = 0;
  double strength = 0, shields = 0, firepower = 0;
  std::string objTable;  // the list the object goes into
};

// Makes the object, stores it in its list's next slot, places it on map
// level 1 and gives it its body and listeners. Null for a kind or a list
// it does not know. Only during sector play.
ObjPtr spawn(const SpawnArgs& a);
// A random map position that keeps the kind's distance from every object
// on the map.
frame::Point generatemapcoords(Kind kind);
// Half-width of a kind's exclusion box; 0 for kinds that take any point.
double spacingOf(Kind kind);

struct EnemyFigures {
  double strength = 0, firepower = 0, shields = 0;
};
// Figures at creation for rank r (1..13), mission m and the difficulty word.
EnemyFigures enemyFigures(Kind kind, int r, int m, frame::Difficulty difficulty);
// The "raider" sequence frame of an enemy kind for faction f.
int enemyFrame(Kind kind, int faction);
// The boss's "boss" sequence frame for mission m.
int bossFrame(int m);
// Sensor ring radius of an enemy kind for rank r.
double sensorRadius(Kind kind, int r);
// Figures for the current ship; after a restore the saved energy, shields,
// torpedoes and battle time are kept.
void loadShipSettings(bool keepRestored = false);

// The mission's sector name (field 1 of its record).
std::string sectorName();
// The rank title of the player's rank.
std::string rankName();

// A fresh sector from the mission record, without starting play.
void buildFreshSector();
// The values a fresh set-up and a restore both start from.
void resetMissionValues(SectorState& s);
void setupgame();
void startgame();
void welcomeBehemoth();
void findBehemoth();
void buildStarbaseList();

}  // namespace sector
