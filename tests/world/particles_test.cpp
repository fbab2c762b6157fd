// The particle kit: emission over time, lifetimes, following, blend modes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/particles/particles.h"
#include "harness/harness.h"

using namespace eng;
using namespace eng::particles;

namespace {

std::string writePicture(const std::string& path, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// The harness is declared before the kit, so it is built first and destroyed last.
struct UnitParticles : ::testing::Test {
  harness::Harness h;
  Kit kit;
  // Sets just a name, picture and lifetime and leaves the rest at its defaults; the tests using it
  // read counts and values, not pixels.
  ParticleType plain(const std::string& name, double lifetime = 1000) {
    ParticleType t;
    t.name = name;
    t.image = "gfx_particles/none.png";
    t.lifetime = lifetime;
    return t;
  }
  // Steps the kit every second frame, as the game's heavy ticks do.
  void run(double ms) {
    // Adding 0.5 rounds to the nearest whole frame, so 500 ms become 15 frames. When a run ends on
    // an odd frame the kit is one frame behind, one reason the counts below allow a difference of
    // one.
    for (int f = 0; f < int(ms / FRAME_MS + 0.5); ++f) {
      h.step();
      if (h.rt().frameCount() % 2 == 0) kit.step();
    }
  }
};

}  // namespace

TEST_F(UnitParticles, CountsFollowRateLifetimeDurationAndDelay) {
  kit.createEmitter("E", 0, 0);
  kit.defineType(plain("p"));
  ASSERT_TRUE(kit.attach("E", "p", 10, 9999999, 0));
  // An unknown type name is refused, and the emitter keeps the type it already has.
  EXPECT_FALSE(kit.attach("E", "missing", 10, 1000, 0));
  EXPECT_FALSE(kit.isActive("E"));
  run(1000);
  EXPECT_EQ(kit.count("E"), 0) << "nothing before the start";

  kit.start("E");
  EXPECT_TRUE(kit.isActive("E"));
  // Ten a second for half a second gives five.
  run(500);
  EXPECT_NEAR(kit.count("E"), 5, 1);
  run(2500);
  EXPECT_NEAR(kit.count("E"), 10, 1) << "rate x lifetime once the oldest die";

  kit.stop("E");
  EXPECT_FALSE(kit.isActive("E"));
  // Of the ten alive at the stop, those older than 500 ms have now passed their 1000 ms lifetime,
  // which leaves about five. The next 600 ms take the total to 1100 and end the rest.
  run(500);
  EXPECT_NEAR(kit.count("E"), 5, 1) << "stopping lets the particles live on";
  run(600);
  EXPECT_EQ(kit.count("E"), 0);

  // A type with a duration and a delay, without repeat.
  kit.createEmitter("F", 0, 0, 0, false, false);
  kit.defineType(plain("long", 10000));
  // Twenty a second for 500 ms after a delay of 1000 ms makes ten, born between 1000 and 1500 ms.
  // Their 10000 ms lifetime outlasts both later checks, at about 2900 and 4900 ms, so a second
  // round would show as a higher count.
  kit.attach("F", "long", 20, 500, 1000);
  kit.start("F");
  run(900);
  EXPECT_EQ(kit.count("F"), 0);
  run(2000);
  EXPECT_NEAR(kit.count("F"), 10, 1);
  run(2000);
  EXPECT_NEAR(kit.count("F"), 10, 1) << "no second round without repeat";
  // Unlike stop, clear drops the living particles at once.
  kit.clear("F");
  EXPECT_EQ(kit.count("F"), 0);
}

TEST_F(UnitParticles, TheKitNeverStepsItselfAndCatchesUpEvenly) {
  kit.createEmitter("E", 0, 0);
  kit.defineType(plain("p"));
  kit.attach("E", "p", 30, 9999999, 0);
  kit.start("E");
  h.advance(3000);
  EXPECT_EQ(kit.count("E"), 0);
  kit.step();
  // Three seconds at once: only those born in the last second still live.
  EXPECT_NEAR(kit.count("E"), 30, 1);
  // At 30 a second births lie about 33 ms apart, so the oldest survivor must be just under 1000
  // ms. Had the late step given birth to everything at its own moment, all ages would be near
  // zero.
  double oldest = 0;
  for (auto& p : kit.emitter("E")->particles()) oldest = std::max(oldest, p.age);
  EXPECT_LT(oldest, 1000);
  EXPECT_GT(oldest, 900);
}

TEST_F(UnitParticles, ParticleValuesEvolveAsTheirTypeSays) {
  kit.createEmitter("E", 100, 200, 0, false, false);
  ParticleType t = plain("fire", 4000);
  // Alpha climbs from 0 to 1 in one second, holds for 500 ms, then falls by 2 a second and is gone
  // after another 500 ms. The particle so ends at an age of about 2000 ms, half its lifetime.
  t.startAlpha = 0;
  t.fadeInSpeed = 1;
  t.fadeOutSpeed = -2;
  t.fadeOutDelay = 500;
  t.startScale = 0.5f;
  t.growSpeed = 1;
  t.startSpeed = 100;
  t.direction = 90;  // downward on screen
  t.speedChange = -20;
  t.colorChange = Color{-0.1f, -0.2f, -0.3f, 0};
  kit.defineType(t);
  kit.attach("E", "fire", 1, 1000, 0);  // exactly one particle, at 1000 ms
  kit.start("E");
  run(1000);
  ASSERT_EQ(kit.count("E"), 1);
  const Particle* p = &kit.emitter("E")->particles()[0];
  EXPECT_NEAR(p->age, 0, 70);

  run(500);
  // Fetched again after the steps, so the test does not rely on the particle staying at the same
  // address.
  p = &kit.emitter("E")->particles()[0];
  // The expected values come from the particle's own age, because kit steps fall on every second
  // frame and the age is not exactly 500 ms.
  double s = p->age / 1000;
  EXPECT_NEAR(p->alpha, s, 0.01);
  EXPECT_NEAR(p->scale, 0.5 + s, 0.01);
  EXPECT_NEAR(p->x, 100, 0.01);
  // At half a second the path is about 100 * 0.5 - 20 * 0.25 / 2 = 47.5, a little less at the
  // slightly younger age seen here.
  EXPECT_GT(p->y, 200 + 40);
  EXPECT_NEAR(p->r, 1 - 0.1 * s, 0.01);
  EXPECT_NEAR(p->b, 1 - 0.3 * s, 0.01);

  // Full at 1 s, then 500 ms of hold, then gone within another half second.
  run(1000);
  EXPECT_EQ(kit.count("E"), 1);
  run(600);
  EXPECT_EQ(kit.count("E"), 0) << "faded out before its lifetime";
}

TEST_F(UnitParticles, EmitterFollowsItsTargetWithOffsetAndRotation) {
  kit.createEmitter("E1", 569, 320);
  auto ship = newRect(nullptr, 1000, 500, 10, 10);
  ship->rotation = 90;
  // The offset (0, 2) turns with the ship: at 90 degrees it becomes (-2, 0), hence x = 998. The
  // emitter's own rotation is 90 - 90 = 0.
  kit.follow("E1", ship, true, -90, 0, 2);
  kit.step();
  Emitter* e = kit.emitter("E1");
  EXPECT_NEAR(e->x, 1000 - 2, 1e-3);
  EXPECT_NEAR(e->y, 500, 1e-3);
  EXPECT_NEAR(e->rotation, 0, 1e-3);
  ship->removeSelf();
  // If the kit still followed the removed ship, the next step would overwrite this position.
  kit.move("E1", 5, 6);
  kit.step();
  EXPECT_FLOAT_EQ(e->x, 5) << "a removed target is no longer followed";

  // A removed view is replaced, so the emitter outlives the map it was drawn on.
  auto v = e->view();
  auto g = newGroup(nullptr);
  g->insert(v);
  g->removeSelf();
  EXPECT_NE(e->view(), v);
  EXPECT_FALSE(e->view()->removed());
}

TEST_F(UnitParticles, AddBrightensAndMultiplyDarkensWhatLiesBeneath) {
  std::string white = writePicture(h.documents() + "/white.png", 255, 255, 255);
  std::string red = writePicture(h.documents() + "/red.png", 255, 64, 64);
  auto bg = newRect(nullptr, 569, 320, 1138, 640);
  bg->setFillColor(0.4f, 0.4f, 0.4f);
  struct Side {
    const char* name;
    std::string image;
    Blend blend;
    float x;
  };
  for (const Side& s : {Side{"add", white, Blend::Add, 300}, Side{"mul", red, Blend::Multiply, 840}}) {
    ParticleType t;
    t.name = s.name;
    t.image = s.image;
    // Forty pictures, each 40 wide at scale 2, start within 60 units of the centre, so many
    // overlap at the sampled point. The long lifetime keeps them all until the screenshot.
    t.imageWidth = t.imageHeight = 40;
    t.startScale = 2;
    t.startAlpha = 0.8f;
    t.emissionRadius = 60;
    t.lifetime = 100000;
    t.blend = s.blend;
    kit.defineType(t);
    auto& e = kit.createEmitter(s.name, s.x, 320);
    auto view = e.view();
    h.rt().overlay().insert(view);
    // Emitters and types are looked up separately, so one name serves for both.
    kit.attach(s.name, s.name, 40, 9999999, 0);
    kit.start(s.name);
  }
  run(1000);

  std::string file = h.screenshot("particles-blend.png");
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_TRUE(raw);
  SDL_Surface* px = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  auto at = [&](int x, int y) {
    Uint32 p = static_cast<Uint32*>(px->pixels)[y * (px->pitch / 4) + x];
    return SDL_Color{Uint8(p >> 16), Uint8(p >> 8), Uint8(p), 255};
  };
  // The grey sample lies well away from both emitters and gives the value to compare with: 0.4 *
  // 255 = 102. Multiplying by red 255 leaves 102 as it is, while green and blue at 64 scale by
  // about a quarter, down to 26 at full strength.
  SDL_Color back = at(569, 40), add = at(300, 320), mul = at(840, 320);
  EXPECT_NEAR(back.r, 102, 3);
  EXPECT_GT(add.r, 200);
  EXPECT_GT(add.g, 200);
  EXPECT_GE(mul.r, back.r - 25) << "red passes through a red multiply";
  EXPECT_LE(mul.r, back.r + 3) << "a multiply never brightens, however many overlap";
  EXPECT_LT(mul.g, 60);
  EXPECT_LT(mul.b, 60);
  SDL_FreeSurface(px);
}
