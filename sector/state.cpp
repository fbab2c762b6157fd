#include "sector/state.h"

#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "sector/startup.h"

namespace sector {

std::optional<eng::Vec2> SectorObject::pos() const {
  if (!sprite) return std::nullopt;
  return sprite->position();
}

void startValues(SectorState& s, const frame::AppState& kept) {
  s = SectorState{};
  s.theend = kept.sectorEnded;
  s.heavyTick = kept.sectorHeavyTick;
  s.heavyTicks = kept.sectorHeavyTicks;
}

void keepForNextMission(const SectorState& s, frame::AppState& into) {
  into.sectorEnded = s.theend;
  into.sectorHeavyTick = s.heavyTick;
  into.sectorHeavyTicks = s.heavyTicks;
}

SectorState& sectorState() {
  SectorRes* r = res();
  if (!r || !r->state) {
    // The game stops here: the console line may never be read.
    const char* why = "sector: the play state was read outside sector play";
    eng::logLine(why);
    std::fprintf(stderr, "%s\n", why);
    std::abort();
  }
  return *r->state;
}

ObjList* listOf(SectorState& s, ListId id) {
  switch (id) {
    case ListId::Enemy: return &s.enemy;
    case ListId::Starbases: return &s.starbases;
    case ListId::Planets: return &s.planets;
    case ListId::Suns: return &s.suns;
    case ListId::Mines: return &s.mines;
    case ListId::Cargoes: return &s.cargoes;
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

ObjPtr objectOf(const eng::DisplayObject* picture) {
  if (!picture) return nullptr;
  PictureTag t = tagOf(*picture);
  ObjList* list = listOf(sectorState(), t.list);
  return list ? entry(*list, t.slot) : nullptr;
}

}  // namespace sector
