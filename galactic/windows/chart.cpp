/*
 * Shows the current sector as a small scrollable picture and turns a press on an object into the
 * target of a warp hop. Opening builds pictures, icons, dots and the player's blip into one group,
 * then adds a scroll view and the warp button. A press in the view goes to mapObjectPressed, which
 * stores the navigation slot and the warp target; the button closes the chart and hands that
 * target to engageWarp. The list of icon names links the steps: drawing fills it, presses are
 * checked against it and closing empties it.
 */
#include "galactic/windows/chart.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/translations.h"
#include "galactic/session.h"
#include "galactic/windows/centred_content.h"
#include "galactic/travel/warp.h"
#include "galactic/world/objects.h"

namespace galactic {

namespace {

// Map units per chart unit, across and down. The 500 by 600 chart therefore spans 65000 by 66000
// map units, which takes in the 64000 square assumed when no tile map is loaded.
constexpr float SX = 130, SY = 110;
// The hop lands up to 1024 units left of and above the target.
constexpr float HOP_SPREAD = 1024;
constexpr float CHART_W = 500, CHART_H = 600;
const char* const FONT = "nasalization Rg";
// The window's working values: the session's, so each visit starts them fresh.
auto& work() { return session().windows.chart; }

bool pressable(Kind type) {
  static const Kind kinds[] = {Kind::base, Kind::shipyard, Kind::funbase, Kind::sgate,
                               Kind::gate, Kind::wormhole, Kind::planet,   Kind::ship};
  return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}

eng::SheetPtr sheetFor(const GalacticSession& s, Kind type) {
  if (type == Kind::planet) return s.sector.planetSheet;
  if (type == Kind::ship) return s.sector.shipSheet;
  return s.sector.baseSheet;
}

// Map to chart: a point at 13000, 11000 lands at 100, 100. mapObjectPressed goes the other way
// with the same two factors.
eng::Vec2 onChart(eng::Vec2 p) { return {p.x / SX, p.y / SY}; }

void dot(eng::Group* g, eng::Vec2 at, float radius, eng::Color c) {
  auto d = eng::newCircle(g, at.x, at.y, radius);
  d->setFillColor(c.r, c.g, c.b, c.a);
}

void picture(eng::Group* g, const std::string& path) {
  auto im = eng::newImageRect(g, path, CHART_W, CHART_H);
  im->anchorX = im->anchorY = 0;
  im->x = im->y = 0;
}

// A name in white with a dark edge all round, so it reads on bright nebula
// as well as on black.
void placeName(eng::Group* g, const std::string& name, float x, float y) {
  constexpr float EDGE = 0.7f;
  const float offsets[][2] = {{-EDGE, 0}, {EDGE, 0}, {0, -EDGE}, {0, EDGE},
                              {-EDGE, -EDGE}, {EDGE, -EDGE}, {-EDGE, EDGE}, {EDGE, EDGE}};
  for (auto& d : offsets) {
    auto e = eng::newText(g, name, x + d[0], y + d[1], FONT, 9);
    e->anchorX = 0;
    e->anchorY = 0.5f;
    e->setFillColor(0, 0, 0, 0.85f);
  }
  auto t = eng::newText(g, name, x, y, FONT, 9);
  t->anchorX = 0;
  t->anchorY = 0.5f;
  t->setFillColor(1, 1, 1, 1);
}

void drawStarbases(GalacticSession& s, eng::Group* g) {
  for (size_t i = 0; i < s.sector.starbases.size(); ++i) {
    auto& o = s.sector.starbases[i];
    auto pos = o ? o->pos() : std::nullopt;
    // Entries without an object, a position or a sprite are passed over, yet they still count for
    // the slot number, since the icon name comes from the index.
    if (!pos || !o->sprite) continue;
    eng::Vec2 c = onChart(*pos);
    if (o->type == Kind::sun) {
      if (!s.sector.sunSheet) continue;
      auto sun = eng::newImageFromSheet(g, s.sector.sunSheet, 1, 48, 48);
      sun->x = c.x;
      sun->y = c.y;
      continue;
    }
    if (o->type == Kind::cargo) {
      dot(g, c, 1, {0, 1, 0, 0.6f});
      continue;
    }
    if (!pressable(o->type.kind) || !sheetFor(s, o->type.kind)) continue;
    bool ship = o->type == Kind::ship;
    // Slots count from 1, as the navigation target reads them.
    std::string name = "b" + std::to_string(i + 1);
    gui::ImageOptions im;
    im.sheet = sheetFor(s, o->type.kind);
    im.frame = std::max(1, o->sprite->frame());
    // Half the icon's size comes off to centre it on the object: 15 and 7 for a 30 by 14 ship, 10
    // and 10 for the others.
    im.x = gui::Len(c.x - (ship ? 15 : 10));
    im.y = gui::Len(c.y - (ship ? 7 : 10));
    im.width = gui::Len(ship ? 30.f : 20.f);
    im.height = gui::Len(ship ? 14.f : 20.f);
    im.scale = 1;
    // A wormhole's icon is as faint as its sprite in the sector at this moment, and it gets no
    // name.
    im.opacity = o->type == Kind::wormhole ? o->sprite->alpha : 1.f;
    gui::newImage(name, g, im);
    work().icons.push_back(name);
    if (o->type == Kind::wormhole || o->realname.empty()) continue;
    placeName(g, o->realname, c.x + (ship ? 16 : 11), c.y + (ship ? 3 : 5));
  }
}

void drawDots(GalacticSession& s, eng::Group* g) {
  for (auto& o : s.sector.enemy)
    if (auto p = o ? o->pos() : std::nullopt; p && o->type == Kind::enemy && !o->isdead)
      dot(g, onChart(*p), 2, {1, 0, 0, 0.6f});
  for (auto& o : s.sector.traffic)
    if (auto p = o ? o->pos() : std::nullopt; p && o->accelerate) dot(g, onChart(*p), 2, {0, 1, 0, 0.6f});
  for (auto& o : s.sector.asteroids)
    if (auto p = o ? o->pos() : std::nullopt) dot(g, onChart(*p), 0.8f, {0, 0.9f, 0.9f, 0.7f});
  for (auto& o : s.sector.mines)
    if (auto p = o ? o->pos() : std::nullopt) dot(g, onChart(*p), 0.8f, {0.6f, 0.1f, 0.1f, 0.8f});
}

eng::DisplayPtr drawBlip(GalacticSession& s, eng::Group* g) {
  auto blip = eng::newImageRect(g, "images/playermap.png", 15, 14);
  blip->name = "playblip";
  if (s.ship.player) {
    blip->x = s.ship.player->x / SX - 2;
    blip->y = s.ship.player->y / SY;
    blip->rotation = s.ship.player->rotation;
  }
  return blip;
}

}  // namespace

eng::Vec2 chartWarpTarget() { return work().warpTarget; }

void showWindowChart() {
  auto& s = session();
  // Each of these states keeps the chart shut, without a message. The showchart flag set just
  // below blocks a second opening until closeWindowChart clears it.
  if (s.play.pausemap || s.ship.energy < 5 || s.windows.showchart || warpUnderWay() || s.play.holecollision || s.windows.smessage || s.play.theend ||
      s.play.theygotme)
    return;
  s.windows.showchart = true;
  gui::WindowOptions w;
  w.width = "88%";
  w.height = "97%";
  w.margin = 4;
  w.closeButton = true;
  w.onClose = [](const gui::Event&) {
    if (hasSession()) closeWindowChart();
  };
  auto* row = s.content ? s.content->sectorName(currentSector()) : nullptr;
  w.caption = (row ? row->name : std::string()) + " " + frame::tr("Sector");
  gui::newWindow("WIN_CHART", {}, w);

  auto& st = work();
  st.icons.clear();
  // A press on the marker before an icon is picked must resolve to nothing, not to an icon chosen
  // on the last opening.
  st.chosen.clear();
  st.content = eng::newGroup(nullptr);
  CentredContent shown = centredContent(st.content.get(), "WIN_CHART", CHART_W, CHART_H, 0.98f);
  eng::Group* g = shown.inner;
  picture(g, "images/" + std::to_string(currentSector()) + ".jpg");
  picture(g, "images/grid.png");
  drawStarbases(s, g);
  drawDots(s, g);
  auto blip = drawBlip(s, g);
  gui::ImageOptions mark;
  mark.picture = "images/maptarget.png";
  mark.x = gui::Len(0.f);
  mark.y = gui::Len(0.f);
  mark.width = mark.height = gui::Len(30.f);
  mark.scale = 1;
  mark.opacity = 0;
  gui::newImage("mapTarget", g, mark);
  // The marker was made after the blip, so the blip is raised again to stay visible where the two
  // overlap.
  blip->toFront();

  gui::ScrollViewOptions v = pictureView(st.content, "98%");
  // The view takes every touch on the chart and names what lies under it:
  // an icon is chosen, the marker stands for the icon it covers, and
  // anything else clears the navigation target only.
  v.onPress = [](const gui::Event& e) {
    if (!hasSession()) return;
    auto& f = work();
    std::string target = e.target == "mapTarget" ? f.chosen : e.target;
    if (!target.empty() && std::find(f.icons.begin(), f.icons.end(), target) != f.icons.end()) {
      mapObjectPressed(target);
      gui::setEnabled("CMD_WARP", true);
    } else {
      session().play.navPoint = 0;
    }
  };
  gui::newScrollView("MY_SCROLLVIEW", "WIN_CHART", v);

  // Made last so that no icon near the chart's foot covers it.
  gui::ButtonOptions warp;
  warp.caption = frame::tr("ENGAGE WARP DRIVE");
  warp.y = "bottom";
  warp.width = "100%";
  warp.height = "20%";
  // Stays off until an icon is pressed, because warpTarget is not reset on opening and may still
  // hold an earlier choice. Closing leaves it alone too, so the handler below can read it
  // afterwards.
  warp.enabled = false;
  warp.onPress = [](const gui::Event&) {
    if (!hasSession()) return;
    closeWindowChart();
    engageWarp(work().warpTarget.x, work().warpTarget.y);
  };
  gui::newButton("CMD_WARP", "WIN_CHART", warp);

  if (s.sector.tileMap && s.ship.player) s.sector.tileMap->stopGlide(s.ship.player);
  after(300, [] {
    if (hasSession() && (session().play.theend || session().play.theygotme)) closeWindowChart();
  });
  // The first view shows the ship's part of the chart.
  if (auto vb = gui::bounds("MY_SCROLLVIEW")) {
    eng::Vec2 at = shown.shown(blip->x, blip->y);
    // Centres the view on the blip, held within the content. With content 700 wide, a view 400
    // wide and the blip at 650, 650 - 200 = 450 is cut to 300; the inner max keeps the upper bound
    // at 0 when the content is narrower than the view.
    gui::setScrollPosition("MY_SCROLLVIEW", std::clamp(at.x - vb->w / 2, 0.f, std::max(0.f, shown.width - vb->w)),
                           std::clamp(at.y - vb->h / 2, 0.f, std::max(0.f, shown.height - vb->h)));
  }
}

void mapObjectPressed(const std::string& widget) {
  // Accepts names shaped like b12, from which atoi reads slot 12; a lone b or another first letter
  // is ignored.
  if (widget.size() < 2 || widget[0] != 'b') return;
  auto& s = session();
  int slot = std::atoi(widget.c_str() + 1);
  auto pos = gui::position(widget);
  s.play.navPoint = slot;
  if (!pos) return;
  work().chosen = widget;
  // An object near the top or left edge would otherwise send the ship off
  // the map; the right and bottom edges are kept for the same reason.
  float w = s.sector.tileMap ? s.sector.tileMap->mapWidth() : 64000, h = s.sector.tileMap ? s.sector.tileMap->mapHeight() : 64000;
  // With a 64000 wide map, an icon at x 5 gives 650 and is raised to 1024, and one at 495 gives
  // 64350 and is cut to 64000. Taking the larger of HOP_SPREAD and the map size keeps the upper
  // bound from dropping below the lower, which std::clamp requires.
  work().warpTarget = {std::clamp(pos->x * SX, HOP_SPREAD, std::max(HOP_SPREAD, w)),
                std::clamp(pos->y * SY, HOP_SPREAD, std::max(HOP_SPREAD, h))};
  if (gui::exists("mapTarget")) {
    auto* o = at(s.sector.starbases, slot);
    bool ship = o && o->type == Kind::ship;
    gui::setSize("mapTarget", gui::Len(20.f), gui::Len(ship ? 14.f : 20.f));
    gui::setPosition("mapTarget", pos->x, pos->y);
    gui::setOpacity("mapTarget", 1);
  }
}

// Widgets are checked before they are destroyed, as the close button, the warp button and the
// timed check all lead here. Clearing showchart comes last and lets the chart open again.
void closeWindowChart() {
  for (auto& n : work().icons)
    if (gui::exists(n)) gui::destroy(n);
  work().icons.clear();
  if (gui::exists("mapTarget")) gui::destroy("mapTarget");
  if (gui::exists("WIN_CHART")) gui::destroy("WIN_CHART");
  if (work().content) work().content->clear();
  work().content.reset();
  if (hasSession()) session().windows.showchart = false;
}

}  // namespace galactic
