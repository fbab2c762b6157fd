// Incoming messages and the orders window at the four shapes, in English
// and in Japanese: texts stay inside their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/widgets/widgets.h"
#include "galactic/windows/chart.h"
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
// With a share, only the disc of that share of the frame's width about its
// middle, as a picture of the planet is sampled on the screen.
Hue mapPlanetHue(int frame, float share = 0) {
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
      if (share > 0 && std::hypot(x - x0 - 96 + 0.5f, y - y0 - 96 + 0.5f) > 192 * share) continue;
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

// Where a frame of the planet sheet is opaque, at a point given as shares of
// the frame's width and height.
class PlanetMask {
public:
  PlanetMask() {
    if (SDL_Surface* raw = IMG_Load(QUORVANE_BINARY_DIR "/assets/sprites/planets.png")) {
      s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~PlanetMask() {
    if (s_) SDL_FreeSurface(s_);
  }
  PlanetMask(const PlanetMask&) = delete;
  PlanetMask& operator=(const PlanetMask&) = delete;
  bool opaque(int frame, float u, float v) const {
    if (!s_) return false;
    int x = (frame - 1) % 8 * 192 + std::clamp(int(u * 192), 0, 191), y = (frame - 1) / 8 * 192 + std::clamp(int(v * 192), 0, 191);
    return (static_cast<uint32_t*>(s_->pixels)[size_t(y) * size_t(s_->pitch / 4) + size_t(x)] >> 24) >= 200;
  }

private:
  SDL_Surface* s_ = nullptr;
};

// The lit pixels of a screenshot where a planet's frame, drawn over a box,
// is opaque, within a disc of a share of the box's width about its middle
// and outside the boxes given: the planet itself, not what lies around it.
Hue shownHue(const Shot& pixels, const eng::RectF& box, const PlanetMask& mask, int frame, float share,
             const std::vector<eng::RectF>& skip = {}) {
  Hue h;
  float step = 1 / eng::rt().content().scale;
  float cx = box.x + box.w / 2, cy = box.y + box.h / 2, r = box.w * share;
  for (float y = cy - r; y < cy + r; y += step)
    for (float x = cx - r; x < cx + r; x += step) {
      if (std::hypot(x - cx, y - cy) > r || !screenBox().contains(x, y)) continue;
      if (!mask.opaque(frame, (x - box.x) / box.w, (y - box.y) / box.h)) continue;
      if (std::any_of(skip.begin(), skip.end(), [&](const eng::RectF& b) { return b.contains(x, y); })) continue;
      auto c = pixels.rgb(x, y);
      h.add(c[0], c[1], c[2]);
    }
  return h;
}

// Every planet of every sector is the same world in flight (with the marker
// its touch lays over it), on the sector chart and in its docking window:
// each picture's colours come nearer that planet's map frame than any other
// planet's of the sector.
// Sectors by tens, so that each part runs in a moderate time.
class ScreensPlanetLooks : public ScreensFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ScreensPlanetLooks, EveryPlanetLooksTheSameInFlightOnTheChartAndDocked) {
  Shape sh{1138, 640};
  int planetsSeen = 0;
  for (int sector = GetParam(); sector < GetParam() + 10; ++sector) {
    SCOPED_TRACE("sector " + std::to_string(sector));
    bootAs(sh);
    settings()["sector"] = sector;
    play();
    ASSERT_EQ(galactic::currentSector(), sector);
    auto& s = gs();
    s.ship.shiphull = s.ship.maxhull = 1e9;
    s.ship.energy = s.ship.maxenergy = 1e6;
    std::vector<std::pair<const galactic::GalacticObject*, int>> planets;  // on the map, frame of its row
    for (const auto& r : s.content->tables().sectors)
      if (r.sector == sector && r.kind == galactic::ObjectKind::planet)
        for (auto& o : s.sector.starbases)
          if (o && o->alive() && o->type == galactic::Kind::planet && o->id == r.id) planets.push_back({o.get(), r.frame});
    // Each picture is held against the frame sampled as the screen is.
    const float FLIGHT = 0.3f, CHART = 0.5f;
    PlanetMask mask;
    // The docking picture is held against the whole frame, its sky included,
    // so it keeps a wider margin.
    auto expectLooksLike = [&](const Hue& seen, size_t i, float share, const std::string& where) {
      ASSERT_GT(seen.n, 20) << where << ": nothing lit where planet " << planets[i].first->id << " is drawn";
      std::vector<Hue> onMap;
      for (auto& p : planets) onMap.push_back(mapPlanetHue(p.second, share));
      double own = seen.distance(onMap[i]);
      for (size_t j = 0; j < planets.size(); ++j) {
        if (j == i || onMap[j].distance(onMap[i]) < 0.05) continue;
        EXPECT_LT(own, seen.distance(onMap[j]))
            << where << ": planet " << planets[i].first->id << " looks like planet " << planets[j].first->id;
      }
      EXPECT_LT(own, share > 0 ? 0.08 : 0.12) << where << ": planet " << planets[i].first->id;
    };
    for (size_t i = 0; i < planets.size(); ++i) {
      const auto& planet = *planets[i].first;
      auto at = *planet.pos();
      // Far enough that the ship's blip leaves the planet's icon clear.
      s.ship.player->x = at.x;
      s.ship.player->y = at.y + (at.y > 32000 ? -9000 : 9000);
      h->step(2);
      galactic::showWindowChart();
      h->step(2);
      auto icon = gui::bounds("b" + std::to_string(planet.index));
      ASSERT_TRUE(icon) << "no chart icon";
      {
        Shot pixels(shot("planet_chart_" + std::to_string(planet.id), sh));
        expectLooksLike(shownHue(pixels, *icon, mask, planets[i].second, CHART), i, CHART, "on the chart");
      }
      galactic::closeWindowChart();

      // Inside the planet's ring, beside it: the touch lays the marker over it.
      s.ship.player->x = at.x + 330;
      s.ship.player->y = at.y;
      s.ship.playerVelX = s.ship.playerVelY = 0;
      h->step(3);
      galactic::closeCharacterWindow();
      galactic::closeCharacterWindow2();
      ASSERT_EQ(s.windows.objectSelect, (galactic::Selection{galactic::SelectionKind::planet, planet.id}))
          << "the ship did not touch the planet";
      auto onScreen = planet.sprite->contentBounds();
      ASSERT_TRUE(onScreen);
      std::vector<eng::RectF> skip;
      for (const eng::DisplayPtr& d : {eng::DisplayPtr(s.ship.player), eng::DisplayPtr(s.play.joystickBase)})
        if (auto b = d ? d->contentBounds() : std::nullopt) skip.push_back(*b);
      {
        Shot pixels(shot("planet_flight_" + std::to_string(planet.id), sh));
        ASSERT_TRUE(pixels.ok());
        expectLooksLike(shownHue(pixels, *onScreen, mask, planets[i].second, FLIGHT, skip), i, FLIGHT,
                        "in flight");
      }


      galactic::showPlanetWindow();
      h->step(2);
      auto sky = gui::bounds("IMG_SKY");
      ASSERT_TRUE(sky);
      {
        Shot pixels(shot("planet_docked_" + std::to_string(planet.id), sh));
        Hue seen;
        float step = 1 / eng::rt().content().scale;
        for (float y = sky->y + 1; y < sky->bottom() - 1; y += step)
          for (float x = sky->x + 1; x < sky->right() - 1; x += step) {
            auto c = pixels.rgb(x, y);
            seen.add(c[0], c[1], c[2]);
          }
        expectLooksLike(seen, i, 0, "docked");
      }
      galactic::closeWindowPlanet();
      s.ship.docked = false;
      h->step(2);
      ++planetsSeen;
    }
  }
  EXPECT_GE(planetsSeen, 10);
}

INSTANTIATE_TEST_SUITE_P(Sectors, ScreensPlanetLooks, ::testing::Values(1, 11, 21, 31),
                         [](const auto& i) { return "from" + std::to_string(i.param); });

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensPlanetWindow, ::testing::ValuesIn(SHAPES),
                         [](const auto& i) { return shapeName(i.param); });

}  // namespace
