/*
 * Holds the shared state of sector play and the way back from a map picture to the object it
 * stands for. tagPicture files a picture under its address with a kind, list and slot. objectOf
 * reads that tag, lets listOf turn the list id into a vector and takes the slot's entry. The
 * picture functions all work on the one state that sectorState hands out.
 */
#include "sector/state.h"

#include "engine/runtime.h"

namespace sector {

std::optional<eng::Vec2> SectorObject::pos() const {
  if (!sprite) return std::nullopt;
  return sprite->position();
}

// Builds a default state, carries over the values named below and swaps it in whole. A field
// without a line here falls back to its initializer in the struct, so one that must outlast a load
// needs its own line.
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
  fresh.pictures = std::move(s.pictures);
  fresh.picturesSwept = s.picturesSwept;
  s = std::move(fresh);
}

SectorState& sectorState() {
  // One per runtime: a fresh runtime is a fresh run of the app.
  auto& slot = eng::rt().service("sector.state");
  // Made on first use. The slot is untyped, so the cast below holds only while nothing else is
  // stored under this name.
  if (!slot) slot = std::make_shared<SectorState>();
  return *static_cast<SectorState*>(slot.get());
}

ObjList* listOf(SectorState& s, ListId id) {
  switch (id) {
    case ListId::Enemy: return &s.enemy;
    case ListId::Starbases: return &s.starbases;
    case ListId::Planets: return &s.planets;
    case ListId::Suns: return &s.suns;
    case ListId::Mines: return &s.mines;
    case ListId::Cargoes: return &s.cargoes;
    // Torpedoes and explosions are kept in vectors of other element types, so no ObjList can be
    // returned for them.
    case ListId::None:
    case ListId::Torpedoes:
    case ListId::Explosions: break;
  }
  return nullptr;
}

ListId listIdOf(const std::string& word) {
  if (word == "enemy") return ListId::Enemy;
  if (word == "starbases") return ListId::Starbases;
  if (word == "planets") return ListId::Planets;
  if (word == "suns") return ListId::Suns;
  if (word == "mines") return ListId::Mines;
  if (word == "cargoes") return ListId::Cargoes;
  if (word == "torpedotable") return ListId::Torpedoes;
  if (word == "eTable") return ListId::Explosions;
  return ListId::None;
}

void tagPicture(const eng::DisplayPtr& picture, Kind kind, ListId list, int slot) {
  if (!picture) return;
  // The limit grows with what the last sweep left: the first sweep needs more than 256 entries,
  // and after one that leaves 100 the next waits for more than 456.
  auto& s = sectorState();
  // Torpedoes come and go all mission long: drop the gone ones now and then.
  if (s.pictures.size() > 2 * s.picturesSwept + 256) {
    std::erase_if(s.pictures, [](const auto& e) { return e.second.who.expired(); });
    s.picturesSwept = s.pictures.size();
  }
  s.pictures[picture.get()] = {picture, {kind, list, slot}};
}

PictureTag tagOf(const eng::DisplayObject& o) {
  auto& s = sectorState();
  auto it = s.pictures.find(&o);
  if (it == s.pictures.end() || it->second.who.expired()) return {};
  return it->second.tag;
}

void retagPicture(const eng::DisplayObject& o, Kind kind) {
  auto& s = sectorState();
  auto it = s.pictures.find(&o);
  if (it != s.pictures.end() && !it->second.who.expired()) it->second.tag.kind = kind;
}

// A torpedo's or untagged picture's list id gives a null list, and slot 0 fails the range test in
// entry, so both end as null.
ObjPtr objectOf(const eng::DisplayObject* picture) {
  if (!picture) return nullptr;
  PictureTag t = tagOf(*picture);
  ObjList* list = listOf(sectorState(), t.list);
  return list ? entry(*list, t.slot) : nullptr;
}

}  // namespace sector
