// Incoming messages and the orders window at the four shapes, in English
// and in Japanese: texts stay inside their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/widgets/widgets.h"
#include "galactic/windows/orders.h"
#include "galactic/content/content_rows.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/panels.h"
#include "galactic/windows/trade.h"
#include "screens_fixture.h"

using namespace screenstest;

namespace {


class ScreensMessagePanel : public ScreensFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(ScreensMessagePanel, TextStaysInsideTheBorder) {
  auto [sh, lang] = GetParam();
  playAs(sh, lang);
  if (lang == "ja") {
    galactic::closeCharacterWindow();
    galactic::showCharacterWindow(1,
                                  "オストリン宙域へようこそ。||敵の艦船を破壊し、惑星と基地を制圧せよ。これで交易と任務が"
                                  "開かれ、次の宙域へのジャンプゲートが解放される。補給は基地で受けられる。",
                                  "", 9000);
  }
  ASSERT_TRUE(gui::exists("WIN_CHAR"));
  h->step();
  auto panel = gui::bounds("WIN_CHAR");
  ASSERT_TRUE(panel);
  auto texts = drawnTexts(h->find("TXT_MESSAGE"));
  ASSERT_FALSE(texts.empty());
  eng::RectF innerBox{panel->x + 2, panel->y + 2, panel->w - 4, panel->h - 4};
  for (auto& t : texts) {
    EXPECT_TRUE(inside(t.box, innerBox)) << "\"" << t.text.substr(0, 30) << "\" " << str(t.box) << " leaves the panel "
                                         << str(*panel);
    EXPECT_GE(t.pixelSize / eng::rt().content().scale, 11.f) << "too small to read";
  }
  shot("message", sh, lang);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensMessagePanel, ::testing::ValuesIn(cases()), caseName);

}  // namespace

namespace {

// The orders stand inside the recessed strip of the bridge desk's art, each
// caption inside its button, in English and Japanese.
class ScreensOrders : public ScreensFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(ScreensOrders, ButtonsSitInTheDesksStrip) {
  auto [sh, lang] = GetParam();
  playAs(sh, lang);
  gs().ship.energy = std::max(gs().ship.energy, 500.0);
  galactic::showWindowCommands2();
  ASSERT_TRUE(gui::exists("WIN_COMMANDS"));
  h->step();
  auto art = h->find("bridge");
  ASSERT_TRUE(art);
  auto ab = art->contentBounds();
  ASSERT_TRUE(ab);
  eng::RectF strip{ab->x + 0.11f * ab->w, ab->y + 0.765f * ab->h, 0.78f * ab->w, 0.19f * ab->h};
  for (const char* b : {"CMD_HLP", "CMD_PAUSE", "CMD_SaveExit", "CMD_Exit", "CMD_END"}) {
    auto bb = gui::bounds(b);
    ASSERT_TRUE(bb) << b;
    EXPECT_TRUE(inside(*bb, strip, 1)) << b << " " << str(*bb) << " off the desk's strip " << str(strip);
    EXPECT_TRUE(inside(*bb, screenBox())) << b;
    for (auto& t : drawnTexts(h->find(b))) EXPECT_TRUE(inside(t.box, *bb)) << b << " \"" << t.text << "\"";
  }
  shot("orders", sh, lang);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensOrders, ::testing::ValuesIn(cases()), caseName);

}  // namespace

namespace {

// The cargo window stands whole on the screen, its list, button and gauge
// inside its frame.
class ScreensCargo : public ScreensFixture, public ::testing::WithParamInterface<Shape> {};

TEST_P(ScreensCargo, WindowAndItsPartsStayOnScreen) {
  Shape sh = GetParam();
  playAs(sh);
  galactic::showCargoWindow();
  ASSERT_TRUE(gui::exists("WIN_CARGO"));
  h->step();
  auto wb = gui::bounds("WIN_CARGO");
  ASSERT_TRUE(wb);
  // The frame's lower border shows: it ends short of the screen's foot.
  eng::RectF room = screenBox();
  room.h -= 4;
  EXPECT_TRUE(inside(*wb, room, 0)) << "the frame " << str(*wb) << " runs to the screen's edge";
  for (const char* n : {"LST_CARGO", "CMD_JETTISON", "CARGO_BAR"}) {
    auto b = gui::bounds(n);
    ASSERT_TRUE(b) << n;
    EXPECT_TRUE(inside(*b, *wb)) << n << " " << str(*b) << " leaves its window " << str(*wb);
  }
  shot("cargo", sh);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensCargo, ::testing::ValuesIn(SHAPES),
                         [](const auto& i) { return shapeName(i.param); });

}  // namespace

namespace {

// The planet window's picture shows whole, clear of the service buttons
// below it and of the description beside it; the flight display behind does
// not show around its frame.
class ScreensPlanetWindow : public ScreensFixture, public ::testing::WithParamInterface<Shape> {};

TEST_P(ScreensPlanetWindow, PictureStandsClearOfTheButtons) {
  Shape sh = GetParam();
  playAs(sh);
  int id = 0;
  for (const auto& r : gs().content->tables().sectors)
    if (r.sector == galactic::currentSector() && r.kind == galactic::ObjectKind::planet && !id) id = r.id;
  ASSERT_GT(id, 0);
  gs().windows.objectSelect = {galactic::SelectionKind::planet, id};
  galactic::showPlanetWindow();
  h->step(2);
  ASSERT_TRUE(gui::exists("WIN_PLANET"));
  auto pic = gui::bounds("IMG_SKY"), win = gui::bounds("WIN_PLANET");
  ASSERT_TRUE(pic && win);
  EXPECT_TRUE(inside(*pic, *win)) << str(*pic);
  for (const char* b : {"CMD_TRADE", "CMD_MISSIONS", "CMD_DIPLOMACY", "TXT_DESC"}) {
    auto bb = gui::bounds(b);
    ASSERT_TRUE(bb) << b;
    EXPECT_TRUE(apart(*pic, *bb)) << "the picture " << str(*pic) << " under " << b << " " << str(*bb);
  }
  // Nothing of the flight display peeks out around the window's frame.
  for (const auto* g : {&gs().sector.GuiGroup, &gs().sector.radarGroup})
    for (const auto& cut : cutByWindow(*g, *win)) ADD_FAILURE() << cut << " cut by the window " << str(*win);
  shot("planet_window", sh);
}

// The mean colour, as shares of red, green and blue, of what is lit: the
// pixels bright enough to be a planet's day side rather than space.
struct Hue {
  double r = 0, g = 0, b = 0;
  int n = 0;
  void add(float pr, float pg, float pb) {
    float sum = pr + pg + pb;
    if (0.2126f * pr + 0.7152f * pg + 0.0722f * pb < 0.15f || sum <= 0) return;
    r += pr / sum, g += pg / sum, b += pb / sum, ++n;
  }
  double distance(const Hue& o) const {
    return std::hypot(r / n - o.r / o.n, g / n - o.g / o.n, b / n - o.b / o.n);
  }
};

// The map's planet: its frame of the planet sheet, where it is opaque.
Hue mapPlanetHue(int frame) {
  Hue h;
  SDL_Surface* raw = IMG_Load(QUORVANE_BINARY_DIR "/assets/sprites/planets.png");
  if (!raw) return h;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  int x0 = (frame - 1) % 8 * 192, y0 = (frame - 1) / 8 * 192;
  for (int y = y0; y < y0 + 192; ++y)
    for (int x = x0; x < x0 + 192; ++x) {
      uint32_t v = static_cast<uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
      if ((v >> 24) < 200) continue;
      h.add(float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f);
    }
  SDL_FreeSurface(s);
  return h;
}

// The window's picture shows the planet docked at as the map shows it: its
// colours come nearer that planet's than any other planet's of the sector.
class ScreensPlanetPicture : public ScreensFixture {};

TEST_F(ScreensPlanetPicture, ShowsThePlanetDockedAt) {
  Shape sh{1138, 640};
  playAs(sh);
  std::vector<std::pair<int, int>> planets;  // id, map frame
  for (const auto& r : gs().content->tables().sectors)
    if (r.sector == galactic::currentSector() && r.kind == galactic::ObjectKind::planet)
      planets.push_back({r.id, r.frame});
  ASSERT_GE(planets.size(), 2u);
  std::vector<Hue> onMap;
  for (auto& p : planets) onMap.push_back(mapPlanetHue(p.second));
  for (size_t i = 0; i < planets.size(); ++i) {
    ASSERT_GT(onMap[i].n, 100) << "planet frame " << planets[i].second;
    gs().windows.objectSelect = {galactic::SelectionKind::planet, planets[i].first};
    galactic::showPlanetWindow();
    h->step(2);
    auto pic = gui::bounds("IMG_SKY");
    ASSERT_TRUE(pic);
    Shot pixels(shot("planet_picture_" + std::to_string(planets[i].first), sh));
    ASSERT_TRUE(pixels.ok());
    Hue seen;
    float step = 1 / eng::rt().content().scale;
    for (float y = pic->y + 1; y < pic->bottom() - 1; y += step)
      for (float x = pic->x + 1; x < pic->right() - 1; x += step) {
        auto c = pixels.rgb(x, y);
        seen.add(c[0], c[1], c[2]);
      }
    ASSERT_GT(seen.n, 100) << "nothing lit in the picture of planet " << planets[i].first;
    double own = seen.distance(onMap[i]);
    for (size_t j = 0; j < planets.size(); ++j) {
      if (j == i || onMap[j].distance(onMap[i]) < 0.03) continue;
      EXPECT_LT(own, seen.distance(onMap[j])) << "planet " << planets[i].first << " looks like planet "
                                               << planets[j].first;
    }
    EXPECT_LT(own, 0.08) << "planet " << planets[i].first;
    galactic::closeWindowPlanet();
    h->step(2);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensPlanetWindow, ::testing::ValuesIn(SHAPES),
                         [](const auto& i) { return shapeName(i.param); });

}  // namespace
