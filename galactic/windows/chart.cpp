#include "galactic/windows/chart.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/translations.h"
#include "galactic/session.h"
#include "galactic/warp.h"
#include "galactic/world_objects.h"

namespace galactic {

namespace {

constexpr float SX = 130, SY = 110;
// The hop lands up to 1024 units left of and above the target.
constexpr float HOP_SPREAD = 1024;
// Working values of this module, kept per runtime (see Runtime::perRuntime).
struct FileState {
  eng::Vec2 warpTarget{0, 0};
  std::vector<std::string> icons;
};
FileState& fileState() { return eng::rt().perRuntime<FileState>("galactic.windows.chart"); }

bool pressable(const std::string& type) {
  static const char* kinds[] = {"base", "shipyard", "funbase", "sgate", "gate", "wormhole", "planet", "ship"};
  return std::find_if(std::begin(kinds), std::end(kinds), [&](const char* k) { return type == k; }) != std::end(kinds);
}

eng::SheetPtr sheetFor(const GalacticSession& s, const std::string& type) {
  if (type == "planet") return s.planetSheet;
  if (type == "ship") return s.shipSheet;
  return s.baseSheet;
}

}  // namespace

eng::Vec2 chartWarpTarget() { return fileState().warpTarget; }

void showWindowChart() {
  auto& s = session();
  if (s.pausemap || s.energy < 5 || s.showchart || warpUnderWay() || s.holecollision || s.smessage || s.theend ||
      s.theygotme)
    return;
  s.showchart = true;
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

  fileState().icons.clear();
  for (size_t slot = 0; slot < s.starbases.size(); ++slot) {
    auto& o = s.starbases[slot];
    if (!o || !o->alive() || !o->sprite || !pressable(o->type)) continue;
    bool ship = o->type == "ship";
    gui::ImageOptions im;
    im.sheet = sheetFor(s, o->type);
    im.frame = std::max(1, o->sprite->frame());
    im.x = gui::Len(o->sprite->x / SX - (ship ? 15 : 10));
    im.y = gui::Len(o->sprite->y / SY - (ship ? 7 : 10));
    im.width = gui::Len(ship ? 30.f : 20.f);
    im.height = gui::Len(ship ? 14.f : 20.f);
    im.opacity = o->type == "wormhole" ? o->sprite->alpha : 1.f;
    std::string name = "b" + std::to_string(slot);
    im.onPress = [name](const gui::Event&) {
      if (!hasSession()) return;
      mapObjectPressed(name);
      gui::setEnabled("CMD_WARP", true);
    };
    gui::newImage(name, "WIN_CHART", im);
    fileState().icons.push_back(name);
  }
  gui::ImageOptions mark;
  mark.picture = "images/maptarget.png";
  mark.x = gui::Len(0.f);
  mark.y = gui::Len(0.f);
  mark.width = mark.height = gui::Len(30.f);
  mark.opacity = 0;
  gui::newImage("mapTarget", "WIN_CHART", mark);

  // Made last so that no icon near the chart's foot covers it.
  gui::ButtonOptions warp;
  warp.caption = frame::tr("ENGAGE WARP DRIVE");
  warp.y = "bottom";
  warp.width = "100%";
  warp.height = "20%";
  warp.enabled = false;
  warp.onPress = [](const gui::Event&) {
    if (!hasSession()) return;
    closeWindowChart();
    engageWarp(fileState().warpTarget.x, fileState().warpTarget.y);
  };
  gui::newButton("CMD_WARP", "WIN_CHART", warp);

  after(300, [] {
    if (hasSession() && (session().theend || session().theygotme)) closeWindowChart();
  });
}

void mapObjectPressed(const std::string& widget) {
  if (widget.size() < 2 || widget[0] != 'b') return;
  auto& s = session();
  int slot = std::atoi(widget.c_str() + 1);
  auto pos = gui::position(widget);
  s.navPoint = slot;
  if (!pos) return;
  // An object near the top or left edge would otherwise send the ship off
  // the map; the right and bottom edges are kept for the same reason.
  float w = s.tileMap ? s.tileMap->mapWidth() : 64000, h = s.tileMap ? s.tileMap->mapHeight() : 64000;
  fileState().warpTarget = {std::clamp(pos->x * SX, HOP_SPREAD, std::max(HOP_SPREAD, w)),
                std::clamp(pos->y * SY, HOP_SPREAD, std::max(HOP_SPREAD, h))};
  if (gui::exists("mapTarget")) {
    gui::setPosition("mapTarget", pos->x, pos->y);
    gui::setOpacity("mapTarget", 1);
  }
}

void closeWindowChart() {
  for (auto& n : fileState().icons)
    if (gui::exists(n)) gui::destroy(n);
  fileState().icons.clear();
  if (gui::exists("mapTarget")) gui::destroy("mapTarget");
  if (gui::exists("WIN_CHART")) gui::destroy("WIN_CHART");
  if (hasSession()) session().showchart = false;
}

}  // namespace galactic
