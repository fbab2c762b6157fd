#pragma once
// The sector's saved game "<mission number>stplayer.json": one keyed record
// (`SectorMissionSave`) with the ship's values, the mission's counters, the
// chart and a flat list of the map objects, four values each: kind word,
// map x, map y, extra value. Mines, pods, torpedoes in flight and the helper
// are not saved.
#include <string>

#include "frame/file.h"
#include "sector/world/setup.h"

namespace sector {

// The saved game's file name for mission m.
std::string savedGameName(int m);
// The record of the running mission as saveGameData writes it.
frame::Table saveRecord();
// Whether a decoded record can be restored: a ship 1 to 20, every number
// within its field's type, and a well-formed object list holding no more of
// a kind than the current mission's set-up places (one behemoth at most).
bool saveRecordUsable(const frame::Table& t);
// Figures of an enemy rebuilt from a saved game for rank r, mission m and
// the difficulty word (they differ from those of a fresh sector).
EnemyFigures restoredEnemyFigures(Kind kind, int r, int m, frame::Difficulty difficulty);

void loadGame(const std::string& fileName);
// Puts the saved game's epoch, place, enemies and torpedoes into the header
// while the player is asked whether to continue it.
void showSavedHeader(const std::string& fileName);
void saveGameData();
// True when the file exists and decodes to a record that can be restored.
bool savedGameUsable(const std::string& fileName);
// Writes the saved game; false (after a notice) when the file could not be written.
bool saveGame();

}  // namespace sector
