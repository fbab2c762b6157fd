#include "galactic/services/status.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "galactic/session.h"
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
  // Every shown text has its own revert; an earlier one may end a later text.
  s.play.updatetimer = after(7500, [] {
    if (!hasSession()) return;
    session().play.updatetimer = 0;
    updateEnemies();
  });
}

void updateCargo() {
  auto& s = session();
  auto& a = frame::app();
  // A hold that reads as nothing is empty; an unreadable file is kept aside.
  frame::records().reloadOrReset(frame::Record::cargo, [] { return frame::Table::array(); });
  double sum = cargoInUse(a.myCargo);
  gui::setValue("CARGO", sum == 0 || s.ship.maxcargo <= 0 ? 0 : sum / s.ship.maxcargo);
}



}  // namespace galactic
