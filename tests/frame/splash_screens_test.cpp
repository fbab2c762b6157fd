// The splash as a player sees it at the four screen shapes: the hero ship
// and the raider keep off the title, the rule, the subtitle and the prompt,
// and stay whole on the screen; and the title picture keeps its texts inside
// the areas the layout gives them, so the first check speaks for the art.
#include <SDL.h>
#include <SDL_image.h>

#include "frame/hub_fixture.h"
#include "tools/assetgen/splash_layout.h"

namespace {

using hubtest::HubFixture;

// Boots the game at five combinations of pixel size and device language, then projects the
// layout's fractional areas onto the live bounds of the two splash pictures to test ships against
// texts. Ships are placed through the back picture and texts through the front one, so a shift of
// either picture shows up. The first test trusts the layout constants and looks at no pixels, so a
// second one loads the built title picture and checks its opaque pixels against the same text
// areas.
struct Shape {
  int w, h;
  const char* lang;
};

class ScenarioFrameSplashScreens : public HubFixture, public ::testing::WithParamInterface<Shape> {};

std::string tag(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h) + "-" + s.lang; }

// An area of a picture where the picture stands on screen now.
eng::RectF onScreen(const eng::RectF& pic, const splash::Area& a) {
  // Areas are fractions of the picture: with the picture at x = -100 and 1200 wide, an area from
  // 0.25 to 0.5 starts at x = 200 and is 300 wide.
  return {pic.x + a.x0 * pic.w, pic.y + a.y0 * pic.h, (a.x1 - a.x0) * pic.w, (a.y1 - a.y0) * pic.h};
}

// The comparisons are strict, so rectangles that only share an edge count as apart.
bool overlap(const eng::RectF& a, const eng::RectF& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST_P(ScenarioFrameSplashScreens, ShipsKeepOffTheTextsAndStayOnScreen) {
  Shape s = GetParam();
  harness::Options o;
  o.pixelWidth = s.w;
  o.pixelHeight = s.h;
  o.device.language = s.lang;
  boot(o);
  h->advance(600);
  h->screenshot("splash-" + tag(s) + ".png");

  auto back = h->find("splashback")->contentBounds(), front = h->find("splashfront")->contentBounds();
  // Both bounds are dereferenced below, so a picture without bounds has to end the test here.
  ASSERT_TRUE(back && front);
  struct Named {
    const char* name;
    splash::Area area;
  };
  const Named ships[] = {{"hero ship", splash::HERO_SHIP}, {"raider", splash::RAIDER}};
  const Named texts[] = {{"title", splash::TITLE},
                         {"rule", splash::RULE},
                         {"subtitle", splash::SUBTITLE},
                         {"prompt", splash::PROMPT}};
  const float W = float(h->rt().content().width), H = float(h->rt().content().height);
  for (auto& ship : ships) {
    eng::RectF r = onScreen(*back, ship.area);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= W && r.bottom() <= H) << ship.name << " is cut by the screen's edge";
    for (auto& text : texts)
      EXPECT_FALSE(overlap(r, onScreen(*front, text.area))) << ship.name << " over the " << text.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScenarioFrameSplashScreens,
                         ::testing::Values(Shape{960, 540, "en"}, Shape{1138, 640, "en"}, Shape{1024, 768, "en"},
                                           Shape{1920, 1080, "en"}, Shape{1138, 640, "ja"}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so 1138x640-ja becomes 1138x640_ja.
                           std::string n = tag(info.param);
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

TEST(UnitFrameSplashArt, TitlePictureKeepsItsTextsInsideTheirAreas) {
  SDL_Surface* raw = IMG_Load(QUORVANE_BINARY_DIR "/assets/images/splashfront.png");
  ASSERT_TRUE(raw) << IMG_GetError();
  // A fixed byte order lets the loop read alpha as the fourth byte of a pixel, whatever format the
  // PNG decoded to.
  SDL_Surface* px = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_TRUE(px);
  const splash::Area areas[] = {splash::TITLE, splash::RULE, splash::SUBTITLE, splash::PROMPT};
  int strays = 0, inked[4] = {};
  for (int y = 0; y < px->h; ++y)
    for (int x = 0; x < px->w; ++x) {
      uint8_t alpha = static_cast<uint8_t*>(px->pixels)[y * px->pitch + x * 4 + 3];
      if (alpha < 128) continue;
      // The pixel's centre is tested: in a picture 1000 wide, column 250 gives u = 0.2505.
      float u = (x + 0.5f) / float(px->w), v = (y + 0.5f) / float(px->h);
      bool inside = false;
      for (int k = 0; k < 4; ++k)
        if (u >= areas[k].x0 && u <= areas[k].x1 && v >= areas[k].y0 && v <= areas[k].y1) {
          inside = true;
          ++inked[k];
          break;
        }
      strays += !inside;
    }
  SDL_FreeSurface(px);
  EXPECT_EQ(strays, 0) << "text drawn outside the areas the splash's layout keeps clear of the ships";
  for (int k = 0; k < 4; ++k) EXPECT_GT(inked[k], 0) << "area " << k << " holds nothing: the layout has drifted";
}

}  // namespace
