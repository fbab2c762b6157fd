#pragma once
// HUD actions: call for help, ammunition and shields, the battle computer
// with its volleys and crystal drain, the helper ship's fire and the player's
// shots at stars and mines. Their timers belong to the play session.
#include "engine/input.h"

namespace sector {

bool chartButtonTouched(const eng::TouchEvent& e);
void swapshields();
void swapAmmo();
void swapBattleComp();
void callforHelpButton();
void battlecomputerOff();
// One step of the battle computer's clock (time and crystal drain).
void battleComputerClockStep();
// One volley of the battle computer at its target list.
void autofire();
void helperfire();
void shootstar(const eng::TouchEvent& e);
void shootmine(const eng::TouchEvent& e);

}  // namespace sector
