// Ship sales and the planet window at the four shapes: the ship sales lines
// stand clear of the backdrop's picture strip, and a planet shows its own
// picture.
#include <gtest/gtest.h>

#include "engine/widgets/widgets.h"
#include "galactic/content/content_rows.h"
#include "galactic/session.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/shipsales.h"
#include "screens_fixture.h"

using namespace screenstest;

namespace {

class ScreensShipSales : public ScreensFixture, public ::testing::WithParamInterface<Shape> {};

// The backdrop stretches over the whole window; its picture strip (the dark
// starry pane the hull glides into) is a fixed share of it.
eng::RectF pictureStrip(const eng::RectF& art) {
  return {art.x + 0.14f * art.w, art.y + 0.125f * art.h, 0.72f * art.w, 0.405f * art.h};
}

TEST_P(ScreensShipSales, WeaponLinesStandClearOfThePictureStrip) {
  Shape sh = GetParam();
  playAs(sh);
  for (const auto& r : gs().content->tables().sectors)
    if (r.sector == galactic::currentSector() && r.kind == galactic::ObjectKind::shipyard)
      gs().windows.objectSelect = "S~" + std::to_string(r.id);
  galactic::showWindowShipyard();
  h->step(2);
  galactic::showWindowShipSales();
  ASSERT_TRUE(gui::exists("WIN_SHIP_SALES"));
  h->advance(1000);
  auto art = gui::bounds("stars"), win = gui::bounds("WIN_SHIP_SALES");
  ASSERT_TRUE(art && win);
  eng::RectF strip = pictureStrip(*art);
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
  shot("shipsales", sh);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensShipSales, ::testing::ValuesIn(SHAPES),
                         [](const auto& i) { return shapeName(i.param); });

// The planet window shows the planet docked at as the map shows it: its
// frame of the planet sheet, for two planets of different frames.
// The first sheet picture under a widget, which wraps it in groups.
const eng::ImageRect* firstPicture(const eng::DisplayObject* o) {
  if (!o) return nullptr;
  if (auto* im = dynamic_cast<const eng::ImageRect*>(o); im && im->sheet) return im;
  if (o->isGroup())
    for (auto& c : static_cast<const eng::Group&>(*o).children())
      if (auto* im = firstPicture(c.get())) return im;
  return nullptr;
}

class ScreensPlanetPicture : public ScreensFixture, public ::testing::WithParamInterface<Shape> {};

TEST_P(ScreensPlanetPicture, ShowsTheDockedPlanetsOwnFrame) {
  Shape sh = GetParam();
  playAs(sh);
  int shown = 0;
  for (const auto& r : gs().content->tables().sectors) {
    if (r.kind != galactic::ObjectKind::planet || r.sector != galactic::currentSector()) continue;
    gs().windows.objectSelect = "P~" + std::to_string(r.id);
    galactic::showPlanetWindow();
    h->step(2);
    ASSERT_TRUE(gui::exists("WIN_PLANET"));
    const eng::ImageRect* pic = firstPicture(h->find("IMG_SKY").get());
    ASSERT_TRUE(pic && pic->sheet) << r.name;
    EXPECT_EQ(pic->sheet->path, "sprites/planets.png") << r.name;
    EXPECT_EQ(pic->frame, r.frame) << r.name;
    auto b = gui::bounds("IMG_SKY");
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->w, b->h, 1) << "a planet keeps its round shape";
    if (!shown++) shot("planet_picture", sh);
    galactic::closeWindowPlanet();
    h->step(2);
  }
  EXPECT_GT(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensPlanetPicture, ::testing::ValuesIn(SHAPES),
                         [](const auto& i) { return shapeName(i.param); });

}  // namespace
