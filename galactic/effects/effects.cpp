#include "galactic/effects/effects.h"

#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "galactic/world/factory.h"
#include "galactic/session.h"
#include "galactic/windows/chart.h"
#include "galactic/windows/orders.h"

namespace galactic {

namespace {

void randomBang() { playNamed(int(eng::rt().random().range(1, 2)) == 1 ? "kexplode" : "explode"); }

void run(bool big, float x, float y, float size, const std::string& sequence) {
  auto& s = session();
  if (!s.tileMap || !s.tileMap->isOpen()) return;
  auto sp = spawnexplosion(big);
  // Level 1 is drawn over the ships, so a hit shows on the hull it struck.
  s.tileMap->placeOnMap(sp, levelLayer(1), x, y, size, size);
  sp->setSequence(sequence);
  std::weak_ptr<eng::Sprite> weak = sp;
  sp->addSpriteListener([weak](const eng::SpriteEvent& e) {
    if (e.phase != "ended" || !hasSession()) return;
    if (auto me = weak.lock(); me && session().tileMap) session().tileMap->removeFromMap(me, true);
  });
  sp->play();
}

}  // namespace

eng::SpritePtr spawnexplosion(bool big) {
  auto& s = session();
  auto sp = big ? eng::newSprite(s.MapGroup.get(), s.sSheet, s.sData)
                : eng::newSprite(s.MapGroup.get(), s.otherSheet, s.otherSequence);
  s.eTable.push_back(sp);
  return sp;
}

void explosion(float x, float y) {
  if (session().energy <= 0) return;
  static const char* seqs[] = {"boom", "boom2", "boom3"};
  std::string q = seqs[int(eng::rt().random().range(1, 3)) - 1];
  randomBang();
  run(true, x, y, 128, q);
}

void tinyexplosion(float x, float y) {
  randomBang();
  run(false, x, y, 64, "smallexplosion");
}

void tinysparks(float x, float y, const std::string& size) {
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
  if (gui::exists("WIN_CHART")) closeWindowChart();
  if (gui::exists("WIN_COMMANDS")) closeWindowCommand();
  if (!s.player || !s.player->position()) return;
  playNamed("kexplode");
  run(true, s.player->x, s.player->y, 128, "boom");
  s.player->alpha = 0;
}

}  // namespace galactic
