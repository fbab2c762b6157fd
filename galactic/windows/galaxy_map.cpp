#include "galactic/windows/galaxy_map.h"

#include <cmath>

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "galactic/session.h"
#include "galactic/warp.h"
#include "galactic/windows/notice.h"

namespace galactic {

namespace {

constexpr int REACHABLE = 116, CHOSEN = 115, CLOSED = 117;
// Working values of this module, kept per runtime (see Runtime::perRuntime).
struct FileState {
  int newsector = 0;
  std::string selectedSector;
};
FileState& fileState() { return eng::rt().perRuntime<FileState>("galactic.windows.galaxy_map"); }

std::string labelName(int i) { return "s" + std::to_string(i); }

double freed(int sector) {
  return frame::SettingsView(frame::app().mySettings).perObject("unlockedSystems", sector);
}

}  // namespace

int chosenSector() { return fileState().newsector; }

void showGalacticMap() {
  auto& s = session();
  if (gui::exists("WIN_MAP")) return;
  fileState().selectedSector.clear();
  fileState().newsector = 0;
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
  int here = currentSector();
  for (int i = 1; i <= 39; ++i) {
    auto* row = s.content ? s.content->sectorName(i) : nullptr;
    if (!row) continue;
    bool reachable = freed(i) > 0 || (i > 1 && freed(i - 1) > 0);
    gui::ButtonOptions b;
    b.x = gui::Len(float((row->mapX - 65) / 2.03));
    b.y = gui::Len(float((row->mapY - 50) / 2.05));
    b.width = gui::Len(72.f);  // narrower than the spacing of neighbouring sectors
    b.fontSize = 7;
    b.caption = row->name;
    b.icon = reachable ? REACHABLE : CLOSED;
    b.opacity = i == here || freed(i) >= 1 ? 1.f : 0.5f;
    b.onPress = [i](const gui::Event&) {
      if (hasSession()) sectorLabelPressed(i);
    };
    gui::newButton(labelName(i), "WIN_MAP", b);
  }
  gui::ButtonOptions warp;
  warp.caption = frame::tr("ENGAGE WARP DRIVE");
  warp.y = "bottom";
  warp.width = "100%";
  warp.height = "20%";
  warp.enabled = false;
  warp.onPress = [](const gui::Event&) {
    if (!hasSession() || fileState().newsector < 1) return;
    auto& ss = session();
    double cost = warpCost(currentSector(), fileState().newsector, ss.maxenergy);
    if (ss.energy - cost < 400) {
      showMessage("We don't have enough energy to warp this distance.");
      return;
    }
    int to = fileState().newsector;
    closeWindowMap();
    engageWarp(1000, 1000, to);
  };
  gui::newButton("CMD_WARP", "WIN_MAP", warp);
  after(300, [] {
    if (hasSession() && (session().theend || session().theygotme)) closeWindowMap();
  });
}

void sectorLabelPressed(int sector) {
  std::string name = labelName(sector);
  if (!gui::exists(name)) return;
  if (gui::icon(name) == REACHABLE && !warpUnderWay()) {
    fileState().newsector = sector;
    if (sector != currentSector()) {
      if (!fileState().selectedSector.empty() && gui::exists(fileState().selectedSector)) gui::setIcon(fileState().selectedSector, REACHABLE);
      fileState().selectedSector = name;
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
  if (hasSession()) session().showchart = false;
}

}  // namespace galactic
