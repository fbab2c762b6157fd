// Ship sales at the four shapes: its description and weapon lines stand
// clear of the backdrop's picture strip.
#include <gtest/gtest.h>

#include "engine/widgets/widgets.h"
#include "galactic/content/content_rows.h"
#include "galactic/session.h"
#include "galactic/windows/docking.h"
#include "galactic/windows/shipsales.h"
#include "screens_fixture.h"

using namespace screenstest;

namespace {

struct Case {
  Shape shape;
  std::string lang;
};
std::vector<Case> cases() {
  std::vector<Case> out;
  for (const char* l : {"en", "ja"})
    for (auto& s : SHAPES) out.push_back({s, l});
  return out;
}

class ScreensShipSales : public ScreensFixture, public ::testing::WithParamInterface<Case> {};

// The backdrop stretches over the whole window; its picture strip (the dark
// starry pane the hull glides into) is a fixed share of it.
eng::RectF pictureStrip(const eng::RectF& art) {
  return {art.x + 0.14f * art.w, art.y + 0.22f * art.h, 0.72f * art.w, 0.315f * art.h};
}

TEST_P(ScreensShipSales, TextsStandClearOfThePictureStrip) {
  Shape sh = GetParam().shape;
  const std::string& lang = GetParam().lang;
  playAs(sh, lang);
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
  auto price = drawnTexts(h->find("lblPrice"));
  ASSERT_FALSE(price.empty());
  for (int row = 1; row <= 20; ++row) {
    galactic::loadNewShip(row, 0);
    h->step(1);
    auto desc = drawnTexts(h->find("lblDesc2"));
    ASSERT_FALSE(desc.empty()) << "hull " << row;
    for (auto& t : desc) {
      EXPECT_TRUE(apart(t.box, strip)) << "hull " << row << " \"" << t.text << "\" " << str(t.box)
                                       << " on the picture strip " << str(strip);
      EXPECT_TRUE(inside(t.box, *art)) << "hull " << row << " " << str(t.box);
      for (auto& p : drawnTexts(h->find("lblPrice")))
        EXPECT_TRUE(apart(t.box, p.box)) << "hull " << row << " description on the price line";
    }
    if (row == 2) {
      h->advance(1000);
      shot("shipsales", sh, lang);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensShipSales, ::testing::ValuesIn(cases()),
                         [](const auto& i) { return shapeName(i.param.shape) + "_" + i.param.lang; });

}  // namespace
