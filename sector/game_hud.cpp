// HUD actions and the battle computer: the picture buttons switch what they
// show; the volleys, helper fire and shots come with the weapons.
#include "engine/widgets/widgets.h"
#include "sector/operations.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace sector {

bool chartButtonTouched(const eng::TouchEvent& e) {
  if (e.phase == eng::TouchPhase::Began && !sectorState().smessage) showWindowChart();
  return true;
}

void swapshields() {
  auto& s = sectorState();
  // At 50 or below the button does nothing, whether the shields are up or down.
  if (s.shields <= 50) return;
  s.shieldsup = !s.shieldsup;
  gui::setIcon("btnSwapShields", s.shieldsup ? 98 : 97);
  playNamed("shieldsound");
}

void swapAmmo() {
  auto& s = sectorState();
  SectorRes* r = res();
  if (s.smessage || !r) return;
  // While tapfirst is set, mapTapMove refuses taps, so pressing this button does not also steer
  // the ship.
  s.tapfirst = true;
  // Any value other than 1 switches to 1, and the button shown always matches the new value.
  s.weapons = s.weapons == 1 ? 2 : 1;
  r->button5->isVisible = s.weapons == 1;
  r->button6->isVisible = s.weapons == 2;
  (s.weapons == 1 ? r->button5 : r->button6)->toFront();
  playNamed("shieldsound");
}

void swapBattleComp() {
  auto& s = sectorState();
  SectorRes* r = res();
  if (s.smessage || !r) return;
  s.tapfirst = true;
  if (s.battleComputer) {
    battlecomputerOff();
  } else {
    s.battleComputer = true;
    r->button4->isVisible = false;
    r->button7->isVisible = true;
    r->button7->toFront();
  }
  playNamed("shieldsound");
}

void callforHelpButton() { sectorState().tapfirst = true; }

// The flag is cleared even without a session, and only the button swap needs one. theendding calls
// this too, whether or not the computer was on.
void battlecomputerOff() {
  auto& s = sectorState();
  s.battleComputer = false;
  if (SectorRes* r = res()) {
    r->button4->isVisible = true;
    r->button7->isVisible = false;
    r->button4->toFront();
  }
}

void battleComputerClockStep() {}

}  // namespace sector
