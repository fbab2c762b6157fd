// Icon bars, buttons, labels, borders, texts and the GUI scale.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/render.h"
#include "engine/widgets/kit.h"
#include "harness/harness.h"
#include "harness/widget_harness.h"

using harness::Harness;
using eng::TouchPhase;

namespace {
// Checks the basic controls: icon bars, buttons, labels, borders and text boxes, with the GUI
// scale and the harness's own tap checks. Tests create widgets by name, touch them or change a
// setting, then compare callback logs and the bounds read back. Most expected sizes follow from a
// screen 1138 units wide and 640 high. Tables of cases that alter widgets mostly start a fresh
// Harness per case, since names, scale and callbacks would otherwise carry over. This log keeps
// presses and releases apart, so a press without its release shows.
struct BarLog {
  std::vector<int> pressed, released;
};

// Builds a four-cell bar along the bottom whose third cell starts disabled. Cells count from 1 in
// the events and in cellBounds. The callbacks write into log by reference, so it must be alive
// while touches are sent.
void menuBar(BarLog& log) {
  gui::IconBarOptions o;
  o.cells = {{72, "UPGRADES"}, {87, "SHIPYARD"}, {75, "RANKING", false}, {79, "BATTLE"}};
  o.width = "100%";
  o.height = 110;
  o.iconSize = 48;
  o.textSize = 24;
  o.x = 0;
  o.y = "bottom";
  o.onPress = [&log](const gui::Event& e) { log.pressed.push_back(e.index); };
  o.onRelease = [&log](const gui::Event& e) { log.released.push_back(e.index); };
  gui::newIconBar("BAR1", {}, o);
}

eng::Vec2 centreOf(const eng::RectF& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Failures a harness call reports, without failing this test.
int failuresOf(const std::function<void()>& fn) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter rep(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                   &results);
    // Failures raised in here on this thread land in results. The inner block ends before the
    // count is read, so the usual reporter is back in place by then.
    fn();
  }
  return results.size();
}
}  // namespace

TEST(UnitIconBar, PressAndReleaseReportTheCellAndDisabledCellsNothing) {
  // A release counts only on the cell where the press began: down on 1 and up on 2 logs press 1
  // and no release. A press on disabled cell 3 logs nothing, even when the touch ends on enabled
  // cell 4.
  struct Case {
    const char* what;
    int downCell, upCell;
    std::vector<int> pressed, released;
  } cases[] = {
      {"press and release on one cell", 2, 2, {2}, {2}},
      {"release on another cell", 1, 2, {1}, {}},
      {"a disabled cell", 3, 3, {}, {}},
      {"press on a disabled cell, release on an enabled one", 3, 4, {}, {}},
  };
  for (auto& c : cases) {
    Harness h;
    BarLog log;
    menuBar(log);
    auto down = centreOf(*gui::cellBounds("BAR1", c.downCell)), up = centreOf(*gui::cellBounds("BAR1", c.upCell));
    // Sent as raw touches because the press and the release may fall on different cells, which a
    // single tap cannot do.
    h.touch(down.x, down.y, TouchPhase::Began);
    h.step();
    EXPECT_EQ(log.pressed, c.pressed) << c.what << ": press";
    EXPECT_TRUE(log.released.empty()) << c.what << ": release before the touch ended";
    h.touch(up.x, up.y, TouchPhase::Moved);
    h.touch(up.x, up.y, TouchPhase::Ended);
    h.step();
    EXPECT_EQ(log.released, c.released) << c.what << ": release";
  }
}

TEST(UnitIconBar, CellsChangeByNumberAndTheMarkerIsOneCellOrNone) {
  Harness h;
  BarLog log;
  menuBar(log);
  EXPECT_EQ(gui::marker("BAR1"), 0);
  // Replaces icon, caption and enabled state together; the cell was disabled before, so the tap
  // below also proves that it now responds.
  gui::setCell("BAR1", 3, {99, "RANK 2", true});
  EXPECT_EQ(gui::cell("BAR1", 3)->icon, 99);
  EXPECT_EQ(gui::cell("BAR1", 3)->caption, "RANK 2");
  harness::tapCell(h, "BAR1", 3);
  EXPECT_EQ(log.released, std::vector<int>{3});
  gui::setMarker("BAR1", 2);
  EXPECT_EQ(gui::marker("BAR1"), 2);
  gui::setMarker("BAR1", 9);  // no such cell: no marker
  EXPECT_EQ(gui::marker("BAR1"), 0);
  // A cell number past the end changes nothing: the bar still has four cells and does not grow to
  // nine.
  gui::setCell("BAR1", 9, {1, "x", true});
  EXPECT_EQ(gui::cellCount("BAR1"), 4);
}

TEST(UnitHarnessTaps, HiddenDisabledAndCoveredWidgetsFailTheTap) {
  // Each spoil leaves cmdGo in existence but out of a player's reach, and tapWidget has to fail
  // the test then instead of passing quietly.
  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"hidden", [] { gui::setVisible("cmdGo", false); }},
      {"inside a hidden window", [] { gui::setVisible("WIN_HOLD", false); }},
      {"disabled", [] { gui::setEnabled("cmdGo", false); }},
      {"covered", [] {
         // Created last and outside the window, at full screen size, so it lies over cmdGo and
         // takes the touch first.
         gui::ButtonOptions o;
         o.caption = "Cover";
         o.x = 0;
         o.y = 0;
         o.width = "100%";
         o.height = "100%";
         gui::newButton("cmdCover", {}, o);
       }},
  };
  for (auto& c : cases) {
    Harness h;
    int released = 0;
    gui::WindowOptions wo;
    wo.modal = false;
    gui::newWindow("WIN_HOLD", {}, wo);
    gui::ButtonOptions bo;
    bo.caption = "Go";
    bo.onRelease = [&](const gui::Event&) { ++released; };
    gui::newButton("cmdGo", "WIN_HOLD", bo);
    // The first tap must succeed, or a failure after the spoiling would prove nothing.
    EXPECT_EQ(failuresOf([&] { harness::tapWidget(h, "cmdGo"); }), 0) << c.what;
    c.spoil();
    EXPECT_EQ(failuresOf([&] { harness::tapWidget(h, "cmdGo"); }), 1) << c.what;
    // Still 1 after the second tap: a refused tap must not reach the callback either.
    EXPECT_EQ(released, 1) << c.what;
  }
}

TEST(UnitButtons, ActOnReleaseInsideAndAToggleGroupShowsOnePressed) {
  Harness h;
  std::vector<std::string> log;
  auto make = [&](const std::string& name, float x) {
    gui::ButtonOptions o;
    o.caption = name;
    o.toggleGroup = "ammo";
    o.x = x;
    o.y = 100;
    // The name is captured by value, since the reference parameter is gone by the time a button is
    // touched.
    o.onPress = [&log, name](const gui::Event&) { log.push_back(name + ":press"); };
    o.onRelease = [&log, name](const gui::Event&) { log.push_back(name + ":release"); };
    gui::newShapeButton(name, {}, o);
  };
  make("btnLances", 100);
  make("btnTorps", 400);
  harness::tapWidget(h, "btnLances");
  EXPECT_TRUE(gui::isOn("btnLances"));
  harness::tapWidget(h, "btnTorps");
  EXPECT_TRUE(gui::isOn("btnTorps"));
  EXPECT_FALSE(gui::isOn("btnLances"));
  // Dragged off before release: pressed, never released.
  auto b = *gui::bounds("btnLances");
  h.touch(b.x + 5, b.y + 5, TouchPhase::Began);
  h.touch(b.x + 300, b.y + 200, TouchPhase::Moved);
  h.touch(b.x + 300, b.y + 200, TouchPhase::Ended);
  // The fifth entry is the press of the dragged touch, with no release after it. The toggle moves
  // on a release inside the button, so btnTorps stays on.
  EXPECT_EQ(log, (std::vector<std::string>{"btnLances:press", "btnLances:release", "btnTorps:press", "btnTorps:release",
                                           "btnLances:press"}));
  EXPECT_TRUE(gui::isOn("btnTorps"));
}

TEST(UnitGuiScale, MultipliesUnitSizesFontsAndIconsOnly) {
  // With the scale at 1.5, 100 units become 150, while 50% of the 1138-wide screen stays 569. A
  // label's own scale replaces the global one, so 100 at scale 1 stays 100.
  struct Case {
    const char* what;
    gui::Len width;
    std::optional<float> own;
    float expectedWidth;
  } cases[] = {
      {"units", 100, std::nullopt, 150},
      {"percent", "50%", std::nullopt, 569},
      {"own scale", 100, 1.f, 100},
  };
  for (auto& c : cases) {
    Harness h;
    gui::setGUIScale(1.5f);
    gui::LabelOptions o;
    o.caption = "Range";
    o.width = c.width;
    o.scale = c.own;
    o.x = 40;
    o.y = "10%";
    gui::newLabel("lbl", {}, o);
    auto b = *gui::bounds("lbl");
    EXPECT_NEAR(b.w, c.expectedWidth, 0.5f) << c.what;
    EXPECT_FLOAT_EQ(b.x, 40) << c.what << ": positions are never scaled";
    // 10% of the screen's 640 units, not multiplied by 1.5.
    EXPECT_FLOAT_EQ(b.y, 64) << c.what;
  }
  // Font and icon sizes: the fitted height follows the scale.
  Harness h;
  gui::LabelOptions o;
  o.caption = "Credits";
  o.fontSize = 20;
  // Made before the scale is set and measured after, so the ratio below also shows that a label
  // keeps the scale it was created with. It relies on a new Harness starting at scale 1, as the
  // loop above ended at 1.5.
  gui::newLabel("plain", {}, o);
  gui::setGUIScale(1.5f);
  gui::newLabel("scaled", {}, o);
  o.icon = 83;
  o.iconSize = 40;
  o.caption = "";
  gui::newLabel("iconOnly", {}, o);
  EXPECT_NEAR(gui::bounds("scaled")->h / gui::bounds("plain")->h, 1.5f, 0.12f);
  // The icon size of 40 times 1.5; with an empty caption the icon alone sets the height.
  EXPECT_NEAR(gui::bounds("iconOnly")->h, 60, 0.5f);
}

TEST(UnitBorders, ReadBackInTheFormTheyWereSet) {
  // The inset case has zero for both of its numbers and must still read back as a border, not as
  // none.
  gui::Border cases[] = {
      {"normal", 3, 2, {1, 0, 0, 0.5f}, {1, 1, 1, 1}},
      {"shadow", 8, 1.5f, {0.1f, 0.2f, 0.3f, 0.9f}, {0, 0, 0, 0}},
      {"inset", 0, 0, {0, 0, 0, 0}, {0, 1, 0, 0.5f}},
  };
  Harness h;
  gui::LabelOptions o;
  o.caption = "1 0 2";
  gui::newLabel("cell11", {}, o);
  EXPECT_FALSE(gui::border("cell11")) << "a label without a frame reads back none";
  for (auto& b : cases) {
    // Set on the same label again and again, so a new border has to replace the former one
    // completely.
    gui::setBorder("cell11", b);
    ASSERT_TRUE(gui::border("cell11"));
    EXPECT_EQ(*gui::border("cell11"), b) << b.kind;
  }
}

TEST(UnitBorders, ABorderGroupFramesItsLabelsAndRefitsOnRequest) {
  Harness h;
  gui::LabelOptions o;
  o.borderGroup = "group1";
  o.caption = "Epoch 2260";
  o.x = 10;
  o.y = 10;
  gui::newLabel("sd", {}, o);
  o.caption = "Enemies 3";
  o.x = 300;
  gui::newLabel("kg", {}, o);
  gui::BorderOptions bo;
  bo.group = "group1";
  bo.depth = 2;
  gui::newBorder("BORDER", {}, bo);
  auto sd = *gui::bounds("sd"), kg = *gui::bounds("kg");
  auto b = *gui::bounds("BORDER");
  // The frame stands out from its labels by its depth: sd starts at 10, so the left edge is at 8.
  EXPECT_NEAR(b.x, sd.x - 2, 0.5f);
  EXPECT_NEAR(b.right(), kg.right() + 2, 0.5f);
  // Makes kg both the rightmost and the lowest label, so the refitted right and bottom edges must
  // both follow it.
  gui::moveBy("kg", 100, 40);
  gui::refitBorder("BORDER");
  auto b2 = *gui::bounds("BORDER");
  EXPECT_NEAR(b2.right(), gui::bounds("kg")->right() + 2, 0.5f);
  EXPECT_NEAR(b2.bottom(), gui::bounds("kg")->bottom() + 2, 0.5f);
  // However often it is refitted, the frame stays beneath the labels it frames.
  auto& overlay = h.rt().overlay();
  // Position among the overlay's children, where a lower index lies further beneath, or -1 when
  // the name is not there.
  auto index = [&](const std::string& name) {
    for (size_t i = 0; i < overlay.numChildren(); ++i)
      if (overlay.child(i)->name == name) return int(i);
    return -1;
  };
  // Has to come before the comparisons: a missing border gives -1, which would pass as being below
  // both labels.
  ASSERT_GE(index("BORDER"), 0);
  EXPECT_LT(index("BORDER"), index("sd"));
  EXPECT_LT(index("BORDER"), index("kg"));
}

TEST(UnitTexts, BarsBreakLinesAndTwoBarsLeaveAnEmptyLine) {
  struct Case {
    const char* text;
    const char* broken;
    int lines;
  } cases[] = {{"one", "one", 1}, {"one|two", "one\ntwo", 2}, {"one||two", "one\n\ntwo", 3}, {"a|b|c|d", "a\nb\nc\nd", 4}};
  Harness h;
  // Height of a single line, taken from the first case and divided into the later ones. The
  // one-line case must stay first, or the division is by zero.
  float one = 0;
  for (auto& c : cases) {
    EXPECT_EQ(gui::lineBreaks(c.text), c.broken);
    gui::TextBoxOptions o;
    o.text = c.text;
    o.width = 400;
    gui::newTextBox("TXT_MESSAGE", {}, o);
    float hgt = gui::bounds("TXT_MESSAGE")->h;
    if (c.lines == 1) one = hgt;
    // The slack of 0.35 of a line allows for spacing but is too small to mistake one line count
    // for another.
    EXPECT_NEAR(hgt / one, float(c.lines), 0.35f) << c.text;
  }
}

TEST(UnitTexts, CjkTextWithoutSpacesWrapsAtTheWidthAndFitsItsHeight) {
  Harness h;
  std::string cjk = "前哨基地が攻撃を受けています直ちに救援に向かってください敵艦隊は北東の宙域に集結中";
  gui::TextBoxOptions o;
  o.text = cjk;
  o.width = 200;
  auto* box = gui::newTextBox("TXT_CJK", {}, o);
  // Four characters at the same width stay on one line and give the height that the wrapped text
  // is measured against.
  o.text = "前哨基地";
  gui::newTextBox("TXT_SHORT", {}, o);
  auto lines = gui::bounds("TXT_CJK")->h / gui::bounds("TXT_SHORT")->h;
  EXPECT_GT(lines, 3.5f) << "the text did not wrap";
  // What is drawn stays inside the box.
  for (auto& d : box->skin->children())
    if (auto t = std::dynamic_pointer_cast<eng::Text>(d)) {
      // The key is rebuilt from the text object's own fields to look up the texture with the size
      // it is drawn at.
      auto tex = h.rt().textures().text(eng::TextKey{t->text, t->font, t->align, int(t->fontSize), int(t->wrapWidth)});
      ASSERT_TRUE(tex);
      EXPECT_LE(tex->pixelWidth, 200);
      EXPECT_NEAR(float(tex->pixelHeight), gui::bounds("TXT_CJK")->h, 2);
    }
  // A confirm box fits its height to CJK text too.
  gui::ConfirmOptions c;
  c.title = "通知";
  c.text = cjk + cjk + cjk + cjk;
  c.buttons = {{"OK", 15}};
  gui::newConfirmBox("WIN_MESSAGE", c);
  // Read now, because the next box takes the same name and replaces this one.
  float tall = gui::bounds("WIN_MESSAGE")->h;
  c.text = "短い";
  gui::newConfirmBox("WIN_MESSAGE", c);
  EXPECT_GT(tall, gui::bounds("WIN_MESSAGE")->h + 40);
}

// A one-line label keeps a caption that fits as it is, sets a longer one
// smaller down to its floor, and below the floor cuts it at a whole
// character with an ellipsis, inside the label either way.
TEST(UnitLabels, AOneLineCaptionShrinksToItsFloorThenEndsInAnEllipsis) {
  struct Case {
    const char* what;
    std::string caption;
    float width;  // a share of the caption's width at the label's size
    bool shrunk, cut;
  };
  const std::string warp = "WE SEEM TO BE ENTERING A SPACE-TIME WARP!";
  const Case cases[] = {
      {"fits", "READINGS", 1.5f, false, false},
      {"shrinks", warp, 0.8f, true, false},
      {"cut", warp, 0.4f, true, true},
      {"cut between whole characters", "時空の歪みに入りつつあるようだ！興味深い", 0.4f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    gui::LabelOptions o;
    o.caption = c.caption;
    o.fontSize = 20;
    o.minFontSize = 14;
    // Widths are relative to the measured caption. At 0.8 a size near 16 fits, above the floor of
    // 14. At 0.4 it would take about 8, so the text stops at the floor and is cut.
    o.width = c.width * gui::measure(c.caption, 20).x;
    o.x = 10;
    o.y = 10;
    gui::newLabel("line", {}, o);
    h.step();
    std::vector<const eng::Text*> texts;
    // Walks the label's whole subtree for text objects; the count of one checked below makes
    // texts[0] the caption.
    std::function<void(const eng::DisplayObject&)> walk = [&](const eng::DisplayObject& d) {
      if (auto* t = dynamic_cast<const eng::Text*>(&d)) texts.push_back(t);
      if (d.isGroup())
        for (auto& k : static_cast<const eng::Group&>(d).children()) walk(*k);
    };
    walk(*h.find("line"));
    ASSERT_EQ(texts.size(), 1u);
    const eng::Text& t = *texts[0];
    auto label = *gui::bounds("line"), box = *t.contentBounds();
    EXPECT_LE(box.right(), label.right() + 0.5f) << "runs out of its label";
    EXPECT_LE(box.h, 20 * 1.5f) << "one line";
    // Multiplies by the scale so that shrinking is seen whether it was done through the font size
    // or by scaling the object.
    float size = t.fontSize * t.yScale;
    // Compares with 19.9 and not 20, so rounding does not count as shrinking.
    EXPECT_EQ(size < 19.9f, c.shrunk) << size;
    EXPECT_GE(size, 14 - 0.01f);
    bool cut = t.text != c.caption;
    EXPECT_EQ(cut, c.cut) << t.text;
    if (cut) {
      // The ellipsis takes three bytes in UTF-8, so the last three bytes must be exactly that
      // character.
      EXPECT_EQ(t.text.substr(t.text.size() - 3), "\u2026");
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // rest of the text is a prefix of the caption.
      EXPECT_EQ(c.caption.rfind(t.text.substr(0, t.text.size() - 3), 0), 0u) << t.text;
    }
  }
}
