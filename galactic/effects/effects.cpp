/*
 * Puts short explosion and spark sprites on the open tile map. Each effect chooses its sound, size
 * and sequence, then calls run, which takes a sprite from spawnexplosion, places it, plays it and
 * removes it when the sequence ends. Sounds start before run tests the map, so they are heard even
 * when no map is open.
 */
#include "galactic/effects/effects.h"

#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "galactic/world/factory.h"
#include "galactic/session.h"

namespace galactic {

namespace {

void randomBang() { playNamed(int(eng::rt().random().range(1, 2)) == 1 ? "kexplode" : "explode"); }

void run(bool big, float x, float y, float size, const std::string& sequence) {
  auto& s = session();
  if (!s.sector.tileMap || !s.sector.tileMap->isOpen()) return;
  auto sp = spawnexplosion(big);
  // Level 1 is drawn over the ships, so a hit shows on the hull it struck.
  s.sector.tileMap->placeOnMap(sp, levelLayer(1), x, y, size, size);
  sp->setSequence(sequence);
  // The sprite keeps its listener, so a shared pointer captured here would form a cycle and the
  // sprite would never be freed.
  std::weak_ptr<eng::Sprite> weak = sp;
  sp->addSpriteListener([weak](const eng::SpriteEvent& e) {
    if (e.phase != "ended" || !hasSession()) return;
    if (auto me = weak.lock(); me && session().sector.tileMap) session().sector.tileMap->removeFromMap(me, true);
  });
  sp->play();
}

}  // namespace

eng::SpritePtr spawnexplosion(bool big) {
  auto& s = session();
  auto sp = big ? eng::newSprite(s.sector.MapGroup.get(), s.sector.sSheet, s.sector.sData)
                : eng::newSprite(s.sector.MapGroup.get(), s.sector.otherSheet, s.sector.otherSequence);
  s.sector.eTable.push_back(sp);
  return sp;
}

void explosion(float x, float y) {
  if (session().ship.energy <= 0) return;
  static const char* const seqs[] = {"boom", "boom2", "boom3"};
  std::string q = seqs[int(eng::rt().random().range(1, 3)) - 1];
  randomBang();
  run(true, x, y, 128, q);
}

void tinyexplosion(float x, float y) {
  randomBang();
  run(false, x, y, 64, "smallexplosion");
}

void tinysparks(float x, float y, const std::string& size) {
  // An empty or unknown size draws at 16 like "small", but it still makes a sound, as "small"
  // alone is silent.
  float px = size == "medium" ? 32 : size == "big" ? 64 : 16;
  if (size != "small") randomBang();
  run(false, x, y, px, "sparks");
}

void playerexplosion(float x, float y) {
  randomBang();
  run(false, x, y, 64, "smallexplosion");
}

void explodeBig(float x, float y) {
  playNamed("kexplode");
  run(true, x, y, 196, "boom2");
}

void explodePlayer() {
  auto& s = session();
  if (!s.ship.player || !s.ship.player->position()) return;
  playNamed("kexplode");
  run(true, s.ship.player->x, s.ship.player->y, 128, "boom");
  s.ship.player->alpha = 0;
}

}  // namespace galactic
