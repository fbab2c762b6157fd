/*
 * Redraws the radar from scratch: updateRadar() empties the radar group, then places blips for the
 * map sprites in range around a ship outline at the centre. Kinds come from the session's object
 * lists and positions from the tile map, so a sprite must be in both to show. The touch handler
 * only picks which window to open.
 */
#include "galactic/flight/radar.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/runtime.h"
#include "galactic/session.h"
#include "galactic/windows/briefing.h"
#include "galactic/windows/chart.h"

namespace galactic {

// Ten weapon ranges with a ceiling: 500 gives 5000, while 900 would give 9000 and is cut to 7700.
// At 100 map units to one radar unit the ceiling keeps blips within 77 of the centre.
double radarRange(double playerRange) { return std::min(10 * playerRange, 7700.0); }

namespace {

void blip(eng::Group* g, Kind kind, float x, float y) {
  auto ring = [&](float r, eng::Color c, float w) {
    auto d = eng::newCircle(g, x, y, r);
    d->setFillColor(0, 0, 0, 0);
    d->setStrokeColor(c.r, c.g, c.b, c.a);
    d->strokeWidth = w;
  };
  auto dot = [&](float r, eng::Color c) {
    auto d = eng::newCircle(g, x, y, r);
    d->setFillColor(c.r, c.g, c.b, c.a);
  };
  auto box = [&](float w, float h, eng::Color c) {
    auto d = eng::newRect(g, x, y, w, h);
    d->setFillColor(0, 0, 0, 0);
    d->setStrokeColor(c.r, c.g, c.b, c.a);
    d->strokeWidth = 2;
  };
  const eng::Color green{0, 1, 0, 0.6f};
  if (kind == Kind::asteroid || kind == Kind::cargo) {
    auto d = eng::newCircle(g, x, y, 0.8f);
    d->setFillColor(0, 1, 0, 0.6f);
    d->setStrokeColor(0, 1, 0, 0.6f);
    d->strokeWidth = 1;
  } else if (kind == Kind::planet) ring(4, green, 2);
  else if (kind == Kind::ship) box(6, 4, {0, 1, 0, 1});
  else if (kind == Kind::wreck) box(6, 4, {0, 0, 1, 0.4f});
  else if (kind == Kind::sun) {
    auto d = eng::newCircle(g, x, y, 5);
    d->setFillColor(1, 1, 1, 1);
    d->setStrokeColor(1, 1, 1, 1);
    d->strokeWidth = 2;
  } else if (kind == Kind::jumpgate) box(6, 6, {0.5f, 0.8f, 0.9f, 1});
  else if (kind == Kind::enemy) dot(3, {1, 0, 0, 1});
  else if (kind == Kind::civvy || kind == Kind::traffic) dot(3, {0, 1, 0, 1});
  else if (kind == Kind::pirate) box(6, 6, {1, 0, 0, 0.6f});
  else if (kind == Kind::base || kind == Kind::shipyard || kind == Kind::funbase || kind == Kind::sgate ||
           kind == Kind::gate)
    box(6, 6, green);
}

}  // namespace

bool updateRadar() {
  auto& s = session();
  // While paused this returns before the clear, so the last blips stay; a missing ship or closed
  // map leaves the group empty instead.
  if (s.play.pausemap || !s.sector.radarGroup) return true;
  s.sector.radarGroup->clear();
  if (!s.ship.player || !s.ship.player->position() || !s.sector.tileMap || !s.sector.tileMap->isOpen() || !s.play.radar) return true;
  float cx = s.play.radar->x, cy = s.play.radar->y;
  double range = radarRange(s.ship.playerRange);
  float px = s.ship.player->x, py = s.ship.player->y;
  // Map names are made unique ("planet1"), so the kind comes from the object.
  std::map<const eng::DisplayObject*, Kind> kinds;
  for (ObjList* l : {&s.sector.starbases, &s.sector.enemy, &s.sector.asteroids, &s.sector.mines, &s.sector.cargoes, &s.sector.traffic})
    for (auto& o : *l)
      if (o && o->sprite) kinds[o->sprite.get()] = o->type.kind;
  for (auto& d : s.sector.tileMap->listMapSprites()) {
    if (d == s.ship.player || !d->position()) continue;
    auto k = kinds.find(d.get());
    // A sprite that none of the lists holds has no kind, so it gets no blip.
    if (k == kinds.end()) continue;
    double dx = d->x - px, dy = d->y - py;
    if (std::hypot(dx, dy) >= range) continue;
    // An object 3000 map units right of the ship lands 30 right of the radar's centre.
    blip(s.sector.radarGroup.get(), k->second, cx + float(dx / 100), cy + float(dy / 100));
  }
  auto me = eng::newPolygon(s.sector.radarGroup.get(), cx, cy, {{0, 0}, {6, 0}, {3, -7}});
  me->setFillColor(0, 0, 0, 0);
  me->setStrokeColor(0, 1, 0, 0.6f);
  me->strokeWidth = 2;
  // The outline's tip points up when unrotated, so a ship at rotation 0 is drawn turned by 90.
  me->rotation = s.ship.player->rotation + 90;
  return true;
}

bool chartButtonTouched(const eng::TouchEvent&) {
  auto& s = session();
  if (s.ship.docked) return false;
  if (s.mission.missionID <= 0) {
    showWindowChart();
    return true;
  }
  showWindowMission();
  return true;
}

}  // namespace galactic
