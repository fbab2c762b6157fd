#pragma once
// Small helpers that galactic play's files share: the run's random draw, the
// player's settings record and what is read from it everywhere, distances on
// the map, the ship's position, and the sector music's loop. Those that reach
// the session need a running visit (session.h); the others read the app state
// only. For .cpp files: headers keep their own names.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/audio.h"
#include "engine/runtime.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "galactic/session.h"

namespace galactic {

// A whole number from lo to hi inclusive, drawn from the run's random source.
inline double rnd(int64_t lo, int64_t hi) { return double(eng::rt().random().range(lo, hi)); }

// The player's settings record as the app holds it ("st2.json").
inline frame::Table& settingsT() { return frame::app().mySettings; }
// The player's credits, through the records' one reader.
inline double credits() { return frame::SettingsView(settingsT()).credits(); }
// Music is on unless the settings say otherwise ("music" other than 1).
inline bool musicOn() { return frame::checkedInt(settingsT(), "music", 1) == 1; }

// Map units between two map points.
inline double dist(eng::Vec2 a, eng::Vec2 b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

// Degrees from one map point to another, as the map's rotations count them.
inline double bearing(eng::Vec2 from, eng::Vec2 to) {
  return std::atan2(to.y - from.y, to.x - from.x) / (3.14159265358979323846 / 180);
}

// The ship's map position; nothing before the ship is placed.
inline std::optional<eng::Vec2> shipPos() {
  auto& s = session();
  if (!s.ship.player) return std::nullopt;
  return s.ship.player->position();
}

// A weak handle on an object of the session's lists, for a later timer to
// test: empty when the object is in none of them, expired once the lists
// drop it (the sector is cleared).
inline std::weak_ptr<GalacticObject> weakOf(const GalacticObject& o) {
  for (auto& p : session().list(o.objTable))
    if (p.get() == &o) return p;
  return {};
}

// An object's pending shot is called off.
inline void cancelFire(GalacticObject& o) {
  if (o.timer) eng::cancelTimer(o.timer);
  o.timer = 0;
  o.fireTarget.reset();
}

// A picture leaves the map: no more collision events, off the tile map (or
// its parent); nothing for one already gone.
inline void takeOffMap(const eng::DisplayPtr& d) {
  auto& s = session();
  if (!d || !d->position()) return;
  if (s.sector.world) s.sector.world->setCollisionListener(d, {});
  if (s.sector.tileMap && s.sector.tileMap->isPlaced(*d)) s.sector.tileMap->removeFromMap(d, true);
  else d->removeSelf();
}

// Plays a sound on the music channel (24) without end, as the visit's music,
// and keeps its channel in `startgamemusic`. Nothing for no sound.
inline void loopMusic(const eng::SoundPtr& snd) {
  if (!snd) return;
  auto& s = session();
  eng::PlayOptions loop;
  loop.channel = 24;
  loop.loops = -1;
  s.play.startgamemusic = eng::playSound(snd, loop, eng::Owners(s.visit));
}
// The sector's music again, as after a jingle; nothing once the visit is
// over (a jingle's completion may come after the scene has gone).
inline void resumeSectorMusic() {
  if (hasSession()) loopMusic(session().sector.space);
}

}  // namespace galactic
