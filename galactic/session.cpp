/*
 * Keeps the one galactic session in a runtime service slot and gives the rest of the mode its way
 * to it. makeSession fills the slot, session reads it and dropSession ends the owners and empties
 * it. Timers and sounds started here are bound to those owners, so they end with the visit or the
 * sector.
 */
#include "galactic/session.h"

#include <algorithm>
#include <cmath>

#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"

namespace galactic {

std::optional<eng::Vec2> GalacticObject::pos() const {
  if (!sprite) return std::nullopt;
  return sprite->position();
}

ObjList& GalacticSession::list(ListId l) {
  switch (l) {
    case ListId::enemy: return sector.enemy;
    case ListId::asteroids: return sector.asteroids;
    case ListId::mines: return sector.mines;
    case ListId::cargoes: return sector.cargoes;
    case ListId::traffic: return sector.traffic;
    case ListId::starbases: break;
  }
  return sector.starbases;
}

namespace {
// Held by the runtime, so it never outlives a run.
std::shared_ptr<void>& slot() { return eng::rt().service("galactic.session"); }
}  // namespace

// Dereferences the slot unchecked, so a callback that may outlive the visit must ask hasSession
// first.
GalacticSession& session() { return *static_cast<GalacticSession*>(slot().get()); }
bool hasSession() { return slot() != nullptr; }

GalacticSession& makeSession() {
  dropSession();
  auto s = std::make_shared<GalacticSession>();
  slot() = s;
  return *s;
}

void dropSession() {
  if (!slot()) return;
  auto& s = session();
  // Both owners end while the session still exists, so whatever their ending triggers can still
  // reach it.
  s.visit->end();
  s.sector.sectorOwner->end();
  slot().reset();
}

int acceptedSector(const nlohmann::json& settings) {
  if (!settings.is_object()) return 1;
  auto it = settings.find("sector");
  if (it == settings.end() || !it->is_number()) return 1;
  double v = it->get<double>();
  // Checked before the cast, since converting an out-of-range double to int is undefined. 7.0
  // gives 7; 7.5, 0 and 41 give 1.
  if (!std::isfinite(v) || v != std::floor(v) || v < 1 || v > 40) return 1;
  return int(v);
}

int currentSector() { return acceptedSector(frame::app().mySettings); }

int currentShipIndex() { return frame::flownGalacticShip(frame::app().shipselect, frame::app().myGShips); }

frame::Difficulty difficulty() { return frame::SettingsView(frame::app().mySettings).difficulty(); }

int rank() { return std::clamp(frame::SettingsView(frame::app().mySettings).rank(), 1, 13); }

eng::TimerHandle after(double ms, std::function<void()> fn) {
  if (!hasSession()) return 0;
  return eng::performWithDelay(ms, [fn = std::move(fn)](const eng::TimerEvent&) { fn(); }, 1,
                               eng::Owners(session().visit));
}

eng::TimerHandle afterInSector(double ms, std::function<void(const eng::TimerEvent&)> fn, int iterations) {
  if (!hasSession()) return 0;
  auto& s = session();
  return eng::performWithDelay(ms, std::move(fn), iterations, eng::Owners(s.visit).add(s.sector.sectorOwner));
}

int playNamed(const std::string& handle, eng::PlayOptions opt) {
  if (!hasSession()) return 0;
  auto& s = session();
  // Uses find, as indexing would add an empty entry for an unknown handle.
  auto it = s.sector.sounds.find(handle);
  if (it == s.sector.sounds.end() || !it->second) return 0;
  return eng::playSound(it->second, std::move(opt), eng::Owners(s.visit));
}

}  // namespace galactic
