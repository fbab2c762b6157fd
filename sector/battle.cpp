/*
 * Builds the mission list from the stored records and sends the player out of it once, to a
 * briefing or to another scene. The constructor reloads the mission records, create works out from
 * them which tiles are open and lays out the labels, strip and BACK bar, and destroy takes the
 * widgets down by name. A press on an open tile goes to tapimage, while BACK and the crystal
 * button go to leave; both set leaving_, after which further taps and page turns do nothing. Page
 * turns and the per-frame callback meet in showPage, which rewrites the caption when the page has
 * changed.
 */
#include "sector/battle.h"

#include <algorithm>
#include <string>

#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/spoke_header.h"
#include "frame/translations.h"
#include "sector/missions/rules.h"
#include "sector/missions/screens.h"

namespace sector {

namespace {
// The strip as designed: a view of 1000 x 410 units, tiles of 200 x 323.
constexpr float VIEW_W = 1000, VIEW_H = 410, TILE_W = 200, TILE_H = 323;
// In design units: create multiplies the height by the GUI scale for its own layout but hands both
// to the bar unscaled.
constexpr float BACK_W = 120, BACK_H = 110;
// Taken off both sides of the view before the tiles are sized, so four tiles and two margins fill
// the width exactly.
constexpr float VIEW_MARGIN = 1;
}  // namespace

// The missions record has to be fresh before create, which derives the open tiles from it. The
// selected mission starts at 1 and stays so until a tile is tapped.
BattleScene::BattleScene() {
  button_ = eng::loadSound("sounds/button.mp3");
  auto& a = frame::app();
  frame::PlayerRecords(a).reload(frame::Record::missions);
  a.missionselect = 1;
}

void BattleScene::create() {
  auto& a = frame::app();
  const float W = float(eng::rt().content().width), H = float(eng::rt().content().height);
  const float g = gui::GUIScale();

  auto bg = eng::newImageRect(&view(), "images/metal.jpg", W, H * 1.3f);
  bg->name = "battleBackground";
  bg->x = W / 2;
  bg->y = H / 2;

  frame::PlayerRecords(a).reload(frame::Record::fleet);
  const auto& ship = frame::rowAt(a.myShips, frame::flownSectorShip(a.shipselect, a.myShips));
  {
    gui::LabelOptions o;
    o.x = 12 * g;
    o.y = 4 * g;
    o.fontSize = 15;
    o.caption = frame::tr("Class") + ": " + frame::shipClass(ship);
    gui::newLabel("lblShip1", view(), o);
    o.y = 24 * g;
    o.caption = frame::tr("Name") + ":  " + frame::shipName(ship);
    gui::newLabel("lblName1", view(), o);
  }
  float btn = 40 * g;
  frame::addCurrencyLabels(view(), "1", W - btn - 14 * g, frame::storedCurrencies());
  frame::addCrystalButton(view(), "1", W - btn - 8 * g, [this] { leave("buy"); });

  // The view is 1000 x 410 units at the GUI scale, shrunk with its tiles
  // where that would not fit between the header and the BACK bar.
  float top = frame::headerHeight() + 6 * g, bottom = H - BACK_H * g - 6 * g;
  // The narrowest of three limits wins: the design width, the screen less its side gaps, and the
  // width whose height still fits. With g = 1, W = 1024 and 328 units of height free, that is
  // min(1000, 1008, 800) = 800, which makes the view 328 high and a tile 199.5 wide.
  float viewW = std::min({VIEW_W * g, W - 16 * g, (bottom - top) * VIEW_W / VIEW_H});
  float viewH = viewW * VIEW_H / VIEW_W;
  tileW_ = (viewW - 2 * VIEW_MARGIN) / TILES_PER_PAGE;
  float tileH = tileW_ * TILE_H / TILE_W;
  float innerH = viewH - 2 * VIEW_MARGIN;

  // Indexed by mission number from 1, here and in the press handler, so it needs an entry at
  // MISSION_COUNT itself.
  open_ = openTiles(a.myMissions);
  auto strip = eng::newGroup(nullptr);
  strip->name = "missionStrip";
  for (int n = 1; n <= frame::MISSION_COUNT; ++n) {
    std::string pic = "images/m" + std::to_string(n) + (open_[size_t(n)] ? "c.jpg" : ".jpg");
    auto tile = eng::newImageRect(strip.get(), pic, tileW_, tileH);
    // The press handler reads the mission number back out of this name and tapimage searches for
    // it, so the three must change together.
    tile->name = "tile" + std::to_string(n);
    tile->x = tileW_ * float(n - 1) + tileW_ / 2;
    tile->y = std::max(0.f, (innerH - tileH) / 2) + tileH / 2;
  }
  strip->x = 0;
  strip->y = 0;

  gui::ScrollViewOptions o;
  o.scale = 1;  // sizes below are content units already
  o.width = viewW;
  o.height = viewH;
  o.x = (W - viewW) / 2;
  const float viewY = top + std::max(0.f, (bottom - top - viewH) / 2);
  o.y = viewY;
  o.content = strip;
  o.direction = "horizontal";
  o.scrollBars = false;
  o.paged = true;
  // Built from the tile width and not from viewW, so that a page turn lands on a tile edge: with
  // 199.5 wide tiles a page is 798, though the view is 800.
  o.pageWidth = tileW_ * TILES_PER_PAGE;
  o.startPage = pageOfTile(highestOpenTile(open_));
  o.margin = VIEW_MARGIN;
  o.border = gui::Border{"inset", 4, 1.5f, {0.02f, 0.03f, 0.05f, 0.85f}, {0.35f, 0.45f, 0.55f, 0.9f}};
  // Text after "tile" that is no number reads as 0 and fails the range check, which has to come
  // before open_ is indexed.
  o.onPress = [this](const gui::Event& e) {
    if (e.target.rfind("tile", 0) != 0) return;
    int n = std::atoi(e.target.c_str() + 4);
    if (n >= 1 && n <= frame::MISSION_COUNT && open_[size_t(n)]) tapimage(n);
  };
  gui::newScrollView("MY_SCROLLVIEW", view(), o);

  // Which page is in view, under the strip; drags, the wheel and the arrow
  // keys all turn pages, so it follows the view each frame.
  {
    gui::LabelOptions p;
    p.x = W / 2;
    p.y = viewY + viewH + 4 * g;
    p.fontSize = 20;
    p.align = "center";
    p.shadow = true;
    p.bold = true;
    gui::newLabel("lblPage1", view(), p);
    showPage();
  }
  // Cheap enough to run each frame because showPage returns at once while the page is unchanged.
  // The callback captures this, hence the scene's lifetime as its owner.
  eng::rt().addEnterFrame([this] { showPage(); }, eng::Owners(lifetime()));
  eng::rt().input().addWheelListener(
      [this](const eng::WheelEvent& e) {
        // Turned towards the player, as a desktop list scrolls down: the next page.
        if (e.notches != 0) turnPage(e.notches < 0 ? 1 : -1);
        return true;
      },
      eng::Owners(lifetime()));
  eng::rt().input().addKeyListener(
      [this](const eng::KeyEvent& e) {
        int step = e.keyName == "right" || e.keyName == "down" ? 1 : e.keyName == "left" || e.keyName == "up" ? -1 : 0;
        if (step == 0) return false;
        // One press turns one page; the key's other phases are still reported as handled.
        if (e.phase == "down") turnPage(step);
        return true;
      },
      eng::Owners(lifetime()));

  gui::IconBarOptions b;
  b.x = 0;
  b.y = H - BACK_H * g;
  b.width = BACK_W;
  b.height = BACK_H;
  b.cells = {{62, frame::tr("BACK"), true}};
  b.onRelease = [this](const gui::Event&) { leave("shipselect"); };
  gui::newIconBar("backBAR", view(), b);
}

void BattleScene::turnPage(int step) {
  if (leaving_) return;
  gui::scrollToPage("MY_SCROLLVIEW", gui::page("MY_SCROLLVIEW") + step);
  showPage();
}

// The total is the page of the last tile: 76 tiles at four a page give "1 / 19" on the first page.
void BattleScene::showPage() {
  int p = gui::page("MY_SCROLLVIEW");
  if (p == shownPage_) return;
  shownPage_ = p;
  gui::setCaption("lblPage1", std::to_string(p) + " / " + std::to_string(pageOfTile(frame::MISSION_COUNT)));
  // Centred under the strip whatever the width of the numbers.
  if (auto b = gui::bounds("lblPage1")) gui::setPosition("lblPage1", eng::rt().content().width / 2.f - b->w / 2, b->y);
}

// The tile shrinks to 0.99 and grows back, 75 ms each way, and the scene changes when the second
// half ends. If the tile can't be found the change happens at once, since leaving_ is already set
// and would otherwise block each way out.
void BattleScene::tapimage(int tile) {
  if (leaving_) return;
  leaving_ = true;
  frame::app().missionselect = tile;
  eng::playSound(button_);
  auto strip = eng::rt().findByName("missionStrip");
  eng::DisplayPtr t;
  if (strip && strip->isGroup())
    for (auto& c : static_cast<eng::Group&>(*strip).children())
      if (c->name == "tile" + std::to_string(tile)) t = c;
  if (!t) {
    frame::leaveScene("battle", "mission");
    return;
  }
  eng::TransitionParams in;
  in.xScale = in.yScale = 0.99f;
  in.time = 75;
  in.onComplete = [](eng::DisplayObject& obj) {
    eng::TransitionParams out;
    out.xScale = out.yScale = 1.f;
    out.time = 75;
    out.onComplete = [](eng::DisplayObject&) { frame::leaveScene("battle", "mission"); };
    eng::transitionTo(obj.shared_from_this(), out);
  };
  eng::transitionTo(t, in);
}

void BattleScene::leave(const std::string& to) {
  // The target is checked before leaving_ is set, so a scene that isn't registered leaves the list
  // usable.
  if (leaving_ || !eng::rt().scenes().isRegistered(to)) return;
  leaving_ = true;
  frame::leaveScene("battle", to);
  // Nothing after this line: the scene is gone when the change began.
}

// Widgets are destroyed by name, including those the currency and crystal helpers made with the
// suffix "1". A widget added to create needs its name here too.
void BattleScene::destroy() {
  for (const char* n : {"lblShip1", "lblName1", "lblCrystals1", "lblCredits1", "lblPrestige1", "btnGetCrystals1",
                        "MY_SCROLLVIEW", "lblPage1", "backBAR"})
    gui::destroy(n);
  eng::disposeSound(button_);
}

void registerBattleScene() {
  eng::rt().scenes().registerScene("battle", [] { return std::make_unique<BattleScene>(); });
}

void registerMissionScreens() {
  registerBattleScene();
  registerMissionScene();
  registerMissionEndScene();
}

}  // namespace sector
