// The generated pictures in use: the hub's backdrop with its station, cargo
// ship and a ship of each fleet, and a sector battlefield at play size.
#include <gtest/gtest.h>

#include "harness/golden.h"
#include "harness/harness.h"

using harness::Harness;

namespace {
eng::SpritePtr sprite(eng::Group* g, const std::string& file, int fw, int fh, int frames, int start, int count, float x,
                      float y, float scale = 1) {
  auto sheet = eng::newImageSheet(file, fw, fh, frames);
  eng::SpriteSequence s;
  s.name = "run";
  s.start = start;
  s.count = count;
  s.time = 1500;
  auto sp = eng::newSprite(g, sheet, {s});
  sp->x = x;
  sp->y = y;
  sp->setScale(scale, scale);
  sp->play();
  return sp;
}
}  // namespace

TEST(GoldenAssets, HubPicturesLookFinished) {
  Harness h;
  auto& c = h.rt().content();
  float W = float(c.width), H = float(c.height);
  auto g = eng::newGroup(nullptr);
  auto bg = eng::newImageRect(g.get(), "images/drydock.jpg", W, H * 1.3f);
  bg->x = W / 2;
  bg->y = H / 2;
  ASSERT_TRUE(bg->texture);
  auto base = sprite(g.get(), "sprites/base.png", 512, 512, 4, 1, 4, W * 0.85f, H / 8, 0.6f);
  auto cargo = eng::newImageRect(g.get(), "sprites/cargoship.png", 1024, 232);
  cargo->x = W * 0.3f;
  cargo->y = H * 0.2f;
  cargo->rotation = -150;
  cargo->setScale(0.4f, 0.4f);
  auto terran = sprite(g.get(), "sprites/ships1.png", 128, 128, 160, 8 * 5 - 7, 4, W / 3, H / 1.8f, 1.6f);
  terran->rotation = -50;
  auto auroran = sprite(g.get(), "sprites/ships2.png", 128, 128, 160, 8 * 12 - 7, 4, W / 1.5f, H / 1.8f, 1.6f);
  auroran->rotation = -50;
  h.advance(600);
  EXPECT_TRUE(harness::matchesGolden(h, "assets-hub"));
}

TEST(GoldenAssets, BattlefieldSpritesAtPlaySize) {
  Harness h;
  auto& c = h.rt().content();
  float W = float(c.width), H = float(c.height);
  auto g = eng::newGroup(nullptr);
  auto bg = eng::newImageRect(g.get(), "images/7.jpg", W, H);
  bg->x = W / 2;
  bg->y = H / 2;
  ASSERT_TRUE(bg->texture);
  sprite(g.get(), "sprites/planets.png", 192, 192, 64, 12, 1, 180, 160, 1);
  sprite(g.get(), "sprites/planets2.png", 256, 256, 64, 33, 1, 950, 130, 0.8f);
  sprite(g.get(), "sprites/planets2.png", 256, 256, 64, 25, 3, 960, 500, 0.7f);
  sprite(g.get(), "sprites/planets2.png", 256, 256, 64, 41, 4, 200, 480, 0.7f);
  sprite(g.get(), "sprites/planets2.png", 256, 256, 64, 49, 1, 640, 150, 1.0f);
  auto ship = sprite(g.get(), "sprites/ships1.png", 128, 128, 160, 1, 4, W / 2, H / 2 + 60, 0.8f);
  ship->rotation = -90;
  for (int i = 0; i < 4; ++i) sprite(g.get(), "sprites/other.png", 128, 128, 64, 1 + i * 8, 1, 420 + i * 90.f, 300, 0.6f);
  sprite(g.get(), "sprites/other.png", 128, 128, 64, 59, 2, 760, 420, 0.5f);
  sprite(g.get(), "sprites/other.png", 128, 128, 64, 57, 2, 820, 420, 0.5f);
  sprite(g.get(), "sprites/torps.png", 64, 64, 64, 1, 8, W / 2, H / 2 - 20, 0.6f);
  sprite(g.get(), "sprites/explosions.png", 128, 128, 64, 1, 16, 520, 220, 1.2f);
  sprite(g.get(), "sprites/otherstuff.png", 64, 64, 64, 53, 4, 700, 240, 1);
  h.advance(400);
  EXPECT_TRUE(harness::matchesGolden(h, "assets-battlefield"));
}
