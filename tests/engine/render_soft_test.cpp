// The software rasteriser: blends as SDL's formulas do, puts pictures where
// their corners say (turned, flipped, stretched, partly off the target),
// keeps to the clip and to a sheet's frame, and leaves every other pixel be.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render.h"
#include "engine/render_soft.h"
#include "engine/runtime.h"
#include "harness/harness.h"

using eng::RectF;
using eng::Vec2;
using eng::soft::Mode;
using eng::soft::Tint;

namespace {

struct Argb {
  int a, r, g, b;
};
constexpr uint32_t pack(Argb c) { return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b); }
Argb unpack(uint32_t p) { return {int(p >> 24), int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)}; }

constexpr uint32_t RED = 0xffff0000, GREEN = 0xff00ff00, BLUE = 0xff0000ff, WHITE = 0xffffffff, GREY = 0xff404040;

// A surface of w x h pixels, all of one colour.
struct Surface {
  SDL_Surface* s;
  Surface(int w, int h, uint32_t fill) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_FillRect(s, nullptr, fill);
  }
  Surface(Surface&& o) noexcept : s(o.s) { o.s = nullptr; }
  Surface(const Surface&) = delete;
  ~Surface() { SDL_FreeSurface(s); }
  uint32_t& at(int x, int y) { return static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]; }
  int count(uint32_t c) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) n += at(x, y) == c;
    return n;
  }
};

// Red, green / blue, white in blocks of two by two: which corner of the
// picture lands where, with a pure colour inside each block however the
// picture is filtered.
Surface quadrants() {
  Surface q(4, 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) q.at(x, y) = y < 2 ? (x < 2 ? RED : GREEN) : (x < 2 ? BLUE : WHITE);
  return q;
}

// SDL's straight-alpha formulas in exact arithmetic.
Argb reference(Mode m, Argb s, Tint t, Argb d) {
  auto mul = [](double a, double b) { return a * b / 255; };
  double sr = mul(s.r, t.r), sg = mul(s.g, t.g), sb = mul(s.b, t.b), sa = mul(s.a, t.a);
  auto out = [](double v) { return int(std::lround(std::min(255.0, v))); };
  switch (m) {
    case Mode::Copy: return {out(sa), out(sr), out(sg), out(sb)};
    case Mode::Blend:
      return {out(sa + mul(d.a, 255 - sa)), out(mul(sr, sa) + mul(d.r, 255 - sa)), out(mul(sg, sa) + mul(d.g, 255 - sa)),
              out(mul(sb, sa) + mul(d.b, 255 - sa))};
    case Mode::Add: return {d.a, out(d.r + mul(sr, sa)), out(d.g + mul(sg, sa)), out(d.b + mul(sb, sa))};
    case Mode::Multiply:
      return {d.a, out(mul(sr, d.r) + mul(d.r, 255 - sa)), out(mul(sg, d.g) + mul(d.g, 255 - sa)),
              out(mul(sb, d.b) + mul(d.b, 255 - sa))};
  }
  return d;
}

}  // namespace

TEST(UnitSoftBlend, EveryModeFollowsTheStraightAlphaFormulas) {
  struct Case {
    const char* what;
    Mode mode;
    Argb src;
    Tint tint;
    Argb dst;
  };
  const Case cases[] = {
      {"half-clear picture over a dark target", Mode::Blend, {128, 200, 100, 50}, {}, {255, 10, 20, 30}},
      {"opaque picture replaces the target", Mode::Blend, {255, 200, 100, 50}, {}, {255, 10, 20, 30}},
      {"clear picture leaves the target", Mode::Blend, {0, 200, 100, 50}, {}, {255, 10, 20, 30}},
      {"tinted and faded", Mode::Blend, {255, 255, 255, 255}, {255, 128, 0, 100}, {255, 0, 0, 200}},
      {"tint over a half-clear target", Mode::Blend, {200, 90, 180, 40}, {40, 250, 20, 160}, {100, 60, 70, 80}},
      {"added light saturates", Mode::Add, {255, 100, 200, 250}, {}, {255, 100, 100, 100}},
      {"added light weighted by alpha", Mode::Add, {128, 255, 255, 255}, {255, 255, 255, 128}, {255, 20, 40, 60}},
      {"multiply darkens by a premultiplied colour", Mode::Multiply, {255, 255, 255, 255}, {128, 64, 0, 128},
       {255, 200, 200, 200}},
      {"multiply where the picture is half clear", Mode::Multiply, {100, 80, 160, 240}, {255, 255, 255, 255},
       {255, 90, 120, 250}},
      {"tinted copy", Mode::Copy, {255, 200, 100, 50}, {128, 255, 128, 255}, {255, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seven pixels wide: one run of four and a tail of three.
    Surface src(7, 1, pack(c.src)), dst(9, 1, pack(c.dst));
    auto canvas = eng::soft::Canvas::of(dst.s);
    Vec2 q[4] = {{1, 0}, {8, 0}, {8, 1}, {1, 1}};
    eng::soft::drawPicture(canvas, eng::soft::Source::of(src.s), RectF{0, 0, 7, 1}, q, c.tint, c.mode);
    Argb want = reference(c.mode, c.src, c.tint, c.dst);
    for (int x = 1; x < 8; ++x) {
      Argb got = unpack(dst.at(x, 0));
      EXPECT_NEAR(got.a, want.a, 1) << "x " << x;
      EXPECT_NEAR(got.r, want.r, 1) << "x " << x;
      EXPECT_NEAR(got.g, want.g, 1) << "x " << x;
      EXPECT_NEAR(got.b, want.b, 1) << "x " << x;
    }
    EXPECT_EQ(dst.at(0, 0), pack(c.dst)) << "left of the picture";
    EXPECT_EQ(dst.at(8, 0), pack(c.dst)) << "right of the picture";
  }
}

TEST(UnitSoftPicture, CornersDecideWhereEachPartOfThePictureLands) {
  struct Probe {
    int x, y;
    uint32_t colour;
  };
  struct Case {
    const char* what;
    Vec2 corners[4];
    std::vector<Probe> probes;
    int drawn;  // pixels changed
  };
  const Case cases[] = {
      {"own size at a fractional place: from the truncated corner",
       {{2.7f, 3.2f}, {6.7f, 3.2f}, {6.7f, 7.2f}, {2.7f, 7.2f}},
       {{2, 3, RED}, {5, 3, GREEN}, {2, 6, BLUE}, {5, 6, WHITE}},
       16},
      {"twice its size", {{0, 0}, {8, 0}, {8, 8}, {0, 8}},
       {{0, 0, RED}, {2, 2, RED}, {7, 0, GREEN}, {0, 7, BLUE}, {7, 7, WHITE}}, 64},
      {"flipped left to right", {{8, 0}, {0, 0}, {0, 8}, {8, 8}}, {{0, 0, GREEN}, {7, 0, RED}, {0, 7, WHITE}}, 64},
      {"flipped top to bottom", {{0, 8}, {8, 8}, {8, 0}, {0, 0}}, {{0, 0, BLUE}, {7, 7, GREEN}}, 64},
      {"turned a quarter clockwise", {{8, 0}, {8, 8}, {0, 8}, {0, 0}},
       {{7, 0, RED}, {7, 7, GREEN}, {0, 0, BLUE}, {0, 7, WHITE}}, 64},
      {"turned and partly off the target keeps its place", {{4, -4}, {4, 4}, {-4, 4}, {-4, -4}},
       {{0, 0, GREEN}, {3, 3, GREEN}, {4, 0, GREY}, {0, 4, GREY}}, 16},
      {"stretched across the right edge", {{12, 0}, {20, 0}, {20, 8}, {12, 8}}, {{12, 0, RED}, {13, 7, BLUE}}, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface pic = quadrants();
    Surface dst(16, 16, GREY);
    auto canvas = eng::soft::Canvas::of(dst.s);
    eng::soft::drawPicture(canvas, eng::soft::Source::of(pic.s), RectF{0, 0, 4, 4}, c.corners, Tint{}, Mode::Blend);
    for (auto& p : c.probes) EXPECT_EQ(dst.at(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    EXPECT_EQ(256 - dst.count(GREY), c.drawn);
  }
}

TEST(UnitSoftPicture, AFrameOfASheetNeverShowsItsNeighbourAndTheClipHolds) {
  // Two frames side by side: red, then blue.
  Surface sheet(8, 4, RED);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) sheet.at(x, y) = BLUE;
  Surface dst(40, 40, GREY);
  auto canvas = eng::soft::Canvas::of(dst.s);
  // The blue frame, turned 30 degrees and stretched, and the red one shrunk.
  float c = std::cos(0.5236f) * 24, s = std::sin(0.5236f) * 24;
  Vec2 turned[4] = {{10, 2}, {10 + c, 2 + s}, {10 + c - s, 2 + s + c}, {10 - s, 2 + c}};
  eng::soft::drawPicture(canvas, eng::soft::Source::of(sheet.s), RectF{4, 0, 4, 4}, turned, Tint{}, Mode::Blend);
  EXPECT_EQ(dst.count(RED), 0);
  EXPECT_GT(dst.count(BLUE), 400);
  Vec2 small[4] = {{30, 30}, {33, 30}, {33, 33}, {30, 33}};
  eng::soft::drawPicture(canvas, eng::soft::Source::of(sheet.s), RectF{0, 0, 4, 4}, small, Tint{}, Mode::Blend);
  EXPECT_EQ(dst.count(RED), 9);

  // A clip of two by two pixels takes four of a full cover.
  Surface clipped(8, 8, GREY);
  auto cc = eng::soft::Canvas::of(clipped.s);
  eng::soft::PixelRect box{3, 5, 2, 2};
  cc.setClip(&box);
  Vec2 all[4] = {{-4, -4}, {12, -4}, {12, 12}, {-4, 12}};
  eng::soft::drawPicture(cc, eng::soft::Source::of(sheet.s), RectF{0, 0, 8, 4}, all, Tint{}, Mode::Blend);
  eng::soft::fillRect(cc, 0, 0, 8, 8, Tint{0, 255, 0, 255}, Mode::Copy);
  EXPECT_EQ(clipped.count(GREY), 60);
  EXPECT_EQ(clipped.count(GREEN), 4);
}

TEST(UnitSoftFill, RectanglesAndPolygonsCoverTheirPixelCentres) {
  Surface dst(10, 10, GREY);
  auto canvas = eng::soft::Canvas::of(dst.s);
  // A hairline still shows, as a border of a fraction of a pixel must.
  eng::soft::fillRect(canvas, 2.2f, 1, 2.5f, 9, Tint{255, 0, 0, 255}, Mode::Copy);
  for (int y = 1; y < 9; ++y) EXPECT_EQ(dst.at(2, y), RED) << y;
  EXPECT_EQ(dst.count(RED), 8);
  // A right triangle over the lower left: centres on or below the diagonal.
  Vec2 tri[3] = {{0, 0}, {10, 10}, {0, 10}};
  eng::soft::fillConvex(canvas, tri, 3, Tint{0, 0, 255, 255}, Mode::Copy);
  EXPECT_EQ(dst.at(0, 9), BLUE);
  EXPECT_EQ(dst.at(4, 5), BLUE);
  EXPECT_EQ(dst.at(5, 4), GREY);
  EXPECT_EQ(dst.at(9, 0), GREY);
  // Half-clear blue over grey, on a row of seven: every pixel once, none beyond.
  Surface row(9, 1, GREY);
  auto rc = eng::soft::Canvas::of(row.s);
  eng::soft::fillRect(rc, 1, 0, 8, 1, Tint{0, 0, 255, 128}, Mode::Blend);
  Argb want = reference(Mode::Blend, {128, 0, 0, 255}, Tint{}, unpack(GREY));
  for (int x = 1; x < 8; ++x) EXPECT_NEAR(unpack(row.at(x, 0)).b, want.b, 1) << x;
  EXPECT_EQ(row.at(0, 0), GREY);
  EXPECT_EQ(row.at(8, 0), GREY);
}

namespace {
// A sheet of two frames of n x n pixels, red then blue, written as a PNG.
std::string twoFrameSheet(harness::Harness& h, int n) {
  std::string path = h.documents() + "/sheet" + std::to_string(n) + ".png";
  Surface s(2 * n, n, RED);
  SDL_Rect right{n, 0, n, n};
  SDL_FillRect(s.s, &right, BLUE);
  IMG_SavePNG(s.s, path.c_str());
  return path;
}

// The frame as the screenshot writes it.
Surface screen(harness::Harness& h) {
  Surface out(1, 1, 0);
  SDL_Surface* raw = IMG_Load(h.screenshot("soft-half.png").c_str());
  if (!raw) return out;
  SDL_FreeSurface(out.s);
  out.s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return out;
}
}  // namespace

TEST(UnitSoftPicture, AFrameDrawnFarBelowItsSizeIsStillThatFrame) {
  harness::Harness h;  // one pixel per content unit
  auto sheet = eng::newImageSheet(twoFrameSheet(h, 512), 512, 512, 2);
  // A twentieth of the size: drawn from a copy of just the pixels shown.
  auto blue = eng::newImageFromSheet(nullptr, sheet, 2, 26, 26);
  blue->x = 100;
  blue->y = 100;
  auto red = eng::newImageFromSheet(nullptr, sheet, 1, 26, 26);
  red->x = 200;
  red->y = 100;
  Surface px = screen(h);
  struct Box {
    int x0;
    uint32_t want, other;
  };
  for (Box b : {Box{85, BLUE, RED}, Box{185, RED, BLUE}}) {
    int wanted = 0, others = 0;
    for (int y = 85; y < 115; ++y)
      for (int x = b.x0; x < b.x0 + 30; ++x) {
        wanted += px.at(x, y) == b.want;
        others += px.at(x, y) == b.other;
      }
    EXPECT_EQ(wanted, 26 * 26) << "frame at x " << b.x0 + 15;
    EXPECT_EQ(others, 0) << "frame at x " << b.x0 + 15;
  }
}

TEST(UnitSoftPicture, ACopyOfThePixelsShownDrawsExactlyWhatThePictureWould) {
  Surface noise(600, 600, 0);
  uint32_t seed = 12345;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 600; ++x) {
      seed = seed * 1664525u + 1013904223u;
      noise.at(x, y) = seed | 0xff000000u;
    }
  auto src = eng::soft::Source::of(noise.s);
  RectF region{7, 5, 580, 560};
  Vec2 q[4] = {{10.3f, 20.6f}, {310.8f, 20.6f}, {310.8f, 240.2f}, {10.3f, 240.2f}};
  Surface direct(400, 300, GREY), viaCopy(400, 300, GREY);
  auto a = eng::soft::Canvas::of(direct.s);
  eng::soft::drawPicture(a, src, region, q, Tint{}, Mode::Copy);

  eng::soft::PixelRect reg = eng::soft::region(src, region), on;
  bool fx, fy;
  ASSERT_TRUE(eng::soft::pixelRect(q, reg.w, reg.h, on, fx, fy));
  Surface copy(on.w, on.h, 0);
  eng::soft::sample(src, reg, on.w, on.h, &copy.at(0, 0), copy.s->pitch / 4);
  Vec2 at[4] = {{float(on.x), float(on.y)}, {float(on.x + on.w), float(on.y)}, {float(on.x + on.w), float(on.y + on.h)},
                {float(on.x), float(on.y + on.h)}};
  auto b = eng::soft::Canvas::of(viaCopy.s);
  eng::soft::drawPicture(b, eng::soft::Source::of(copy.s), RectF{0, 0, float(on.w), float(on.h)}, at, Tint{}, Mode::Copy);
  int differ = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) differ += direct.at(x, y) != viaCopy.at(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(400 * 300 - direct.count(GREY), on.w * on.h);
}

TEST(UnitPrewarm, HiddenTextsFirstDrawnPicturesStretchedSpritesAndDiscsAreMadeBeforeTheFirstFrame) {
  harness::Harness h;
  auto sheet = eng::newImageSheet(twoFrameSheet(h, 64), 64, 64, 2);
  auto build = [&] {
    auto g = eng::newGroup(nullptr);
    auto label = eng::newText(g.get(), "Shields Raised", 100, 100, "default", 18);
    label->isVisible = false;
    eng::newText(g.get(), "Enemies: 7", 100, 200, "bold", 22);
    // A sprite shown smaller than its frames.
    auto ship = eng::newSprite(g.get(), sheet, {});
    ship->setSize(40, 40);
    ship->x = ship->y = 500;
    eng::newCircle(g.get(), 300, 300, 40)->setFillColor(0, 0, 0, 0.3f);
    return std::make_tuple(g, label, ship);
  };
  auto& cache = h.rt().textures();
  // Unwarmed, the first frame makes them.
  auto [cold, coldLabel, coldShip] = build();
  coldLabel->isVisible = true;
  int before = cache.made();
  h.rt().render();
  EXPECT_GT(cache.made(), before) << "the check below would prove nothing";
  cold->removeSelf();

  auto [warm, label, ship] = build();
  warm->isVisible = false;  // as a scene's view is while it loads
  // The same at other sizes: nothing of the cold run is reused.
  for (auto& c : warm->children())
    if (auto t = std::dynamic_pointer_cast<eng::Text>(c)) t->fontSize += 1;
  std::dynamic_pointer_cast<eng::Circle>(warm->children().back())->radius = 41;
  ship->setSize(41, 41);
  h.rt().prewarm(*warm);
  int warmed = cache.made();
  warm->isVisible = true;
  label->isVisible = true;
  h.rt().render();
  h.rt().render();
  EXPECT_EQ(cache.made(), warmed);
}
