#pragma once
// Small helpers shared by the services of sector play: the HUD actions,
// docking, repairs, warp, the saved game, the death ray and the windows.
#include <algorithm>
#include <optional>
#include <string>

#include "engine/display.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace sector::services {

// The player's quantium crystals; may be fractional (the battle computer
// drains halves).
inline double crystals() { return frame::records().settings().crystals(); }
inline void setCrystals(double c) { frame::records().settings().setCrystals(c); }

// Play has started: the listeners are on (2000 ms after the ship is placed)
// and have not been stopped for the end of play.
inline bool playStarted() {
  SectorRes* r = res();
  return r && r->frameHandler != 0;
}

// The tap guard comes down after ms, on the play session's clock.
inline void clearTapfirstLater(double ms) {
  after(ms, [] { sectorState().tapfirst = false; });
}

// The map object a sprite stands for, by the kind and slot the factory
// wrote on it; null for anything else.
inline ObjPtr objectOf(const eng::DisplayObject* sp) {
  if (!sp) return nullptr;
  auto t = sp->str.find("objTable");
  auto i = sp->num.find("index");
  if (t == sp->str.end() || i == sp->num.end()) return nullptr;
  ObjList* list = listNamed(sectorState(), t->second);
  int slot = int(i->second);
  if (!list || slot < 1 || size_t(slot) > list->size()) return nullptr;
  return (*list)[size_t(slot - 1)];
}

inline std::optional<eng::Vec2> playerPos() {
  auto& s = sectorState();
  return s.player ? s.player->position() : std::nullopt;
}

}  // namespace sector::services
