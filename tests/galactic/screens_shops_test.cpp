// Ship sales at the four shapes: its description and weapon lines stand
// clear of the backdrop's picture strip; browsing a fleet shows a hull of its
// own outline for every class.
#include <gtest/gtest.h>

#include "engine/widgets/widgets.h"
#include "galactic/content/content_rows.h"
#include "galactic/session.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/shipsales.h"
#include "galactic/windows/shipsales_rules.h"
#include "harness/widget_harness.h"
#include "screens_fixture.h"

using namespace screenstest;

namespace {


class SalesFixture : public ScreensFixture {
protected:
  // Ship sales opened from the current sector's shipyard.
  void openShipSales() {
    for (const auto& r : gs().content->tables().sectors)
      if (r.sector == galactic::currentSector() && r.kind == galactic::ObjectKind::shipyard)
        gs().windows.objectSelect = {galactic::SelectionKind::shipyard, r.id};
    galactic::showWindowShipyard();
    h->step(2);
    galactic::showWindowShipSales();
  }
};

class ScreensShipSales : public SalesFixture, public ::testing::WithParamInterface<Case> {};

// The backdrop stretches over the whole window; its picture strip (the dark
// starry pane the hull glides into) is a fixed share of it.
eng::RectF pictureStrip(const eng::RectF& art) {
  return {art.x + 0.14f * art.w, art.y + 0.22f * art.h, 0.72f * art.w, 0.315f * art.h};
}

TEST_P(ScreensShipSales, TextsStandClearOfThePictureStrip) {
  Shape sh = GetParam().shape;
  const std::string& lang = GetParam().lang;
  playAs(sh, lang);
  openShipSales();
  ASSERT_TRUE(gui::exists("WIN_SHIP_SALES"));
  h->advance(1000);
  auto art = gui::bounds("stars"), win = gui::bounds("WIN_SHIP_SALES");
  ASSERT_TRUE(art && win);
  eng::RectF strip = pictureStrip(*art);
  // The flight display behind, its credits label included, stays out of view.
  for (const auto* g : {&gs().sector.GuiGroup, &gs().sector.radarGroup})
    for (const auto& cut : cutByWindow(*g, *win)) ADD_FAILURE() << cut << " cut by the window " << str(*win);
  for (const char* n : {"lblPrimary2", "lblSecondary2"}) {
    auto texts = drawnTexts(h->find(n));
    ASSERT_FALSE(texts.empty()) << n;
    for (auto& t : texts) {
      EXPECT_TRUE(apart(t.box, strip)) << n << " \"" << t.text << "\" " << str(t.box) << " on the picture strip "
                                       << str(strip);
      EXPECT_TRUE(inside(t.box, *art)) << n << " " << str(t.box);
    }
    // Nor on the menu bar or another line.
    auto bar = gui::bounds("MBAR1");
    ASSERT_TRUE(bar);
    for (auto& t : texts) EXPECT_TRUE(apart(t.box, *bar)) << n << " on the menu bar";
    for (const char* other : {"lblSpeed", "lblAfter2", "lblCargoS"})
      for (auto& o : drawnTexts(h->find(other)))
        for (auto& t : texts) EXPECT_TRUE(apart(t.box, o.box)) << n << " on " << other;
  }
  // Every hull's description stays between the price line and the bay.
  for (int row = 1; row <= 20; ++row) {
    galactic::loadNewShip(row, 0);
    h->step(1);
    auto desc = drawnTexts(h->find("lblDesc2")), price = drawnTexts(h->find("lblPrice"));
    ASSERT_FALSE(desc.empty()) << "hull " << row;
    ASSERT_FALSE(price.empty()) << "hull " << row;
    for (auto& t : desc) {
      EXPECT_TRUE(apart(t.box, strip)) << "hull " << row << " \"" << t.text << "\" " << str(t.box)
                                       << " on the picture strip " << str(strip);
      EXPECT_TRUE(inside(t.box, *art)) << "hull " << row << " " << str(t.box);
      for (auto& p : price)
        EXPECT_TRUE(apart(t.box, p.box)) << "hull " << row << " description on the price line";
    }
    if (row == 2) {
      h->advance(1000);
      shot("shipsales", sh, lang);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensShipSales, ::testing::ValuesIn(cases()), caseName);

// The hull the window shows: the sprite in its content.
const eng::Sprite* shownHull() {
  auto* g = gui::contentGroup("WIN_SHIP_SALES");
  if (!g) return nullptr;
  for (auto& c : g->children())
    if (auto* s = dynamic_cast<const eng::Sprite*>(c.get()); s && s->sheet) return s;
  return nullptr;
}

// A drawn hull's outline: its solid pixels on a square grid, the longer side
// of their bounds spanning it, so one hull drawn larger is the same outline.
constexpr int GRID = 64;
using Outline = std::vector<bool>;

Outline outlineOf(const eng::Sprite& s) {
  const eng::ImageSheet& sheet = *s.sheet;
  SDL_Surface* px = sheet.texture ? sheet.texture->pixels : nullptr;
  if (!px) return {};
  float k = sheet.texture->scale;
  eng::RectF f = sheet.frameRect(s.sheetFrame());
  int fx = int(f.x * k), fy = int(f.y * k), fw = int(f.w * k), fh = int(f.h * k);
  auto solid = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= fw || y >= fh) return false;
    uint32_t v = static_cast<uint32_t*>(px->pixels)[size_t(fy + y) * size_t(px->pitch / 4) + size_t(fx + x)];
    uint8_t r, g, b, a;
    SDL_GetRGBA(v, px->format, &r, &g, &b, &a);
    return a > 128;
  };
  int x0 = fw, y0 = fh, x1 = -1, y1 = -1;
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x)
      if (solid(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) return {};
  float side = float(std::max(x1 - x0, y1 - y0) + 1), cx = (x0 + x1 + 1) / 2.f, cy = (y0 + y1 + 1) / 2.f;
  Outline o(GRID * GRID);
  for (int gy = 0; gy < GRID; ++gy)
    for (int gx = 0; gx < GRID; ++gx)
      o[size_t(gy * GRID + gx)] = solid(int(std::floor(cx + (gx + 0.5f - GRID / 2.f) * side / GRID)),
                                        int(std::floor(cy + (gy + 0.5f - GRID / 2.f) * side / GRID)));
  return o;
}

// The share of the two outlines' joint area that only one of them covers.
float outlineDifference(const Outline& a, const Outline& b) {
  int either = 0, one = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    either += a[i] || b[i];
    one += a[i] != b[i];
  }
  return either ? float(one) / float(either) : 0;
}

class ScreensShipSalesHulls : public SalesFixture, public ::testing::WithParamInterface<const char*> {};

// Every class of a fleet, browsed with the window's arrow, shows a picture
// whose outline differs clearly from every other class's.
TEST_P(ScreensShipSalesHulls, EveryHullShowsAnOutlineOfItsOwn) {
  const std::string fleet = GetParam();
  const Shape sh{1138, 640};
  playAs(sh);
  frame::app().mySettings["fleet"] = fleet;
  openShipSales();
  ASSERT_TRUE(gui::exists("WIN_SHIP_SALES"));
  const std::string sheet = fleet == "Terran" ? "sprites/ships1.png" : "sprites/ships2.png";
  std::vector<Outline> seen(galactic::SALE_ROWS + 1);
  for (int k = 0; k < galactic::SALE_ROWS; ++k) {
    harness::tapWidget(*h, "btnRight2");
    h->advance(800);
    int n = galactic::shipCounter();
    const eng::Sprite* s = shownHull();
    ASSERT_TRUE(s) << "hull " << n;
    EXPECT_EQ(s->sheet->path, sheet);
    EXPECT_EQ(s->sheetFrame(), 8 * n - 7) << "hull " << n;
    seen[size_t(n)] = outlineOf(*s);
    ASSERT_FALSE(seen[size_t(n)].empty()) << "hull " << n << " draws nothing";
    if (n <= 3 || n == 20) shot("shipsales_" + fleet + "_hull" + std::to_string(n), sh);
  }
  // Hulls browsed one after the other differ by a quarter of their joint
  // outline (a new wing, bow or crescent form, not a pod's worth of pixels);
  // no two of the fleet come within a fifth.
  constexpr float NEIGHBOURS_APART = 0.25f, ALL_APART = 0.2f;
  for (int a = 1; a <= galactic::SALE_ROWS; ++a)
    for (int b = a + 1; b <= galactic::SALE_ROWS; ++b) {
      ASSERT_FALSE(seen[size_t(b)].empty()) << "hull " << b << " never shown";
      float d = outlineDifference(seen[size_t(a)], seen[size_t(b)]);
      EXPECT_GE(d, b == a + 1 ? NEIGHBOURS_APART : ALL_APART)
          << fleet << " hulls " << a << " and " << b << " share their outline (" << d << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Fleets, ScreensShipSalesHulls, ::testing::Values("Terran", "Auroran"),
                         [](const auto& i) { return std::string(i.param); });

}  // namespace
