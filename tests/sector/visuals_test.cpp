// What a player sees of sector play, measured on the software renderer's
// screenshots: a background that never shows its own repeat, play objects
// that fill their frames, a hit that shows on the ship, panels that hold
// their boxes, a readable mini-chart and a chart marker that stands out.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render.h"
#include "engine/tilemap/tilemap.h"
#include "sector/combat/collisions.h"
#include "sector/combat/explosions.h"
#include "sector/combat/fire.h"
#include "sector/effects/hitflash.h"
#include "sector/sector_fixture.h"
#include "sector/windows/bridge.h"
#include "sector/windows/chart.h"
#include "sector/windows/notices.h"
#include "sector/world/quadrants.h"

using sectortest::SectorFixture;

namespace {

// A screenshot as grey levels, halved on each axis by box averaging.
struct Grey {
  int w = 0, h = 0;
  std::vector<float> v;
  float at(int x, int y) const { return v[size_t(y) * size_t(w) + size_t(x)]; }
};

Grey greyHalf(const std::string& file) {
  Grey g;
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return g;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  g.w = s->w / 2, g.h = s->h / 2;
  g.v.resize(size_t(g.w) * size_t(g.h));
  auto lum = [&](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
  };
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      g.v[size_t(y) * size_t(g.w) + size_t(x)] =
          (lum(2 * x, 2 * y) + lum(2 * x + 1, 2 * y) + lum(2 * x, 2 * y + 1) + lum(2 * x + 1, 2 * y + 1)) / 4;
  SDL_FreeSurface(s);
  return g;
}

// Each pixel less its neighbourhood's mean: stars and cloud edges, the
// detail by which an eye spots a repeat, without the slow swell of the clouds.
Grey detail(const Grey& g) {
  Grey d = g;
  const int R = 4;
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      float sum = 0;
      int n = 0;
      for (int j = std::max(0, y - R); j <= std::min(g.h - 1, y + R); ++j)
        for (int i = std::max(0, x - R); i <= std::min(g.w - 1, x + R); ++i) sum += g.at(i, j), ++n;
      d.v[size_t(y) * size_t(g.w) + size_t(x)] = g.at(x, y) - sum / float(n);
    }
  return d;
}

// The strongest likeness of the picture to itself moved by a shift along
// one axis, over shifts from `from` to all but `keep` pixels of the picture.
struct Likeness {
  double best = 0;
  int at = 0;
};
Likeness strongestRepeat(const Grey& d, bool horizontal, int from, int keep) {
  Likeness l;
  int size = horizontal ? d.w : d.h;
  for (int s = from; s <= size - keep; ++s) {
    double ab = 0, aa = 0, bb = 0;
    for (int y = 0; y < d.h - (horizontal ? 0 : s); ++y)
      for (int x = 0; x < d.w - (horizontal ? s : 0); ++x) {
        float a = d.at(x, y), b = horizontal ? d.at(x + s, y) : d.at(x, y + s);
        ab += a * b, aa += a * a, bb += b * b;
      }
    double c = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
    if (c > l.best) l = {c, s};
  }
  return l;
}

void expectNoRepeatOnScreen(harness::Harness& h, const std::string& shot) {
  Grey d = detail(greyHalf(h.screenshot(shot)));
  ASSERT_GT(d.w, 0) << shot;
  for (bool horizontal : {true, false}) {
    // From 20 (40 screen pixels, beyond any star's own glow) to all but a
    // sixth of the screen, so that every likeness is measured over enough of it.
    Likeness l = strongestRepeat(d, horizontal, 20, (horizontal ? d.w : d.h) / 6);
    EXPECT_LT(l.best, 0.35) << shot << ": the background repeats " << (horizontal ? "across" : "down") << " every "
                            << 2 * l.at << " screen pixels";
  }
}

struct Shot {
  SDL_Surface* s = nullptr;
  explicit Shot(const std::string& file) {
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Shot() { SDL_FreeSurface(s); }
  const uint8_t* px(int x, int y) const { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; }
};

// The screen pixels an object changes: a screenshot with it and one without,
// in the same frame. Returns the bounding box of the pixels that differ.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  std::vector<std::pair<int, int>> pixels;
  int longest() const { return x1 < x0 ? 0 : std::max(x1 - x0 + 1, y1 - y0 + 1); }
};
Box drawnBox(harness::Harness& h, const eng::DisplayPtr& obj, const std::string& name) {
  Box b;
  Shot with(h.screenshot(name + "-with.png"));
  obj->isVisible = false;
  Shot without(h.screenshot(name + "-without.png"));
  obj->isVisible = true;
  if (!with.s || !without.s) return b;
  for (int y = 0; y < with.s->h; ++y)
    for (int x = 0; x < with.s->w; ++x) {
      const uint8_t *a = with.px(x, y), *c = without.px(x, y);
      int d = std::max({std::abs(a[0] - c[0]), std::abs(a[1] - c[1]), std::abs(a[2] - c[2])});
      if (d <= 40) continue;
      b.pixels.push_back({x, y});
      b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
    }
  return b;
}

}  // namespace

class ScenarioSectorVisuals : public SectorFixture {
protected:
  // Play with nothing over the battlefield but what a test looks at.
  void playBare(int m) {
    play(m);
    auto* r = sector::res();
    r->GuiGroup->isVisible = r->radarGroup->isVisible = false;
  }
  // A sheet frame's size on screen, in pixels, for an object on the map.
  float onScreen(float frame, const eng::DisplayObject& o) {
    return frame * o.xScale * sector::res()->tileMap->scale() * h->rt().content().scale;
  }
};

// The generated sheets must fill their cells, or the sizes play gives ships,
// torpedoes and explosions read far smaller on screen than their frames.
TEST_F(ScenarioSectorVisuals, ShipTorpedoAndExplosionFillTheirFramesOnScreen) {
  playBare(1);
  auto& s = st();
  ASSERT_TRUE(s.player);
  int ship = drawnBox(*h, s.player, "fill-ship").longest();
  EXPECT_GE(ship, 0.7f * onScreen(128, *s.player)) << "the ship is " << ship << " pixels long";

  s.weapons = 1;
  s.torpedoes = 10;
  sector::shootNow();
  h->step(3);
  ASSERT_FALSE(s.torpedotable.empty());
  auto torpedo = s.torpedotable.back().obj;
  int torp = drawnBox(*h, torpedo, "fill-torpedo").longest();
  EXPECT_GE(torp, 0.5f * onScreen(64, *torpedo)) << "the torpedo is " << torp << " pixels across";

  auto p = s.player->position();
  ASSERT_TRUE(p);
  sector::explosion(p->x + 250, p->y);
  ASSERT_FALSE(s.eTable.empty());
  auto blast = s.eTable.back();
  // A quarter of the way through its run.
  h->step(8);
  int boom = drawnBox(*h, blast, "fill-explosion").longest();
  EXPECT_GE(boom, 0.5f * onScreen(128, *blast)) << "the explosion is " << boom << " pixels across";
}

// Every hit that damages the ship shows on its hull for a moment, then the
// hull looks as before.
TEST_F(ScenarioSectorVisuals, HitsFlashTheShipRedForAMoment) {
  playBare(1);
  auto& s = st();
  Box b = drawnBox(*h, s.player, "flash-ship");
  ASSERT_FALSE(b.pixels.empty());
  // How much redder than green the ship's own pixels are.
  auto redness = [&](const std::string& name) {
    Shot shot(h->screenshot(name));
    double sum = 0;
    for (auto [x, y] : b.pixels) sum += shot.px(x, y)[0] - shot.px(x, y)[1];
    return sum / double(b.pixels.size());
  };
  double calm = redness("flash-calm.png");
  for (bool shieldsUp : {false, true}) {
    s.shieldsup = shieldsUp;
    s.shields = shieldsUp ? s.maxshields : 0;
    sector::addDamage(1);
    // Past the shield bubble's blink, within the flash.
    h->step(3);
    EXPECT_GT(redness("flash-hit.png"), calm + 40) << "a hit with the shields " << (shieldsUp ? "up" : "down") << " did not show";
    h->advance(sector::HIT_FLASH_MS + 100);
    EXPECT_NEAR(redness("flash-after.png"), calm, 5) << "the hull stayed red";
  }
}

// At the widest zoom the view shows the most ground; no part of it may show
// again elsewhere on screen.
TEST_F(ScenarioSectorVisuals, BackgroundNeverShowsItsRepeatAtTheWidestZoom) {
  play(7);
  auto* r = sector::res();
  r->GuiGroup->isVisible = r->radarGroup->isVisible = false;
  auto& map = *r->tileMap;
  for (int level : {1, 2, 3}) map.layerGroup(map.spriteLayerOfLevel(level))->isVisible = false;
  map.setView(map.zoomMin);
  h->step();
  expectNoRepeatOnScreen(*h, "sector-background.png");
}

// The picture's tiles are made ready while the scene loads: flying across
// the sector makes no copy of them in a frame of play.
TEST_F(ScenarioSectorVisuals, FlyingAcrossTheSectorMakesNoBackgroundPictureDuringPlay) {
  play(7);
  auto* r = sector::res();
  r->GuiGroup->isVisible = r->radarGroup->isVisible = false;
  auto& map = *r->tileMap;
  for (int level : {1, 2, 3}) map.layerGroup(map.spriteLayerOfLevel(level))->isVisible = false;
  eng::Vec2 from = map.viewCentre();
  auto picture = h->rt().textures().image("images/7.jpg");
  ASSERT_TRUE(picture);
  auto copies = [&] {
    std::vector<std::array<int, 6>> keys;
    for (auto& [key, copy] : picture->shown) keys.push_back(key);
    return keys;
  };
  auto ready = copies();
  EXPECT_GE(ready.size(), 6u) << "the picture's six tiles are not all ready";
  for (int step = 1; step <= 60; ++step) {
    // Diagonally over six cells at a fractional pace, as a ship flies.
    map.setView(map.scale(), eng::Vec2{from.x + 204.7f * float(step), from.y + 151.3f * float(step)});
    h->step();
  }
  EXPECT_EQ(copies(), ready) << "flight made or dropped a copy of a tile";
}

// Both play maps spread the mission's picture over their tile set; the
// tallest view (4:3) and the widest (16:9) at each map's widest zoom.
TEST(ScenarioPlayMapBackgrounds, NeitherMapShowsItsRepeatOnAnyScreenShape) {
  struct Case {
    const char* map;
    float widestZoom;
    int pixelW, pixelH;
  };
  for (Case c : {Case{"stars.tmx", 0.5f, 1138, 640}, Case{"stars.tmx", 0.5f, 1024, 768},
                 Case{"g_map.tmx", 0.4f, 1138, 640}, Case{"g_map.tmx", 0.4f, 1024, 768}}) {
    harness::Options o;
    o.pixelWidth = c.pixelW, o.pixelHeight = c.pixelH;
    harness::Harness h(o);
    eng::TileMap map;
    map.openMap(c.map);
    ASSERT_TRUE(map.setTileSetImage("background", "images/12.jpg"));
    auto root = eng::newGroup(nullptr);
    root->insert(map.mapGroup());
    map.setView(c.widestZoom, map.cellCentre(4, 4));
    h.step();
    expectNoRepeatOnScreen(h, std::string(c.map) + "-" + std::to_string(c.pixelW) + ".png");
  }
}

namespace {

struct ScreenShape {
  int w, h;
};
const ScreenShape kShapes[] = {{960, 540}, {1138, 640}, {1024, 768}, {1920, 1080}};

// Sector play on a screen of the given shape, with the sizes the game's
// start-up derives from it.
class ShapedSector {
public:
  explicit ShapedSector(ScreenShape shape) {
    harness::Options o;
    o.pixelWidth = shape.w, o.pixelHeight = shape.h;
    h = std::make_unique<harness::Harness>(o);
    h->rt().setSystemTimeBase(sectortest::FIXED_CLOCK);
    auto& a = frame::app();
    frame::loadTranslations();
    a.lang = "en";
    frame::setRankTitles();
    auto sc = frame::classifyScreen(shape.w, shape.h);
    a.GUIScale = sc.GUIScale;
    gui::setGUIScale(float(sc.GUIScale));
    a.screenWidth = h->rt().content().width;
    a.screenHeight = h->rt().content().height;
    app::registerScenes();
    sector::registerSectorScenes();
    if (!h->rt().scenes().isRegistered("missionend"))
      h->rt().scenes().registerScene("missionend", [] { return std::make_unique<eng::Scene>(); });
    frame::hubLoad();
    a.missionselect = 7;
    eng::gotoScene("startup", {"fade", 1});
    h->step();
    h->runUntil([] { return sector::res() && !sector::sectorState().pausemap; }, 4000, "play to start");
  }
  std::string tag(const std::string& what) const {
    return what + "-" + std::to_string(h->rt().content().pixelWidth) + ".png";
  }
  std::unique_ptr<harness::Harness> h;
};

bool inside(const eng::RectF& in, const eng::RectF& out) {
  return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.right() <= out.right() + 0.5f && in.bottom() <= out.bottom() + 0.5f;
}

}  // namespace

TEST(ScenarioSectorPanels, WelcomePanelHoldsItsPortraitAndTextOnEveryScreenShape) {
  for (ScreenShape shape : kShapes) {
    ShapedSector p(shape);
    sector::showCharacterWindow(1, "WELCOME ABOARD");
    p.h->step();
    auto panel = gui::bounds("WIN_CHAR");
    ASSERT_TRUE(panel) << shape.w;
    for (const char* box : {"IMG_HEAD", "TXT_MESSAGE"}) {
      auto b = gui::bounds(box);
      ASSERT_TRUE(b) << box;
      EXPECT_TRUE(inside(*b, *panel)) << box << " reaches out of the panel at " << shape.w << "x" << shape.h << ": "
                                      << b->bottom() << " below " << panel->bottom();
    }
    auto head = gui::bounds("IMG_HEAD");
    EXPECT_NEAR(head->w, head->h, 1) << "the portrait is stretched at " << shape.w;
  }
}

// The mini-chart's numbers are drawn large enough to read, and its cells
// keep apart; measured on the pixels of its green headers.
TEST(ScenarioSectorPanels, BridgeMiniChartIsReadableOnEveryScreenShape) {
  for (ScreenShape shape : kShapes) {
    ShapedSector p(shape);
    sector::showWindowCommands();
    p.h->step();
    Shot shot(p.h->screenshot(p.tag("bridge")));
    float k = p.h->rt().content().scale;
    auto digitHeight = [&](const std::string& label) {
      auto b = gui::bounds(label);
      if (!b) return 0;
      int top = 1 << 30, bottom = -1;
      for (int y = std::max(0, int((b->y - 10) * k)); y < std::min(shot.s->h, int((b->bottom() + 10) * k)); ++y)
        for (int x = std::max(0, int(b->x * k)); x < std::min(shot.s->w, int(b->right() * k)); ++x) {
          const uint8_t* q = shot.px(x, y);
          if (q[1] > 140 && q[0] < 110 && q[2] < 110) top = std::min(top, y), bottom = std::max(bottom, y);
        }
      return bottom < 0 ? 0 : bottom - top + 1;
    };
    for (const char* header : {"10", "40", "01", "08"})
      EXPECT_GE(digitHeight(header), 10) << "header " << header << " at " << shape.w << "x" << shape.h;
    // Neighbouring cells leave a gap: three counts side by side must not read as six.
    auto a = gui::bounds("11"), b = gui::bounds("21");
    ASSERT_TRUE(a && b);
    EXPECT_GE(b->x - a->x, 0.055f * float(p.h->rt().content().width)) << shape.w;
  }
}

// The bridge's eight orders stand inside the recessed strip of the desk's
// art, each caption inside its button, in English and Japanese.
TEST(ScenarioSectorPanels, BridgeOrdersSitInTheDesksStrip) {
  for (const char* lang : {"en", "ja"})
    for (ScreenShape shape : kShapes) {
      ShapedSector p(shape);
      frame::app().lang = lang;
      sector::showWindowCommands();
      p.h->step();
      p.h->screenshot(p.tag(std::string("bridge-orders-") + lang));
      auto art = p.h->find("bridge");
      ASSERT_TRUE(art);
      auto ab = art->contentBounds();
      ASSERT_TRUE(ab);
      float W = float(p.h->rt().content().width), H = float(p.h->rt().content().height);
      eng::RectF strip{ab->x + 0.11f * ab->w, ab->y + 0.765f * ab->h, 0.78f * ab->w, 0.19f * ab->h};
      for (const char* b : {"CMD_HLP", "CMD_MSG", "CMD_CHART", "CMD_DES", "CMD_PAUSE", "CMD_SaveExit", "CMD_Exit", "CMD_END"}) {
        auto bb = gui::bounds(b);
        ASSERT_TRUE(bb) << b;
        std::string where = std::string(b) + " at " + std::to_string(shape.w) + " " + lang;
        EXPECT_GE(bb->x, strip.x - 1) << where;
        EXPECT_LE(bb->right(), strip.right() + 1) << where;
        EXPECT_GE(bb->y, strip.y - 1) << where;
        EXPECT_LE(bb->bottom(), std::min(strip.bottom(), H) + 1) << where;
        EXPECT_LE(bb->right(), W) << where;
      }
    }
}

// The chosen destination's outline stands out from the chart's dark window.
TEST(ScenarioSectorPanels, ChartMarkerStandsOutFromTheChart) {
  ShapedSector p({1138, 640});
  auto& s = sector::sectorState();
  sector::showWindowChart();
  int c = s.qx == 8 ? 7 : s.qx + 1, r = s.qy == 8 ? 7 : s.qy + 1;
  sector::setDestination(c, r);
  p.h->step();
  Shot shot(p.h->screenshot(p.tag("chart-marker")));
  auto b = gui::bounds("c" + std::to_string(c) + std::to_string(r));
  ASSERT_TRUE(b);
  auto lum = [&](int x, int y) {
    const uint8_t* q = shot.px(x, y);
    return 0.3 * q[0] + 0.59 * q[1] + 0.11 * q[2];
  };
  // The brightest point of the cell's top edge against the window just above it.
  double edge = 0, window = 0;
  int y0 = int(b->y);
  for (int x = int(b->x + b->w * 0.2f); x < int(b->right() - b->w * 0.2f); ++x) {
    for (int y = y0 - 2; y <= y0 + 2; ++y) edge = std::max(edge, lum(x, y));
    window = std::max(window, lum(x, y0 - 8));
  }
  EXPECT_GT(edge - window, 90) << "the marker's outline is " << edge << " bright over a window of " << window;
}
