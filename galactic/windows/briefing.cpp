/*
 * Shows the running mission's text above a scrollable map of the sector, and starts the mission
 * when that window is first closed. Opening builds the map in layers, from the background picture
 * and route lines up to the stations, the ship and the nav icons. World positions are divided by
 * 130 to fit the map. The session holds the map group and the names of the icon widgets from
 * opening to closing, and closing uses them to take the map apart. The mission's missionshown flag
 * separates the first close from later ones.
 */
#include "galactic/windows/briefing.h"

#include <algorithm>
#include <string>

#include "engine/display.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/translations.h"
#include "galactic/world/factory.h"
#include "galactic/missions/running.h"
#include "galactic/session.h"
#include "galactic/services/status.h"

namespace galactic {

namespace {

// The briefing map draws the sector at 1/130 on both axes.
constexpr float SCALE = 130;
// At 130 world units to one map unit, the map covers 65000 by 78000 world units.
constexpr float MAP_W = 500, MAP_H = 600;
const char* const FONT = "nasalization Rg";

// The window's working values: the session's, so each visit starts them fresh.
auto& work() { return session().windows.briefing; }

// Both the route lines and the nav icons are chosen by this test, so a row gets either both or
// neither.
bool navKind(Kind k) { return k == Kind::beacon || k == Kind::cargo || k == Kind::missionCargo || k == Kind::pirate; }

eng::Vec2 onMap(eng::Vec2 world) { return {world.x / SCALE, world.y / SCALE}; }
// The middle of a 20 by 20 icon placed at a world point.
eng::Vec2 iconMiddle(eng::Vec2 world) { return {world.x / SCALE + 10, world.y / SCALE + 10}; }

void label(eng::Group* g, const std::string& text, float x, float y, eng::Color c, float anchorX, float anchorY) {
  if (text.empty()) return;
  auto t = eng::newText(g, text, x, y, FONT, 9);
  t->anchorX = anchorX;
  t->anchorY = anchorY;
  t->setFillColor(c.r, c.g, c.b, c.a);
}

// Widgets are found by name, so one left over under the same name is destroyed first. The name is
// then recorded for closeWindowMission to destroy. A missing sheet skips the icon, and frames
// below 1 become 1.
void icon(eng::Group* g, const std::string& name, const eng::SheetPtr& sheet, int frame, float x, float y, float w,
          float h) {
  if (!sheet) return;
  gui::ImageOptions im;
  im.sheet = sheet;
  im.frame = std::max(1, frame);
  im.x = gui::Len(x);
  im.y = gui::Len(y);
  im.width = gui::Len(w);
  im.height = gui::Len(h);
  im.scale = 1;
  if (gui::exists(name)) gui::destroy(name);
  gui::newImage(name, g, im);
  work().icons.push_back(name);
}

// Draws each living object of the starbases list that has a sprite, using the frame the sprite
// shows now. Names come from the position in the list, so skipped entries leave gaps and the first
// is "a1".
void drawStations(eng::Group* g) {
  auto& s = session();
  const eng::Color white{1, 1, 1, 1}, paleBlue{0.6f, 0.8f, 1, 1};
  for (size_t i = 0; i < s.sector.starbases.size(); ++i) {
    auto& o = s.sector.starbases[i];
    if (!o || !o->alive() || !o->sprite) continue;
    eng::Vec2 p = onMap(*o->pos());
    int frame = o->sprite->frame();
    std::string name = "a" + std::to_string(i + 1);
    const Kind t = o->type.kind;
    if (t == Kind::base || t == Kind::shipyard) {
      // Bases and shipyards are centred on their point, while the other icons have their top left
      // corner there. For the world point 13000, 26000 a base covers 90 to 110 across, and a
      // jumpgate 100 to 120.
      icon(g, name, s.sector.baseSheet, frame, p.x - 10, p.y - 10, 20, 20);
      label(g, o->realname, p.x + 12, p.y, white, 0, 0.5f);
    } else if (t == Kind::jumpgate) {
      icon(g, name, s.sector.baseSheet, frame, p.x, p.y, 20, 20);
      label(g, o->realname, p.x + 10, p.y - 2, paleBlue, 0.5f, 1);
    } else if (t == Kind::wormhole && o->sprite->alpha >= 1) {
      icon(g, name, s.sector.baseSheet, frame, p.x, p.y, 20, 20);
    } else if (t == Kind::planet) {
      icon(g, name, s.sector.planetSheet, frame, p.x, p.y, 25, 25);
      label(g, o->realname, p.x + 12.5f, p.y - 2, paleBlue, 0.5f, 1);
    } else if (t == Kind::ship) {
      icon(g, name, s.sector.shipSheet, frame, p.x, p.y, 30, 15);
      label(g, o->realname, p.x + 15, p.y - 2, paleBlue, 0.5f, 1);
    } else if (t == Kind::civvy) {
      // Turned as it flies, which an image widget cannot show: a picture of the same name.
      if (!s.sector.civvySheet) continue;
      auto c = eng::newImageFromSheet(g, s.sector.civvySheet, std::max(1, frame), 30, 15);
      c->name = name;
      // Half of 30 by 15 is added because the picture is placed by its middle; it then fills the
      // same box as a ship icon.
      c->x = p.x + 15;
      c->y = p.y + 7.5f;
      c->rotation = o->sprite->rotation;
    } else if (t == Kind::sun && s.sector.sunSheet) {
      auto sun = eng::newImageFromSheet(g, s.sector.sunSheet, 1, 45, 45);
      sun->anchorX = sun->anchorY = 0;
      sun->x = p.x;
      sun->y = p.y;
    }
  }
}

// Returns the blip because its position is where the route starts. With no ship position to read,
// both pictures go to the middle of the map, 250, 300.
eng::DisplayPtr drawPlayer(eng::Group* g) {
  auto& s = session();
  eng::Vec2 me{MAP_W / 2, MAP_H / 2};
  float heading = 0;
  if (s.ship.player && s.ship.player->position()) {
    me = onMap(*s.ship.player->position());
    heading = s.ship.player->rotation;
  }
  if (s.sector.playerSheet) {
    // Each ship's frames start eight after the last one's: ship 1 uses frame 1, ship 2 frame 9,
    // ship 3 frame 17.
    auto ship = eng::newImageFromSheet(g, s.sector.playerSheet, 8 * currentShipIndex() - 7, 30, 15);
    ship->x = me.x;
    ship->y = me.y;
    ship->rotation = heading;
  }
  auto blip = eng::newImageRect(g, "images/playermap.png", 15, 14);
  blip->name = "playblip";
  blip->x = me.x + 15;
  blip->y = me.y + 7;
  blip->rotation = heading;
  return blip;
}

void drawRoute(eng::Group* g, eng::Group* lines, eng::Vec2 blip) {
  auto& s = session();
  auto rows = s.content->missionSpawns(s.mission.missionID);
  if (rows.empty()) return;
  // A zero coordinate means the point is not chosen yet. The new point is stored in the mission,
  // so reopening the window shows the same route.
  if (s.mission.missionX == 0 || s.mission.missionY == 0) {
    auto p = generateMissionCoords();
    s.mission.missionX = p.x, s.mission.missionY = p.y;
  }
  if (s.mission.missionX2 == 0 || s.mission.missionY2 == 0) {
    auto p = generateMissionCoords();
    s.mission.missionX2 = p.x, s.mission.missionY2 = p.y;
  }
  RouteInput in;
  in.blip = blip;
  in.point = {float(s.mission.missionX), float(s.mission.missionY)};
  in.second = {float(s.mission.missionX2), float(s.mission.missionY2)};
  in.step = s.mission.missionStep;
  // The giver stays empty when its planet is not alive in this sector, and routeLines then uses
  // the mission point instead.
  if (s.mission.missionPlanetID > 0)
    for (auto& o : s.sector.starbases)
      if (o && o->id == s.mission.missionPlanetID && o->alive()) {
        in.giver = *o->pos();
        break;
      }
  for (const RouteLine& r : routeLines(rows, in)) {
    auto l = eng::newLine(lines, r.from.x, r.from.y, r.to.x, r.to.y);
    l->strokeWidth = 2;
    l->stroke = {0.2f, 1, 0.3f, 0.5f};
  }
  const auto& all = s.content->tables().missionSpawns;
  eng::Vec2 at = onMap(in.point);
  for (const MissionSpawnRow* row : rows) {
    const Kind kind = kindOf(row->kind);
    if (!navKind(kind)) continue;
    // The row's place in the whole spawn table, counted from 1, gives each icon its own name: the
    // fifth row becomes "m5". The subtraction is valid only while the rows point into that same
    // table.
    size_t place = size_t(row - all.data()) + 1;
    icon(g, "m" + std::to_string(place), s.sector.miscSheet, kind == Kind::cargo ? 41 : 54, at.x, at.y, 20, 20);
    label(g, row->label, at.x + 10, at.y - 2, {1, 0.9f, 0.2f, 1}, 0.5f, 1);
  }
}

}  // namespace

// With the blip at 40, 50 and the mission point at 13000, 26000, the first line runs from 40, 50
// to 110, 210, the middle of the nav icon. The blip is not divided, being in map units already.
// Rows that are null or not of a nav kind are passed over and do not count as the first.
std::vector<RouteLine> routeLines(const std::vector<const MissionSpawnRow*>& rows, const RouteInput& in) {
  std::vector<RouteLine> out;
  for (const MissionSpawnRow* row : rows) {
    if (!row || !navKind(kindOf(row->kind))) continue;
    if (out.empty()) out.push_back({in.blip, iconMiddle(in.step > 1 && in.giver ? *in.giver : in.point)});
    else out.push_back({iconMiddle(in.point), iconMiddle(in.second)});
  }
  return out;
}

// Does nothing when the window is already open, no mission is running or the mission has no row.
// Only the row's number and step count are written to the mission here; starting it is left to
// closeWindowMission.
void showWindowMission() {
  auto& s = session();
  if (gui::exists("WIN_MISSIONS") || s.mission.missionID < 1 || !s.content) return;
  int index = s.content->missionRowNumber(s.mission.missionID);
  const MissionRow* row = s.content->mission(index);
  if (!row) return;
  s.mission.missionIndex = index;
  s.mission.missionSteps = row->steps;

  gui::WindowOptions w;
  w.width = "88%";
  w.height = "98%";
  w.caption = "Mission - " + row->title;
  w.closeButton = true;
  w.onClose = [](const gui::Event&) {
    if (hasSession()) closeWindowMission();
  };
  gui::newWindow("WIN_MISSIONS", {}, w);

  gui::TextBoxOptions t;
  t.x = "2%";
  t.y = "1%";
  t.width = "96%";
  t.height = "16%";
  t.fontSize = 14;
  t.text = gui::lineBreaks(row->briefing);
  gui::newTextBox("TXT_DESC3", "WIN_MISSIONS", t);

  auto& st = work();
  st.icons.clear();
  st.map = eng::newGroup(nullptr);
  // A view wider than the map shows it in the middle rather than at one side.
  float viewW = MAP_W, left = 0;
  // The text box takes 96% of the window and the scroll view 97%, so the view's width follows from
  // the box's: 960 gives 1000 for the window and 970 for the view. The map then starts at (970 -
  // 500) / 2 = 235.
  if (auto tb = gui::bounds("TXT_DESC3")) viewW = tb->w / 0.96f * 0.97f;
  if (viewW > MAP_W) {
    left = (viewW - MAP_W) / 2;
    // The transparent rectangle makes the content as wide as the view, leaving equal room on both
    // sides of the map.
    auto spacer = eng::newRect(st.map.get(), 0, 0, viewW, MAP_H);
    spacer->anchorX = spacer->anchorY = 0;
    spacer->setFillColor(0, 0, 0, 0);
  }
  auto inner = eng::newGroup(st.map.get());
  inner->x = left;
  eng::Group* g = inner.get();
  auto place = [](const eng::DisplayPtr& d) {
    d->anchorX = d->anchorY = 0;
    d->x = d->y = 0;
  };
  place(eng::newImageRect(g, "images/" + std::to_string(currentSector()) + ".jpg", MAP_W, MAP_H));
  // This group is created before the grid, so the route lines lie under it although drawRoute
  // fills the group later.
  auto lines = eng::newGroup(g);
  place(eng::newImageRect(g, "images/grid.png", MAP_W, MAP_H));
  drawStations(g);
  auto blipImage = drawPlayer(g);
  eng::Vec2 blip{blipImage->x, blipImage->y};
  drawRoute(g, lines.get(), blip);
  blipImage->toFront();
  // Moved only after drawRoute, whose lines lie inside the shifted group. The scroll position
  // below is measured from the edge of the whole content.
  blip.x += left;

  gui::ScrollViewOptions v;
  v.x = "center";
  v.y = "18%";
  v.width = "97%";
  v.height = "80%";
  v.content = st.map;
  v.direction = "both";
  v.scrollBars = true;
  gui::newScrollView("MY_SCROLLVIEW2", "WIN_MISSIONS", v);
  // The first view shows the ship's part of the map.
  if (auto vb = gui::bounds("MY_SCROLLVIEW2"))
    gui::setScrollPosition("MY_SCROLLVIEW2", std::clamp(blip.x - vb->w / 2, 0.f, std::max(0.f, viewW - vb->w)),
                           std::clamp(blip.y - vb->h / 2, 0.f, std::max(0.f, MAP_H - vb->h)));
}

// The icon widgets are destroyed by name before the map group that holds them is cleared. With no
// window open the call returns at once, so it cannot start a mission by mistake.
void closeWindowMission() {
  if (!gui::exists("WIN_MISSIONS")) return;
  auto& st = work();
  for (auto& n : st.icons)
    if (gui::exists(n)) gui::destroy(n);
  st.icons.clear();
  if (st.map) st.map->clear();
  st.map.reset();
  gui::destroy("WIN_MISSIONS");
  if (gui::exists("WIN_PLANET")) gui::destroy("WIN_PLANET");
  auto& s = session();
  // The mission starts only once; closing a reopened map ends here.
  if (s.mission.missionshown) return;
  updateStatus(frame::tr("Mission Accepted, Let's go!"));
  s.mission.missionshown = true;
  // The step is set and the old enemies are cleared before spawnMissionStep, so the first step's
  // objects are not cleared with them.
  s.mission.missionStep = 1;
  clearEnemiesfromMap();
  spawnMissionStep();
}

}  // namespace galactic
