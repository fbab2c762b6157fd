#pragma once
// The mode choice, scene "choose": the sector missions or the galactic
// simulation, opened from the hub's BATTLE entry while the hub is kept.
#include <string>

namespace frame {

// 1: the mission list "battle"; 2: the loading notice, then galactic play
// "gstartup". Either removes the mode choice first.
void chooseBattleType(int type);
// The buttonless loading notice "WIN_MESSAGE" on the stage, so it outlives
// the mode choice; the next scene closes it by name.
bool showMissionMessage(const std::string& caption);
// BACK: to the hub, which was kept and only shows again.
void chooseMenuPress();

void registerChooseScene();

}  // namespace frame
