// The sector chart and the galactic map at the four shapes, in English and
// Japanese: the picture fills its view, every name is large enough and reads
// against whatever lies behind it, the ship's marker stands beside the
// current sector's name, an icon at the chart's edge shows whole, and a touch
// still chooses the same target in map units.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/widgets/widgets.h"
#include "galactic/flight/radar.h"
#include "galactic/gstartup.h"
#include "galactic/session.h"
#include "galactic/windows/chart.h"
#include "galactic/windows/galaxy_map.h"
#include "galactic/world/objects.h"
#include "harness/golden.h"
#include "screens_fixture.h"

using namespace screenstest;

namespace {

// The picture of the chart or map: the largest picture in the view.
std::optional<eng::RectF> pictureBox(const eng::DisplayPtr& view) {
  std::optional<eng::RectF> best;
  std::function<void(const eng::DisplayObject&)> walk = [&](const eng::DisplayObject& o) {
    if (auto* im = dynamic_cast<const eng::ImageRect*>(&o); im && im->path.find("grid") == std::string::npos)
      if (auto b = o.contentBounds(); b && (!best || b->w * b->h > best->w * best->h)) best = *b;
    if (o.isGroup())
      for (auto& c : static_cast<const eng::Group&>(o).children()) walk(*c);
  };
  if (view) walk(*view);
  return best;
}

eng::RectF clipTo(const eng::RectF& a, const eng::RectF& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

class ScreensCharts : public ScreensFixture, public ::testing::WithParamInterface<Case> {
protected:
  // The view's inner box, where content shows.
  eng::RectF viewBox() {
    auto vb = gui::bounds("MY_SCROLLVIEW");
    EXPECT_TRUE(vb);
    float m = gui::GUIScale();
    return vb ? eng::RectF{vb->x + m, vb->y + m, vb->w - 2 * m, vb->h - 2 * m} : eng::RectF{};
  }
  // The picture covers the view, not a band in its middle.
  void expectPictureFillsTheView(const std::string& what) {
    auto pic = pictureBox(h->find("MY_SCROLLVIEW"));
    ASSERT_TRUE(pic) << what;
    eng::RectF v = viewBox(), seen = clipTo(*pic, v);
    double share = double(seen.w * seen.h) / double(v.w * v.h);
    EXPECT_GE(share, 0.9) << what << ": the picture " << str(*pic) << " takes " << share << " of the view " << str(v);
    EXPECT_GE(seen.h, v.h - 2) << what << " fills the view's height";
  }
  // Every name wholly in view is at least 11 px high and reads against what
  // lies behind it. `names` picks the texts that are place names.
  void expectNamesReadable(const std::string& what, const std::string& file,
                           const std::function<bool(const DrawnText&)>& isName) {
    Shot px(file);
    ASSERT_TRUE(px.ok());
    eng::RectF v = viewBox();
    int checked = 0;
    auto texts = drawnTexts(h->find("MY_SCROLLVIEW"));
    for (auto& t : texts) {
      if (!isName(t) || !inside(t.box, v, 0)) continue;
      // The outline's copies share the name's text: measure the name once, by its topmost copy.
      ++checked;
      EXPECT_GE(t.pixelSize, 11.f) << what << ": \"" << t.text << "\" " << t.pixelSize << " px";
      EXPECT_GE(px.contrast(t.box), 0.3f) << what << ": \"" << t.text << "\" " << str(t.box) << " does not read";
    }
    EXPECT_GT(checked, 2) << what << ": names in view";
  }
};

using ScreensChart = ScreensCharts;

TEST_P(ScreensChart, PictureFillsTheViewNamesReadAndEdgeIconsShowWhole) {
  auto [sh, lang] = GetParam();
  playAs(sh, lang);
  gs().ship.energy = 8000;
  galactic::chartButtonTouched({});
  ASSERT_TRUE(gui::exists("WIN_CHART"));
  h->step();
  expectPictureFillsTheView("chart");
  // Names are the texts that are not captions of the window or the button.
  std::vector<std::string> names;
  for (auto& o : gs().sector.starbases)
    if (o && !o->realname.empty()) names.push_back(o->realname);
  auto isName = [&](const DrawnText& t) { return std::find(names.begin(), names.end(), t.text) != names.end(); };
  std::string file = shot("chart", sh, lang);
  expectNamesReadable("chart", file, isName);
  // From the top-left corner, an icon near the picture's edge shows whole.
  gui::setScrollPosition("MY_SCROLLVIEW", 0, 0);
  h->step();
  eng::RectF v = viewBox();
  for (size_t i = 1; i <= gs().sector.starbases.size(); ++i) {
    std::string n = "b" + std::to_string(i);
    auto b = gui::bounds(n);
    if (!b || b->y > v.y + v.h / 2 || b->x > v.x + v.w / 2) continue;
    EXPECT_GE(b->y, v.y - 0.5f) << n << " " << str(*b) << " cut at the view's top " << str(v);
    EXPECT_GE(b->x, v.x - 0.5f) << n << " " << str(*b) << " cut at the view's left " << str(v);
  }
  shot("chart_top", sh, lang);
}

// A touch on an icon chooses it and its warp target is the one its place in
// map units gives; a touch on the picture's open space clears the target.
class ScreensChartTouches : public ScreensCharts {};

TEST_P(ScreensChartTouches, TouchesChooseTheSameTargetsInMapUnits) {
  auto [sh, lang] = GetParam();
  playAs(sh, lang);
  auto& s = gs();
  s.ship.energy = 8000;
  galactic::chartButtonTouched({});
  h->step();
  eng::RectF v = viewBox();
  int tapped = 0;
  for (size_t i = 1; i <= s.sector.starbases.size() && tapped < 3; ++i) {
    std::string n = "b" + std::to_string(i);
    auto b = gui::bounds(n);
    auto& o = *s.sector.starbases[i - 1];
    if (!b || !inside(*b, v, 0) || o.type == galactic::Kind::ship) continue;
    h->tap(b->x + b->w / 2, b->y + b->h / 2);
    h->step();
    ++tapped;
    EXPECT_EQ(s.play.navPoint, int(i)) << n;
    // The icon's corner lies 10 chart units left of and above the object, a
    // chart unit being 130 map units across and 110 down.
    auto t = galactic::chartWarpTarget();
    float w = s.sector.tileMap->mapWidth(), hgt = s.sector.tileMap->mapHeight();
    EXPECT_NEAR(t.x, std::clamp(o.sprite->x - 1300.f, 1024.f, w), 2) << n;
    EXPECT_NEAR(t.y, std::clamp(o.sprite->y - 1100.f, 1024.f, hgt), 2) << n;
  }
  EXPECT_GT(tapped, 0);
  // Open space: a point of the view far from every icon.
  for (float fy : {0.5f, 0.3f, 0.7f, 0.9f}) {
    float x = v.x + v.w * 0.97f, y = v.y + v.h * fy;
    bool clear = true;
    for (size_t i = 1; i <= s.sector.starbases.size(); ++i)
      if (auto b = gui::bounds("b" + std::to_string(i)); b && b->contains(x, y)) clear = false;
    if (!clear) continue;
    h->tap(x, y);
    h->step();
    EXPECT_EQ(s.play.navPoint, 0) << "a touch on the picture clears the target";
    break;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensChart, ::testing::ValuesIn(cases()), caseName);
INSTANTIATE_TEST_SUITE_P(Shapes, ScreensChartTouches,
                         ::testing::Values(Case{SHAPES[0], "en"}, Case{SHAPES[1], "en"}, Case{SHAPES[2], "en"},
                                           Case{SHAPES[3], "en"}),
                         caseName);

using ScreensGalaxyMap = ScreensCharts;

TEST_P(ScreensGalaxyMap, PictureFillsTheViewNamesReadAndTheMarkerStandsBeside) {
  auto [sh, lang] = GetParam();
  playAs(sh, lang);
  galactic::showGalacticMap();
  ASSERT_TRUE(gui::exists("WIN_MAP"));
  h->step();
  expectPictureFillsTheView("map");
  std::vector<std::string> names;
  for (int i = 1; i <= 39; ++i)
    if (gui::exists("s" + std::to_string(i))) names.push_back(gui::caption("s" + std::to_string(i)));
  auto isName = [&](const DrawnText& t) { return std::find(names.begin(), names.end(), t.text) != names.end(); };
  std::string file = shot("galaxymap", sh, lang);
  expectNamesReadable("map", file, isName);
  // The ship's marker stands beside the current sector's name, not over it.
  auto marker = h->find("labelship");
  ASSERT_TRUE(marker);
  auto mb = marker->contentBounds();
  ASSERT_TRUE(mb);
  std::string here = "s" + std::to_string(galactic::currentSector());
  auto texts = drawnTexts(h->find(here));
  ASSERT_FALSE(texts.empty());
  for (auto& t : texts) EXPECT_TRUE(apart(*mb, t.box)) << "marker " << str(*mb) << " over \"" << t.text << "\" " << str(t.box);
  auto lb = gui::bounds(here);
  ASSERT_TRUE(lb);
  float gap = std::max({lb->x - mb->right(), mb->x - lb->right(), texts.back().box.y - mb->bottom()});
  EXPECT_LT(gap, 30) << "the marker stands near its sector";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensGalaxyMap, ::testing::ValuesIn(cases()), caseName);

// The console expanded, the chart and the galactic map as references.
class GoldenGalacticScreens : public ScreensFixture {};

TEST_F(GoldenGalacticScreens, ConsoleChartAndMap) {
  playAs(SHAPES[1]);
  galactic::swapPanel();
  h->step();
  EXPECT_TRUE(harness::matchesGolden(*h, "galactic-console"));
  gs().ship.energy = 8000;
  galactic::chartButtonTouched({});
  h->step();
  gui::setScrollPosition("MY_SCROLLVIEW", 0, 0);
  h->step();
  EXPECT_TRUE(harness::matchesGolden(*h, "galactic-chart"));
  galactic::closeWindowChart();
  galactic::showGalacticMap();
  h->step();
  EXPECT_TRUE(harness::matchesGolden(*h, "galactic-map"));
}

}  // namespace
