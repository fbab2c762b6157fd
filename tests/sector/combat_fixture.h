#pragma once
// Sector play with the sector emptied around the ship, so each combat test
// sets up only the objects it is about. Emptied objects keep their slots
// without a position, as destroyed ones do.
#include "sector/combat/collisions.h"
#include "sector/combat/enemies.h"
#include "sector/combat/explosions.h"
#include "sector/combat/fire.h"
#include "sector/combat/hits.h"
#include "sector/combat/kills.h"
#include "sector/flight/controls.h"
#include "sector/sector_fixture.h"

#include "engine/tilemap/tilemap.h"
#include "sector/startup.h"
#include "sector/world/setup.h"

namespace sectortest {

class CombatFixture : public SectorFixture {
protected:
  // Plays mission m with every sector object taken off the map.
  void emptySector(int m, int mode = 0) {
    frame::app().mySettings["taptofire"] = mode;
    play(m);
    auto& s = st();
    auto* r = sector::res();
    for (sector::ObjList* l : {&s.enemy, &s.starbases, &s.planets, &s.suns, &s.mines, &s.cargoes})
      for (auto& o : *l) {
        if (o->healthBar1) o->healthBar1->removeSelf();
        r->world->removeBody(*o->sprite);
        r->tileMap->removeFromMap(o->sprite, true);
      }
    s.raidersleft = 99;  // no end of play unless a test asks for it
    s.contacts.clear();
    putShip(8000, 8000);
    h->advance(6000);  // the welcome's status line and message strip are gone
  }
  void putShip(double x, double y) {
    auto& s = st();
    sector::res()->tileMap->stopGlide(s.player);
    s.player->x = float(x);
    s.player->y = float(y);
    s.player->rotation = 0;
    h->step();
  }
  sector::ObjPtr put(const std::string& kind, double x, double y, double strength = 1000) {
    std::string list = kind == "starbase" ? "starbases"
                       : kind == "sun"    ? "suns"
                       : kind == "mine"   ? "mines"
                       : kind == "cargo"  ? "cargoes"
                       : kind == "hole"   ? "planets"
                                          : "enemy";
    auto o = sector::spawn({kind, x, y, strength, 500, 150, list});
    if (o && kind == "starbase") o->strength = o->originalstrength = strength;
    return o;
  }
  eng::Vec2 ship() { return *st().player->position(); }
  // The content point of a map object's centre.
  eng::Vec2 onScreen(const eng::DisplayPtr& o) {
    auto b = *o->contentBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
};

}  // namespace sectortest
