// The sector map as the play scene draws it: background, sprites on each
// level in their order, a line, a glide under way and a running emitter.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/particles/particles.h"
#include "engine/tilemap/tilemap.h"
#include "harness/harness.h"

using namespace eng;

namespace {

// A dark starfield picture, so the background's tiles show.
std::string writeStarfield(const std::string& path) {
  // Four bytes per pixel, so the pixel array can be indexed as Uint32 with pitch / 4 as the row
  // length.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 12, 40, 255));
  auto* px = static_cast<Uint32*>(s->pixels);
  uint32_t seed = 7;
  for (int i = 0; i < 60; ++i) {
    // The fixed seed and the wrapping unsigned arithmetic give the same stars on every run, which
    // keeps the screenshot comparable. The shifts skip the lowest bits, which repeat quickly in a
    // generator of this kind.
    seed = seed * 1103515245u + 12345u;
    int x = int((seed >> 8) % 128), y = int((seed >> 18) % 128);
    px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 230, 230, 255, 255);
  }
  // A frame line marks each tile's edge.
  for (int i = 0; i < 128; ++i) px[i] = px[i * (s->pitch / 4)] = SDL_MapRGBA(s->format, 40, 60, 120, 255);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// Writes a round spot that fades outward on a transparent ground, the picture used for the fire
// particles.
std::string writeDot(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The squared distance from the centre sets the alpha: 255 in the middle, 23 at d = 58. The
      // limit of 60 also keeps 255 - d * 4 from going negative, which would wrap in the Uint8
      // cast.
      int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
      if (d < 60) px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 200, 120, Uint8(255 - d * 4));
    }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// Expects an ARGB8888 surface and a point inside it, since neither is checked. The stored alpha is
// ignored and 255 returned.
SDL_Color pixel(SDL_Surface* s, int x, int y) {
  Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  return SDL_Color{Uint8(p >> 16), Uint8(p >> 8), Uint8(p), 255};
}

}  // namespace

TEST(GoldenSectorMap, LevelsGlideAndEmitterDrawInOrder) {
  harness::Harness h;
  TileMap map;
  map.openMap("stars.tmx");
  ASSERT_TRUE(map.setTileSetImage("background", writeStarfield(h.documents() + "/bg.png")));
  map.pinParallaxLayer(1, "left", "top");
  // The limits come before setView, which clamps to them; 0.6 lies between them and is kept.
  map.zoomMin = 0.5f;
  map.zoomMax = 1.25f;
  auto root = newGroup(nullptr);
  root->insert(map.mapGroup());
  map.setView(0.6f, map.cellCentre(4, 4));

  // Level 3: a planet; level 2: the ship; level 1: an enemy over both.
  auto planet = newCircle(nullptr, 0, 0, 50);
  planet->setFillColor(0.2f, 0.4f, 1);
  map.placeOnMap(planet, map.spriteLayerOfLevel(3), 7168, 7168, 500, 500);
  auto ship = newRect(nullptr, 0, 0, 10, 10);
  ship->setFillColor(0.2f, 0.9f, 0.3f);
  map.placeOnMap(ship, map.spriteLayerOfLevel(2), 7000, 7168, 300, 160, PlaceOptions{.name = "player", .keepPhysicsOffscreen = true, .keepInsideMap = MapSides::all()});
  auto enemy = newRect(nullptr, 0, 0, 10, 10);
  enemy->setFillColor(1, 0.2f, 0.2f);
  enemy->rotation = 30;
  map.placeOnMap(enemy, map.spriteLayerOfLevel(1), 7168 - 100, 7168, 120, 120, PlaceOptions{.name = "raider"});
  // Layer 3 lies between the planet's layer 2 and the ship's layer 5, so the beam crosses over the
  // planet and under the ship.
  auto beam = newLine(map.layerGroup(3), 7600, 6900, 6700, 7500);
  beam->strokeWidth = 6;
  beam->setStrokeColor(1, 1, 0.2f);

  // A torpedo halfway along its glide, the burning emitter at the ship.
  auto torpedo = newCircle(nullptr, 0, 0, 8);
  torpedo->setFillColor(1, 1, 1);
  map.placeOnMap(torpedo, map.spriteLayerOfLevel(1), 6300, 6700, 48, 48, PlaceOptions{.name = "torpedo"});
  // 1000 ms take 31 map steps, so after the 15 steps below the torpedo is at 6300 + 1800 * 15 /
  // 31, about 7171, and still gliding.
  map.glideTo(torpedo, 8100, 6700, 1000);

  particles::Kit kit;
  particles::ParticleType fire;
  fire.name = "Fireball";
  fire.image = writeDot(h.documents() + "/dot.png");
  fire.directionSpread = 360;
  fire.startSpeed = 50;
  fire.speedSpread = 25;
  fire.startScale = 1;
  fire.growSpeed = 1.5f;
  fire.lifetime = 4000;
  fire.colorChange = Color{-0.09f, -0.19f, -0.29f, 0};
  fire.blend = particles::Blend::Add;
  kit.defineType(fire);
  auto& e1 = kit.createEmitter("E1", 569, 320);
  // The place 0, 0 is just a start: follow below ties the emitter to the ship.
  map.placeOnMap(e1.view(), map.spriteLayerOfLevel(1), 0, 0, 0, 0, PlaceOptions{.name = "E1", .keepPhysicsOffscreen = true, .survivesClose = true});
  kit.attach("E1", "Fireball", 10, 9999999, 0);
  kit.follow("E1", ship, true, -90, 0, 2);
  kit.start("E1");
  // Map first, then the frame, then the kit on even frames. The last kit step is at frame 14,
  // about 467 ms in, when ten a second have given four particles, enough for the count check
  // below.
  for (int f = 1; f <= 15; ++f) {
    map.stepMap();
    h.step();
    if (f % 2 == 0) kit.step();
  }
  EXPECT_TRUE(map.isGliding(*torpedo));
  EXPECT_GT(kit.count("E1"), 3);

  std::string file = h.screenshot("sector-map.png");
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_TRUE(raw);
  // PNG loading may yield another pixel layout, and pixel reads ARGB8888.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  // Screen = (map - centre) x 0.6 + screen centre (569, 320).
  auto screen = [](float mx, float my) { return std::pair<int, int>{int((mx - 7168) * 0.6f + 569), int((my - 7168) * 0.6f + 320)}; };
  // The raider's centre lands at screen (509, 320), where the ship and the planet lie as well, so
  // the colour tells which of the three was drawn last.
  auto [ex, ey] = screen(7068, 7168);
  SDL_Color c = pixel(s, ex, ey);
  EXPECT_GT(c.r, 200) << "level 1 lies on top of the ship and the planet";
  auto [sx, sy] = screen(6900, 7168 + 60);
  c = pixel(s, sx, sy);
  EXPECT_GT(c.g, 150) << "the ship lies above the planet";
  // 200 right and 100 down is about 224 from the planet's centre, inside its radius of 250, and
  // right of the ship, which ends at x = 7150.
  auto [px, py] = screen(7168 + 200, 7168 + 100);
  c = pixel(s, px, py);
  EXPECT_GT(c.b, 200) << "the planet";
  // A plain tile pixel sums to 62 and a frame line to 220, both below 250; the blue check after it
  // rules out a black, undrawn screen.
  c = pixel(s, 20, 600);
  EXPECT_LT(c.r + c.g + c.b, 250) << "the background shows at the edge";
  EXPECT_GT(c.b, 20);
  SDL_FreeSurface(s);
}
