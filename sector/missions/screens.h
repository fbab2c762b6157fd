#pragma once
// The road into and out of a sector mission: the mission list "battle",
// the briefing "mission" and the mission result "missionend".
namespace sector {

// Registers the three scenes with the scene manager.
void registerMissionScreens();

void registerBattleScene();
void registerMissionScene();
void registerMissionEndScene();

}  // namespace sector
