// The galactic console and the labels along the screen's top, at the four
// shapes a player meets: every caption, count, letter and bar whole on the
// screen and clear of its neighbours, collapsed and expanded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets/widgets.h"
#include "frame/translations.h"
#include "galactic/gstartup.h"
#include "galactic/services/status.h"
#include "galactic/windows/panels.h"
#include "screens_fixture.h"

using namespace screenstest;

namespace {

// What stays on screen while the console is collapsed, and what only the
// expanded console shows.
const char* const UPPER[] = {"lblStatus", "sd",        "lblMin",    "lblVel",  "lblE",    "lblS",
                             "lblH",      "turbobar",  "energybar", "shieldbar", "hullbar", "RBAR"};
const char* const LOWER[] = {"CARGO", "lblShipName", "lblShipClass", "CBAR"};

struct Piece {
  std::string what;
  eng::RectF box;
};

class ScreensConsole : public ScreensFixture, public ::testing::WithParamInterface<Shape> {
protected:
  // The drawn boxes of the named widgets: a label's or a bar's text, a
  // gauge's picture, an icon bar's cells.
  std::vector<Piece> pieces(const std::vector<const char*>& names) {
    std::vector<Piece> out;
    for (const char* n : names) {
      auto k = gui::kind(n);
      if (k == "iconbar") {
        for (int c = 1; c <= gui::cellCount(n); ++c)
          if (auto b = gui::cellBounds(n, c)) out.push_back({std::string(n) + " cell " + std::to_string(c), *b});
        for (auto& t : drawnTexts(h->find(n))) out.push_back({std::string(n) + " \"" + t.text + "\"", t.box});
      } else if (k == "scrollview") {
        // A gauge shows at most its picture, whatever its width.
        auto b = gui::bounds(n);
        if (!b) continue;
        b->w = std::min(b->w, 161.f);
        out.push_back({n, *b});
      } else if (k == "button") {
        if (auto b = gui::bounds(n)) out.push_back({n, *b});
      } else {
        for (auto& t : drawnTexts(h->find(n))) out.push_back({std::string(n) + " \"" + t.text + "\"", t.box});
      }
    }
    return out;
  }
  void expectWholeAndApart(const std::vector<const char*>& names, const std::string& where) {
    auto ps = pieces(names);
    ASSERT_FALSE(ps.empty());
    for (auto& p : ps) EXPECT_TRUE(inside(p.box, screenBox())) << where << ": " << p.what << " " << str(p.box);
    // A caption lies inside its own cell; everything else keeps apart.
    auto owner = [](const std::string& w) { return w.substr(0, w.find(' ')); };
    for (size_t i = 0; i < ps.size(); ++i)
      for (size_t j = i + 1; j < ps.size(); ++j) {
        if (owner(ps[i].what) == owner(ps[j].what)) continue;
        EXPECT_TRUE(apart(ps[i].box, ps[j].box))
            << where << ": " << ps[i].what << " " << str(ps[i].box) << " runs into " << ps[j].what << " "
            << str(ps[j].box);
      }
    // Each cell's caption lies within its cell.
    for (const char* n : names) {
      if (gui::kind(n) != "iconbar") continue;
      auto texts = drawnTexts(h->find(n));
      for (auto& t : texts) {
        bool within = false;
        for (int c = 1; c <= gui::cellCount(n); ++c)
          if (auto b = gui::cellBounds(n, c); b && inside(t.box, *b)) within = true;
        EXPECT_TRUE(within) << where << ": " << n << " \"" << t.text << "\" " << str(t.box) << " leaves its cell";
      }
    }
  }
};

TEST_P(ScreensConsole, EveryCaptionCountLetterAndBarIsWholeInBothPositions) {
  Shape sh = GetParam();
  playAs(sh);
  std::vector<const char*> upper(std::begin(UPPER), std::end(UPPER));
  expectWholeAndApart(upper, "collapsed");
  // Each letter sits level with its bar and just left of it.
  for (auto [letter, bar] : {std::pair{"lblE", "energybar"}, {"lblS", "shieldbar"}, {"lblH", "hullbar"}}) {
    auto lt = drawnTexts(h->find(letter));
    auto bb = gui::bounds(bar);
    ASSERT_TRUE(bb && lt.size() == 1) << letter;
    EXPECT_NEAR(lt[0].box.y + lt[0].box.h / 2, bb->y + bb->h / 2, 2.5) << letter;
    EXPECT_LE(lt[0].box.right(), bb->x) << letter;
    EXPECT_GE(lt[0].box.right(), bb->x - 20) << letter << " beside its bar";
  }
  shot("console_collapsed", sh);
  galactic::swapPanel();
  h->step();
  std::vector<const char*> all = upper;
  all.insert(all.end(), std::begin(LOWER), std::end(LOWER));
  expectWholeAndApart(all, "expanded");
  shot("console_expanded", sh);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensConsole, ::testing::ValuesIn(SHAPES),
                         [](const auto& i) { return shapeName(i.param); });

// A label's text with its shadow, as one box.
std::vector<DrawnText> figure(harness::Harness& h, const char* label) {
  auto ts = drawnTexts(h.find(label));
  EXPECT_FALSE(ts.empty()) << label;
  if (ts.empty()) return std::vector<DrawnText>{{"", {}, 0}};
  eng::RectF u = ts[0].box;
  for (auto& t : ts) {
    float r = std::max(u.right(), t.box.right()), b = std::max(u.bottom(), t.box.bottom());
    u.x = std::min(u.x, t.box.x);
    u.y = std::min(u.y, t.box.y);
    u.w = r - u.x;
    u.h = b - u.y;
  }
  return std::vector<DrawnText>{{ts[0].text, u, ts[0].pixelSize}};
}

// The label's icon is its picture; the figure is its text.
std::optional<eng::RectF> iconBox(harness::Harness& h, const char* label) {
  auto g = h.find(label);
  std::optional<eng::RectF> out;
  std::function<void(const eng::DisplayObject&)> walk = [&](const eng::DisplayObject& o) {
    if (dynamic_cast<const eng::ImageRect*>(&o) && o.isVisible)
      if (auto b = o.contentBounds()) out = *b;
    if (o.isGroup())
      for (auto& c : static_cast<const eng::Group&>(o).children()) walk(*c);
  };
  if (g) walk(*g);
  return out;
}

class ScreensTopLabels : public ScreensFixture, public ::testing::WithParamInterface<Shape> {};

// The figures along the top keep clear of the next label's icon and of the
// radar's ring; the status lines start clear of the screen's left edge; the
// sector's name on the console stands clear of its top border.
TEST_P(ScreensTopLabels, FiguresKeepClearOfIconsRadarAndEdges) {
  Shape sh = GetParam();
  playAs(sh);
  galactic::updateStatus("Incoming Message.");
  h->step();
  auto xp = figure(*h, "lblXP"), credit = figure(*h, "lblCredit"), crystal = figure(*h, "lblCrystal");
  auto creditIcon = iconBox(*h, "lblCredit"), crystalIcon = iconBox(*h, "lblCrystal");
  ASSERT_TRUE(creditIcon && crystalIcon);
  EXPECT_TRUE(apart(xp[0].box, *creditIcon, 8)) << "prestige " << str(xp[0].box) << " coin " << str(*creditIcon);
  EXPECT_TRUE(apart(credit[0].box, *crystalIcon, 8)) << "credits " << str(credit[0].box) << " crystal "
                                                     << str(*crystalIcon);
  // The radar's ring: a circle of radius 82 about its centre.
  auto radar = h->find("radar");
  ASSERT_TRUE(radar);
  auto rb = radar->contentBounds();
  ASSERT_TRUE(rb);
  float cx = rb->x + rb->w / 2, cy = rb->y + rb->h / 2, r = 82;
  auto& b = crystal[0].box;
  float nx = std::clamp(cx, b.x, b.right()), ny = std::clamp(cy, b.y, b.bottom());
  EXPECT_GE(std::hypot(nx - cx, ny - cy), r + 4) << "crystals " << str(b) << " on the radar ring";
  for (const char* line : {"cmd", "cmd2"})
    for (auto& t : drawnTexts(h->find(line))) EXPECT_GE(t.box.x, 8) << line << " \"" << t.text << "\" at the edge";
  // The sector line and its threat icon stay off the console's top border.
  auto panel = gui::bounds("WIN_PANEL");
  ASSERT_TRUE(panel);
  h->step(40);
  for (const char* n : {"sd", "lblStatus"}) {
    auto b = gui::bounds(n);
    ASSERT_TRUE(b) << n;
    EXPECT_TRUE(b->bottom() <= panel->y - 2 || b->y >= panel->y + 2)
        << n << " " << str(*b) << " across the console's top at " << panel->y;
  }
  shot("toplabels", sh);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensTopLabels, ::testing::ValuesIn(SHAPES),
                         [](const auto& i) { return shapeName(i.param); });

class ScreensTopTexts : public ScreensFixture, public ::testing::WithParamInterface<Case> {};

// The longest status lines keep to their room left of the prestige icon,
// set smaller down to a size still read at a glance and then cut short with
// an ellipsis; the three figures stand level at one size, clear of the radar.
TEST_P(ScreensTopTexts, StatusLinesFitLeftOfTheFiguresAndTheFiguresStandLevel) {
  auto [sh, lang] = GetParam();
  playAs(sh, lang);
  galactic::closeCharacterWindow();
  auto xpIcon = iconBox(*h, "lblXP");
  ASSERT_TRUE(xpIcon);
  float k = gui::GUIScale(), px = eng::rt().content().scale;
  // The longest last, for the screenshot.
  const std::string lines[] = {
      galactic::RADIATION_LINE,
      "!!! " + frame::tr("THE INSTRUMENTS ARE GOING WILD") + " !!!",
      frame::tr("I'VE NEVER SEEN SUCH READINGS BEFORE") + "!",
      frame::tr("WE SEEM TO BE ENTERING A SPACE-TIME WARP! FA-CINA") + ".  .  .",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    galactic::updateStatus(line);
    h->step();
    auto ts = drawnTexts(h->find("cmd"));
    ASSERT_FALSE(ts.empty());
    for (auto& t : ts) {
      EXPECT_TRUE(inside(t.box, screenBox())) << str(t.box);
      EXPECT_GE(t.box.x, 8) << "at the screen's edge";
      EXPECT_TRUE(apart(t.box, *xpIcon, 8)) << "\"" << t.text << "\" " << str(t.box) << " runs under the prestige icon "
                                            << str(*xpIcon);
      EXPECT_GE(t.pixelSize, 15 * k * px - 0.5f) << "set smaller than can be read";
      if (t.text != line) {
        EXPECT_EQ(t.text.substr(t.text.size() - 3), "\u2026") << "cut without an ellipsis: " << t.text;
        EXPECT_EQ(line.rfind(t.text.substr(0, t.text.size() - 3), 0), 0u) << t.text << " is not the line's start";
      }
    }
  }
  auto xp = figure(*h, "lblXP")[0], credit = figure(*h, "lblCredit")[0], crystal = figure(*h, "lblCrystal")[0];
  for (const DrawnText& f : {xp, crystal}) {
    EXPECT_NEAR(f.pixelSize, credit.pixelSize, 0.5f) << "\"" << f.text << "\" not the size of the credits";
    EXPECT_NEAR(f.box.y + f.box.h / 2, credit.box.y + credit.box.h / 2, 1) << "\"" << f.text << "\" not level";
  }
  shot("toptexts", sh, lang);
}

INSTANTIATE_TEST_SUITE_P(ShapesAndLanguages, ScreensTopTexts, ::testing::ValuesIn(cases()), caseName);

}  // namespace
