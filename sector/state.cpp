#include "sector/state.h"

#include "engine/runtime.h"

namespace sector {

std::optional<eng::Vec2> SectorObject::pos() const {
  if (!sprite) return std::nullopt;
  return sprite->position();
}

void startValues(SectorState& s) {
  SectorState fresh;
  fresh.theend = s.theend;
  fresh.heavyTick = s.heavyTick;
  fresh.heavyTicks = s.heavyTicks;
  fresh.enemy = std::move(s.enemy);
  fresh.starbases = std::move(s.starbases);
  fresh.planets = std::move(s.planets);
  fresh.suns = std::move(s.suns);
  fresh.mines = std::move(s.mines);
  fresh.cargoes = std::move(s.cargoes);
  fresh.torpedotable = std::move(s.torpedotable);
  fresh.events = std::move(s.events);
  fresh.raiders = s.raiders;
  fresh.commanders = s.commanders;
  fresh.fleetcommanders = s.fleetcommanders;
  fresh.wraiths = s.wraiths;
  fresh.maxenergy = s.maxenergy;
  fresh.maxshields = s.maxshields;
  fresh.playerx = s.playerx;
  fresh.playery = s.playery;
  s = std::move(fresh);
}

SectorState& sectorState() {
  // One per runtime: a fresh runtime is a fresh run of the app.
  auto& slot = eng::rt().service("sector.state");
  if (!slot) slot = std::make_shared<SectorState>();
  return *static_cast<SectorState*>(slot.get());
}

ObjList* listNamed(SectorState& s, const std::string& name) {
  if (name == "enemy") return &s.enemy;
  if (name == "starbases") return &s.starbases;
  if (name == "planets") return &s.planets;
  if (name == "suns") return &s.suns;
  if (name == "mines") return &s.mines;
  if (name == "cargoes") return &s.cargoes;
  return nullptr;
}

}  // namespace sector
