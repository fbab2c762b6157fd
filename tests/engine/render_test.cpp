// The software renderer draws shapes, pictures and text where they belong.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/widgets/kit.h"
#include "harness/harness.h"

using harness::Harness;

namespace {
struct Pixels {
  SDL_Surface* s = nullptr;
  explicit Pixels(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Pixels() { SDL_FreeSurface(s); }
  SDL_Color at(int x, int y) const {
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    return SDL_Color{Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
  }
  // Pixels in a box brighter than a threshold.
  int bright(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto c = at(x, y);
        if (c.r + c.g + c.b > 300) ++n;
      }
    return n;
  }
};
}  // namespace

TEST(UnitRender, ShapesPictureAndTextLandWhereTheyBelong) {
  Harness h;  // 1138 x 640 pixels: one pixel per content unit
  auto red = eng::newRect(nullptr, 100, 100, 80, 40);
  red->setFillColor(1, 0, 0);
  auto ring = eng::newCircle(nullptr, 400, 300, 50);
  ring->setFillColor(0, 1, 0);
  auto half = eng::newRect(nullptr, 700, 100, 100, 100);
  half->setFillColor(0, 0, 1, 0.5f);
  half->rotation = 45;
  auto text = eng::newText(nullptr, "WWWWWW", 800, 500, "bold", 40);
  // A picture written by SDL itself, drawn at twice its size.
  std::string pic = h.documents() + "/pic.png";
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 0, 255));
  IMG_SavePNG(s, pic.c_str());
  SDL_FreeSurface(s);
  eng::newImageRect(nullptr, pic, 16, 16)->x = 50;

  Pixels px(h.screenshot("render-shapes.png"));
  ASSERT_TRUE(px.s);
  auto c = px.at(100, 100);
  EXPECT_GT(c.r, 240);
  EXPECT_LT(c.g, 10);
  EXPECT_EQ(px.at(100, 125).r, 0);  // below the 40-unit-tall rectangle
  EXPECT_GT(px.at(400, 300).g, 240);
  EXPECT_GT(px.at(440, 300).g, 240);
  EXPECT_LT(px.at(440, 340).g, 10);  // outside the circle, inside its box
  auto blue = px.at(700, 160);  // a corner of the turned square reaches here
  EXPECT_NEAR(blue.b, 128, 3);
  EXPECT_GT(px.bright(740, 480, 860, 520), 300);  // the text
  EXPECT_GT(px.at(50, 0).r, 240);                  // the picture, centred on (50, 0)
  EXPECT_GT(px.at(57, 7).g, 240);
  EXPECT_EQ(px.at(59, 9).g, 0);
}

TEST(UnitRender, LetterboxKeepsTheCanvasCentred) {
  harness::Options o;
  o.pixelWidth = 960;
  o.pixelHeight = 640;  // 3:2: 960 x 683 units scaled into 640 pixels
  Harness h(o);
  auto& c = h.rt().content();
  auto full = eng::newRect(nullptr, c.width / 2.f, c.height / 2.f, float(c.width), float(c.height));
  full->setFillColor(1, 1, 1);
  Pixels px(h.screenshot("render-letterbox.png"));
  int margin = int(c.offsetX);
  ASSERT_GT(margin, 10);
  EXPECT_EQ(px.at(margin / 2, 320).r, 0);
  EXPECT_EQ(px.at(959 - margin / 2, 320).r, 0);
  EXPECT_GT(px.at(480, 320).r, 240);
  EXPECT_GT(px.at(margin + 2, 2).r, 240);
}

// An 8 MB name ended the process inside the font library. The engine's
// text drawing refuses a text longer than any screen shows, for every
// caller: drawing, a text's size and the kit's measure.
TEST(UnitRender, TextLongerThanAnyScreenIsRefusedUnrendered) {
  Harness h;
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "ab\n";
  struct Case {
    const char* what;
    std::string text;
  };
  for (const Case& c : {Case{"20,000 short lines", lines}, Case{"one line of a megabyte", std::string(1 << 20, 'W')}}) {
    SCOPED_TRACE(c.what);
    auto t = eng::newText(nullptr, c.text, 300, 200, "default", 10);
    EXPECT_EQ(t->width(), 0);
    EXPECT_EQ(t->height(), 0);
    EXPECT_EQ(gui::measure(c.text, 10).x, 0);
    h.step(1);
    t->removeSelf();
  }
  EXPECT_GT(eng::newText(nullptr, std::string(2000, 'W'), 300, 200, "default", 10)->width(), 1000)
      << "a long text within the bound still draws";
}

TEST(UnitRender, TextInCyrillicAndCjkHasGlyphs) {
  Harness h;
  auto ru = eng::newText(nullptr, "Кириллица", 300, 200, "default", 30);
  auto ja = eng::newText(nullptr, "日本語の文字", 300, 400, "default", 30);
  EXPECT_GT(ru->width(), 60);
  EXPECT_GT(ja->width(), 120);
  Pixels px(h.screenshot("render-scripts.png"));
  EXPECT_GT(px.bright(200, 180, 400, 220), 100);
  EXPECT_GT(px.bright(200, 380, 400, 420), 150);
}
