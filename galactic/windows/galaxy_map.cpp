#include "galactic/windows/galaxy_map.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/display.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "galactic/session.h"
#include "galactic/windows/centred_content.h"
#include "galactic/travel/warp.h"
#include "galactic/windows/notice.h"

namespace galactic {

namespace {

constexpr int REACHABLE = 116, CHOSEN = 115, CLOSED = 117;
constexpr float MAP_SIZE = 500;
// The window's working values: the session's, so each visit starts them fresh.
auto& work() { return session().windows.galaxyMap; }

std::string labelName(int i) { return "s" + std::to_string(i); }

bool freed(int sector) {
  return frame::SettingsView(frame::app().mySettings).perObjectFlag("unlockedSystems", sector);
}

// The label under a point of the screen, 0 none. Neighbouring labels
// overlap, so of those under the point the one whose middle is nearest wins:
// a tap on a name chooses that name, not the one drawn over its edge.
int labelAt(float x, float y) {
  int best = 0;
  float bestD = 0;
  for (int i = 1; i <= 39; ++i) {
    auto b = gui::bounds(labelName(i));
    if (!b || !b->contains(x, y)) continue;
    float d = std::hypot(b->x + b->w / 2 - x, b->y + b->h / 2 - y);
    if (!best || d < bestD) best = i, bestD = d;
  }
  return best;
}

}  // namespace

// The middle of the label's icon, which sits at its left as a square of its
// height: the kit's scale changes the label's size, so fixed offsets would
// miss it on some screens.
std::optional<eng::Vec2> routeJoint(const std::string& label) {
  auto at = gui::position(label);
  auto b = gui::bounds(label);
  if (!at || !b) return std::nullopt;
  // The bounds are on the screen; the map's group is scaled.
  float scale = 1;
  if (auto d = eng::rt().stage().findByName(label); d && d->parent()) {
    auto w = d->parent()->worldTransform();
    scale = std::max(1e-3f, std::sqrt(w.c * w.c + w.d * w.d));
  }
  float side = b->h / scale;
  return eng::Vec2{at->x + side / 2, at->y + side / 2};
}

int chosenSector() { return work().newsector; }

void showGalacticMap() {
  auto& s = session();
  if (gui::exists("WIN_MAP")) return;
  work().selectedSector.clear();
  work().newsector = 0;
  playNamed("buttonsound");
  gui::WindowOptions w;
  w.x = gui::Len(0.f);
  w.y = gui::Len(0.f);
  w.width = "100%";
  w.height = "100%";
  w.margin = 4;
  w.closeButton = true;
  w.caption = frame::tr("Galactic Map");
  w.onClose = [](const gui::Event&) {
    if (hasSession()) closeWindowMap();
  };
  gui::newWindow("WIN_MAP", {}, w);
  auto& st = work();
  st.content = eng::newGroup(nullptr);
  CentredContent shown = centredContent(st.content.get(), "WIN_MAP", MAP_SIZE, MAP_SIZE, 0.99f);
  eng::Group* g = shown.inner;
  auto pic = eng::newImageRect(g, "images/galacticmap.jpg", MAP_SIZE, MAP_SIZE);
  pic->anchorX = pic->anchorY = 0;
  pic->x = pic->y = 0;
  auto routes = eng::newGroup(g);
  int here = currentSector();
  const SectorNameRow* hereRow = nullptr;
  std::optional<eng::Vec2> previous;
  for (int i = 1; i <= 39; ++i) {
    auto* row = s.content ? s.content->sectorName(i) : nullptr;
    if (!row) {
      previous.reset();
      continue;
    }
    if (i == here) hereRow = row;
    bool reachable = freed(i) || (i > 1 && freed(i - 1));
    gui::ButtonOptions b;
    b.x = gui::Len(float((row->mapX - 65) / 2.03));
    b.y = gui::Len(float((row->mapY - 50) / 2.05));
    // In the map's own units, narrower than the spacing of neighbouring
    // sectors: the map's group is scaled as a whole.
    b.width = gui::Len(72.f);
    b.scale = 1;
    b.fontSize = 7;
    b.caption = row->name;
    b.icon = reachable ? REACHABLE : CLOSED;
    // A name over the picture with a dark edge, not a plate that would hide it.
    b.border = gui::Border{"normal", 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}};
    b.captionEdge = true;
    // Sectors not yet freed are dimmed, not so far that their names fade
    // into the galaxy's bright core.
    b.opacity = i == here || freed(i) ? 1.f : 0.75f;
    gui::newButton(labelName(i), g, b);
    std::optional<eng::Vec2> end = routeJoint(labelName(i));
    if (reachable && i > 1 && previous && end) {
      auto l = eng::newLine(routes.get(), previous->x, previous->y, end->x, end->y);
      l->strokeWidth = 2;
      l->stroke = {0.55f, 0.8f, 1, 0.5f};
    }
    previous = end;
  }
  eng::Vec2 hereAt{0, 0};
  if (hereRow) {
    // Just above the sector's name, pointing down at it, clear of its letters.
    hereAt = {float((hereRow->mapX - 65) / 2.03), float((hereRow->mapY - 50) / 2.05)};
    auto at = gui::position(labelName(here));
    auto b = gui::bounds(labelName(here));
    auto ship = eng::newImageRect(g, "images/playermap.png", 10, 10);
    ship->name = "labelship";
    ship->rotation = 90;
    ship->x = hereAt.x + 36;
    ship->y = hereAt.y + 8;
    if (at && b) {
      float h = b->h / shown.scale;
      ship->x = at->x + b->w / shown.scale / 2;
      ship->y = at->y + h / 2 - 12;
    }
  }

  gui::ScrollViewOptions v = pictureView(st.content, "99%");
  // The view takes every touch on the map, so a label's press comes from it.
  v.onPress = [](const gui::Event& e) {
    if (!hasSession()) return;
    if (int i = labelAt(e.x, e.y)) sectorLabelPressed(i);
  };
  gui::newScrollView("MY_SCROLLVIEW", "WIN_MAP", v);
  if (hereRow)
    if (auto vb = gui::bounds("MY_SCROLLVIEW")) {
      eng::Vec2 at = shown.shown(hereAt.x, hereAt.y);
      gui::setScrollPosition("MY_SCROLLVIEW", std::clamp(at.x - vb->w / 2, 0.f, std::max(0.f, shown.width - vb->w)),
                             std::clamp(at.y - vb->h / 2, 0.f, std::max(0.f, shown.height - vb->h)));
    }
  gui::ButtonOptions warp;
  warp.caption = frame::tr("ENGAGE WARP DRIVE");
  warp.y = "bottom";
  warp.width = "100%";
  warp.height = "20%";
  warp.enabled = false;
  warp.onPress = [](const gui::Event&) {
    if (!hasSession() || work().newsector < 1) return;
    auto& ss = session();
    double cost = warpCost(currentSector(), work().newsector, ss.ship.maxenergy);
    if (ss.ship.energy - cost < 400) {
      showMessage("We don't have enough energy to warp this distance.");
      return;
    }
    int to = work().newsector;
    closeWindowMap();
    engageWarp(1000, 1000, to);
  };
  gui::newButton("CMD_WARP", "WIN_MAP", warp);
  after(300, [] {
    if (hasSession() && (session().play.theend || session().play.theygotme)) closeWindowMap();
  });
}

void sectorLabelPressed(int sector) {
  std::string name = labelName(sector);
  if (!gui::exists(name)) return;
  if (gui::icon(name) == REACHABLE && !warpUnderWay()) {
    work().newsector = sector;
    if (sector != currentSector()) {
      if (!work().selectedSector.empty() && gui::exists(work().selectedSector)) gui::setIcon(work().selectedSector, REACHABLE);
      work().selectedSector = name;
      gui::setIcon(name, CHOSEN);
      gui::setEnabled("CMD_WARP", true);
    } else {
      gui::setEnabled("CMD_WARP", false);
    }
  } else if (gui::exists("CMD_WARP")) {
    gui::setEnabled("CMD_WARP", false);
  }
  playNamed("buttonsound");
}

void closeWindowMap() {
  for (int i = 1; i <= 39; ++i)
    if (gui::exists(labelName(i))) gui::destroy(labelName(i));
  if (gui::exists("WIN_MAP")) gui::destroy("WIN_MAP");
  if (work().content) work().content->clear();
  work().content.reset();
  if (hasSession()) session().windows.showchart = false;
}

}  // namespace galactic
