// Scroll views (paged strips, bars) and lists.
#include <gtest/gtest.h>

#include "engine/widgets/kit.h"
#include "harness/harness.h"
#include "harness/widget_harness.h"

using harness::Harness;
using eng::TouchPhase;

namespace {
// A strip of `n` named tiles, each 250 wide, so four tiles make a 1000-wide page.
eng::GroupPtr strip(int n) {
  // Tiles are 240 wide in steps of 250, which leaves a gap of 10. Anchors at 0 make x and y the
  // top left corner, and the names count from tile1.
  auto g = std::make_shared<eng::Group>();
  for (int i = 0; i < n; ++i) {
    auto r = eng::newRect(g.get(), float(i) * 250, 0, 240, 300);
    r->anchorX = r->anchorY = 0;
    r->name = "tile" + std::to_string(i + 1);
  }
  return g;
}

// A strip of 76 tiles at four to a page gives 19 pages. No page width is set, so a page is as wide
// as the view, 1000; scale 1 and margin 0 keep view and content in the same units.
gui::Widget* missions(int startPage, std::vector<gui::Event>* presses = nullptr) {
  gui::ScrollViewOptions o;
  o.content = strip(76);
  o.direction = "horizontal";
  o.scrollBars = false;
  o.paged = true;
  o.startPage = startPage;
  o.width = 1000;
  o.height = 410;
  o.scale = 1;
  o.margin = 0;
  if (presses) o.onPress = [presses](const gui::Event& e) { presses->push_back(e); };
  return gui::newScrollView("MY_SCROLLVIEW", {}, o);
}
}  // namespace

// Pages count from 1 and page p begins at (p - 1) * 1000, so 3 opens at 2000. Starts outside the
// range go to the nearest page: 40 to 19, 0 to 1. The tiles end at 18990, yet the last page still
// opens at its full 18000.
TEST(UnitScrollView, APagedViewOpensAtItsStartPage) {
  struct Case {
    int start, page;
    float offset;
  } cases[] = {{1, 1, 0}, {3, 3, 2000}, {19, 19, 18000}, {40, 19, 18000}, {0, 1, 0}};
  for (auto& c : cases) {
    Harness h;
    missions(c.start);
    EXPECT_EQ(gui::page("MY_SCROLLVIEW"), c.page) << "start " << c.start;
    EXPECT_FLOAT_EQ(gui::scrollPosition("MY_SCROLLVIEW").x, c.offset) << "start " << c.start;
  }
}

TEST(UnitScrollView, ADragTurnsAPageAShortOneSpringsBackAndATapReportsTheTile) {
  Harness h;
  std::vector<gui::Event> presses;
  missions(2, &presses);
  auto b = *gui::bounds("MY_SCROLLVIEW");
  float y = b.y + 200;
  h.drag(b.x + 800, y, b.x + 500, y);  // a third of a page to the left
  EXPECT_EQ(gui::page("MY_SCROLLVIEW"), 3);
  h.drag(b.x + 500, y, b.x + 560, y);  // too short: stays
  EXPECT_EQ(gui::page("MY_SCROLLVIEW"), 3);
  EXPECT_TRUE(presses.empty()) << "a drag is no press";
  // Page 3 starts at 2000, so this is 2260 in the strip, within tile10, which covers 2250 to 2490.
  h.tap(b.x + 260, y);  // the second tile of page 3: tile 10
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].target, "tile10");
  EXPECT_EQ(presses[0].name, "MY_SCROLLVIEW");
  // Tiles out of view are clipped away: nothing of page 1 takes a touch.
  auto hits = h.rt().input().hitTest(b.x + 10, y);
  for (auto& o : hits) EXPECT_NE(o->name, "tile1");
}

TEST(UnitScrollView, ABarShowsAsMuchOfItsPictureAsItsWidth) {
  Harness h;
  auto content = std::make_shared<eng::Group>();
  auto led = eng::newRect(content.get(), 0, 0, 380, 12);
  led->anchorX = led->anchorY = 0;
  gui::ScrollViewOptions o;
  o.content = content;
  o.direction = "none";
  o.margin = 2;
  o.scale = 1;
  o.border = gui::Border{"shadow", 2, 1, {0, 0, 0, 0.6f}, {1, 1, 1, 0.5f}};
  o.width = 380;
  o.height = 18;
  o.x = 419;
  o.y = 577;
  gui::newScrollView("energybar", {}, o);
  // Narrows the view and not its content: about half of the 380 wide picture shows, and the left
  // edge stays at 419.
  gui::setWidth("energybar", 190);
  auto b = *gui::bounds("energybar");
  EXPECT_FLOAT_EQ(b.w, 190);
  EXPECT_FLOAT_EQ(b.h, 18);
  EXPECT_FLOAT_EQ(b.x, 419);
  auto* bar = gui::find("energybar");
  std::optional<eng::RectF> clip;
  // Finds the clipping group wherever it sits under the root; if several clip, the last one
  // visited wins. A std::function is used because the lambda has to call itself.
  std::function<void(const eng::Group&)> walk = [&](const eng::Group& g) {
    if (g.clip) clip = g.contentClip();
    for (auto& c : g.children())
      if (c->isGroup()) walk(static_cast<eng::Group&>(*c));
  };
  walk(*bar->root);
  ASSERT_TRUE(clip);
  // Left edge 419 plus the new width 190 less the margin of 2 gives 607.
  EXPECT_FLOAT_EQ(clip->right(), 419 + 190 - 2);
  h.drag(500, 585, 300, 585);  // not draggable
  EXPECT_FLOAT_EQ(gui::scrollPosition("energybar").x, 0);
}

TEST(UnitList, SelectionReportsPlaceCaptionAndDataAndRowsChangeAsAWhole) {
  Harness h;
  std::vector<gui::Event> picks;
  gui::ListOptions o;
  o.caption = "Cargo";
  o.rows = {{129, "Spindrite", "d1"}, {130, "Spice", "s7"}, {131, "Ore", "o2"}};
  o.width = 300;
  o.height = 300;
  o.onSelect = [&](const gui::Event& e) { picks.push_back(e); };
  gui::newList("lstCargo", {}, o);
  harness::tapRow(h, "lstCargo", 2);
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].index, 2);
  EXPECT_EQ(picks[0].text, "Spice");
  EXPECT_EQ(picks[0].data, "s7");
  EXPECT_EQ(gui::selection("lstCargo"), 2);
  // Row 1 goes, and Spice moves from place 2 to 1. The selection follows the row, not the number.
  gui::deleteRow("lstCargo", 1);
  EXPECT_EQ(gui::rowCount("lstCargo"), 2);
  EXPECT_EQ(gui::selection("lstCargo"), 1) << "the selected row moved up";
  EXPECT_EQ(gui::row("lstCargo", 1)->caption, "Spice");
  gui::clearSelection("lstCargo");
  EXPECT_EQ(gui::selection("lstCargo"), 0);
  gui::setRows("lstCargo", {{0, "Empty hold", ""}});
  EXPECT_EQ(gui::rowCount("lstCargo"), 1);
  harness::tapRow(h, "lstCargo", 1);
  EXPECT_EQ(picks.back().text, "Empty hold");
  gui::setCaption("lstCargo", "World Ranking");
  EXPECT_EQ(gui::caption("lstCargo"), "World Ranking");
}

namespace {
// Counts the Text objects in the tree, the given object included; used below as a measure of how
// many rows have been made.
int textsUnder(const eng::DisplayObject& o) {
  int n = dynamic_cast<const eng::Text*>(&o) ? 1 : 0;
  if (o.isGroup())
    for (auto& c : static_cast<const eng::Group&>(o).children()) n += textsUnder(*c);
  return n;
}
}  // namespace

// A hold of 100,000 lots froze the cargo window for minutes: the list made
// every row and placed each by summing all the rows before it. It makes only
// the rows in view, wherever it is scrolled, and a row far down is placed
// and chosen as any other.
TEST(UnitList, OnlyTheRowsInViewAreMadeWhereverTheListIsScrolled) {
  Harness h;
  const int count = 20000;
  std::vector<int> picked;
  gui::ListOptions o;
  o.width = 300;
  o.height = 300;
  o.scrollBar = false;
  // The data repeats the row's number, so the final check can tell whether the reported index
  // names the right row.
  for (int i = 1; i <= count; ++i) o.rows.push_back({129, "Lot " + std::to_string(i), std::to_string(i)});
  o.onSelect = [&](const gui::Event& e) { picked.push_back(e.index); };
  gui::newList("lstLong", {}, o);
  const auto& root = *gui::find("lstLong")->root;
  float rowH = gui::rowBounds("lstLong", 1)->h;
  // Whole rows that fit, plus one cut off at the top and one at the bottom. With rows 44 high it
  // would be 6 + 2 = 8.
  int inView = int(300 / rowH) + 2;
  EXPECT_LE(textsUnder(root), inView);
  auto last = *gui::rowBounds("lstLong", count);
  // The last row is far out of view, but its place must be known: 19999 row heights below the
  // first.
  EXPECT_NEAR(last.y - gui::rowBounds("lstLong", 1)->y, (count - 1) * rowH, 1) << last.y << " " << rowH;
  // Dragged up by many screens, it still holds a screenful of rows.
  auto b = *gui::bounds("lstLong");
  for (int k = 0; k < 20; ++k) h.drag(b.x + 150, b.y + 280, b.x + 150, b.y + 20);
  EXPECT_LE(textsUnder(root), inView);
  h.tap(b.x + 150, b.y + 150);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_GT(picked[0], 20);
  EXPECT_EQ(gui::row("lstLong", picked[0])->data, std::to_string(picked[0]));
}

TEST(UnitList, CustomRowsAreTheGamesGroupsAndEditModeDeletesOne) {
  Harness h;
  std::vector<int> deleted;
  gui::ListOptions o;
  o.caption = "World Ranking";
  o.deletable = true;
  o.doneCaption = "Quit";
  o.width = 400;
  o.height = 400;
  o.onDelete = [&](const gui::Event& e) { deleted.push_back(e.index); };
  gui::newList("lstRank", {}, o);
  // The test holds its own pointers, so removed() can be asked after the list has let the groups
  // go.
  std::vector<eng::GroupPtr> rows;
  for (int i = 0; i < 3; ++i) {
    auto g = std::make_shared<eng::Group>();
    auto t = eng::newText(g.get(), "Player " + std::to_string(i + 1), 0, 6, "bold", 18);
    t->anchorX = t->anchorY = 0;
    g->name = "row" + std::to_string(i + 1);
    rows.push_back(g);
  }
  gui::setCustomRows("lstRank", rows);
  EXPECT_EQ(gui::rowCount("lstRank"), 3);
  EXPECT_TRUE(rows[2]->isShown());
  auto b = *gui::bounds("lstRank");
  h.tap(b.right() - 30, b.y + 15);  // the header's edit control
  // Read after edit mode is on. The tap 24 from the right edge hits the row's delete control; row
  // 2 is rows[1] in the vector.
  auto r2 = *gui::rowBounds("lstRank", 2);
  h.tap(r2.right() - 24, r2.y + r2.h / 2);
  EXPECT_EQ(deleted, std::vector<int>{2});
  EXPECT_EQ(gui::rowCount("lstRank"), 2);
  EXPECT_TRUE(rows[1]->removed());
  // Replacing the rows drops the old groups.
  gui::setCustomRows("lstRank", {});
  EXPECT_TRUE(rows[0]->removed());
}

TEST(UnitWindow, CloseButtonCallsItsHandlerAndADraggableWindowMoves) {
  Harness h;
  int closed = 0;
  gui::WindowOptions o;
  o.caption = "Cargo";
  o.closeButton = true;
  o.draggable = true;
  // The handler destroys the very window whose button is calling it, so the kit has to stand that
  // during the callback.
  o.onClose = [&](const gui::Event&) {
    ++closed;
    gui::destroy("WIN_CARGO");
  };
  o.width = "50%";
  o.height = "50%";
  gui::newWindow("WIN_CARGO", {}, o);
  auto b = *gui::bounds("WIN_CARGO");
  h.drag(b.x + 100, b.y + 100, b.x + 150, b.y + 130);
  EXPECT_FLOAT_EQ(gui::position("WIN_CARGO")->x, b.x + 50);
  EXPECT_FLOAT_EQ(gui::position("WIN_CARGO")->y, b.y + 30);
  // The window has moved by 50 and 30, so the close button must be looked for from the new bounds.
  b = *gui::bounds("WIN_CARGO");
  h.tap(b.right() - 20, b.y + 17);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(gui::exists("WIN_CARGO"));
}
