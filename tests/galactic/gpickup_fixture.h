#pragma once
// Galactic play with objects a test places away from the ship and reports of
// the ship touching them sent straight to the rules, so no physics contact
// of the sector's own objects interferes.
#include <functional>
#include <string>

#include "engine/random.h"
#include "engine/tilemap/tilemap.h"
#include "engine/widgets/widgets.h"
#include "frame/player_records.h"
#include "galactic/pickups/pickups.h"
#include "gcombat_fixture.h"

namespace gplaytest {

class PickupFixture : public CombatFixture {
protected:
  using Tweak = std::function<void(galactic::SpawnRecord&)>;

  // Places an object of a kind 4000 east of the ship (and `dx` further).
  Obj& addObject(const std::string& type, const Tweak& tweak = {}, float dx = 0,
                 galactic::ListId list = galactic::ListId::starbases) {
    galactic::SpawnRecord r;
    r.type = galactic::namedKindOf(type);
    r.itemx = ship().x + 4000 + dx;
    r.itemy = ship().y;
    r.objTable = list;
    r.index = 777;
    if (tweak) tweak(r);
    galactic::spawn(r);
    return *gs().list(list).back();
  }

  // The player's ship touches (or leaves) an object on one of its fixtures.
  void touch(Obj& o, int fixture = 1, const std::string& phase = "began") {
    galactic::onPlayerCollision(event(gs().ship.player, o.sprite, 1, fixture, phase));
  }
  // A shot of a kind lands on an object of a lesser kind.
  eng::DisplayPtr shoot(Obj& o, const std::string& kind, void (*rule)(Obj&, const eng::physics::CollisionEvent&)) {
    auto s = shot(kind, *o.pos());
    rule(o, event(o.sprite, s));
    return s;
  }

  std::string status() { return gui::caption("cmd"); }
  std::vector<eng::DisplayPtr> markers() { return gs().sector.tileMap->listMapSprites("target"); }
  int played(const std::string& file) {
    int n = 0;
    for (auto& p : h->sounds()) n += p.path.find(file) != std::string::npos;
    return n;
  }

  // Seeds the generator so its next whole number in [lo, hi] is `want`; the
  // returned generator replays the draws that follow.
  eng::Random force(int64_t lo, int64_t hi, int64_t want) {
    for (uint64_t k = 1;; ++k) {
      eng::Random probe;
      probe.seed(k);
      if (probe.range(lo, hi) == want) {
        h->rt().random().seed(k);
        return probe;
      }
    }
  }
};

}  // namespace gplaytest
