// The golden comparison itself: what it forgives and what it catches.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "harness/golden.h"
#include "harness/harness.h"

namespace {

// A 64 x 64 picture with a gradient, so a shifted or blanked block shows.
std::string writePicture(const std::string& name, const std::function<void(int, int, Uint8*)>& edit, int w = 64) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < w; ++x) {
      // Over 64 columns x * 4 runs from 0 to 252, so the gradient fits a byte without wrapping.
      // Blue stays at 128, which leaves something to lose even in the dark corner.
      Uint8 c[3] = {Uint8(x * 4), Uint8(y * 4), Uint8(128)};
      edit(x, y, c);
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = 0xff000000u | (c[0] << 16) | (c[1] << 8) | c[2];
    }
  std::string path = harness::outputDir() + "/golden-unit-" + name + ".png";
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

struct Case {
  const char* name;
  std::function<void(int, int, Uint8*)> edit;
  int width;
  bool differs;
};

}  // namespace

TEST(UnitGolden, ForgivesRenderingNoiseAndCatchesMissingParts) {
  harness::Harness h;  // SDL_image needs the runtime's SDL
  auto same = [](int, int, Uint8*) {};
  std::string ref = writePicture("reference", same);
  const Case cases[] = {
      {"identical", same, 64, false},
      {"every channel a little brighter", [](int, int, Uint8* c) { for (int i = 0; i < 3; ++i) c[i] = Uint8(std::min(255, c[i] + 12)); }, 64, false},
      {"one stray pixel", [](int x, int y, Uint8* c) { if (x == 20 && y == 20) c[0] = c[1] = c[2] = 255; }, 64, false},
      {"a block gone black", [](int x, int y, Uint8* c) { if (x >= 8 && x < 20 && y >= 8 && y < 20) c[0] = c[1] = c[2] = 0; }, 64, true},
      {"a thin line lost", [](int, int y, Uint8* c) { if (y >= 30 && y < 34) c[0] = c[1] = c[2] = 0; }, 64, true},
      {"another size", same, 60, true},
  };
  SDL_Surface* r = harness::reducedPicture(ref);
  ASSERT_TRUE(r);
  // 64 pixels shrink by the smallest reduction, 4, to 16 x 16 = 256. One differing pixel is then a
  // share of 0.0039, just under the default 0.004.
  EXPECT_EQ(r->w, 16);
  // The stray pixel is averaged with 15 others and shifts red by only 175 / 16, about 11, under
  // the tolerance of 24. The black block covers 3 x 3 reduced pixels, a share of 0.035. The lost
  // line half darkens two reduced rows, moving blue from 128 to 64, a share of 0.125. The 60-wide
  // picture reduces to 15 columns and counts as wholly different.
  for (const Case& c : cases) {
    // Each case overwrites the same file, so it is reduced into memory before the next one is
    // written.
    SDL_Surface* a = harness::reducedPicture(writePicture("case", c.edit, c.width));
    ASSERT_TRUE(a) << c.name;
    double share = harness::differingShare(a, r, harness::GoldenTolerance{}.channel);
    EXPECT_EQ(share > harness::GoldenTolerance{}.fraction, c.differs) << c.name << ": " << share;
    SDL_FreeSurface(a);
  }
  SDL_FreeSurface(r);
}
