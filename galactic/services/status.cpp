#include "galactic/services/status.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "galactic/session.h"
#include "galactic/windows/trade.h"
#include "galactic/world/ship_figures.h"

namespace galactic {

void updateEnemies() {
  auto& s = session();
  // The sector's count, which a departing pirate does not lower, not the ships now on the map.
  std::string line;
  if (s.sector.totalenemy > 0) line += "Enemies: " + std::to_string(s.sector.totalenemy) + " ships  ";
  if (s.sector.hostilePlanets > 0) {
    if (line.empty()) line = "Enemies: ";
    line += std::to_string(s.sector.hostilePlanets) + " planets/bases";
  }
  if (line.empty() && s.mission.missionIndex > 0 && s.content)
    if (auto* m = s.content->mission(s.mission.missionIndex)) line = "Mission: " + m->title;
  gui::setCaption("cmd", line);
}

namespace {

// Every shown text has its own revert; an earlier one may end a later text.
// The sun's burn goes on until the ship leaves it, and so does its line, so
// that a player without sound still sees why the hull drains.
void armRevert() {
  session().play.updatetimer = after(7500, [] {
    if (!hasSession()) return;
    auto& s = session();
    s.play.updatetimer = 0;
    if (s.play.sunCollision) {
      if (gui::caption("cmd") != RADIATION_LINE) gui::setCaption("cmd", RADIATION_LINE);
      armRevert();
      return;
    }
    updateEnemies();
  });
}

}  // namespace

void updateStatus(const std::string& text) {
  auto& s = session();
  if (s.ship.energy < 1) return;
  if (text.empty()) {
    updateEnemies();
    return;
  }
  if (gui::caption("cmd") == text) return;
  gui::setCaption("cmd", text);
  gui::setOpacity("cmd", 0.95f);
  playNamed("typingsound");
  armRevert();
}

void updateCargo() {
  auto& s = session();
  auto& a = frame::app();
  // A file that gives nothing leaves the hold empty; one that does not decode
  // or holds lots no hold could carry is kept aside by the trade window's check.
  a.myCargo = frame::Table::array();
  loadHold();
  double sum = cargoInUse(a.myCargo);
  gui::setValue("CARGO", sum == 0 || s.ship.maxcargo <= 0 ? 0 : sum / s.ship.maxcargo);
}



}  // namespace galactic
