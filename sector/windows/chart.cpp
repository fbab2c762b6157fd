// The sector chart window: the 8 x 8 quadrant grid, the choice of a warp
// destination and the warp button. Play is not paused behind it.
#include "sector/windows/chart.h"

#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/translations.h"
#include "sector/services/common.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/world/quadrants.h"
#include "sector/world/setup.h"

namespace sector {

void showWindowChart() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (s.energy < 50 || s.showchart || s.tractor || s.warpdrive || s.holecollision || s.smessage || s.theend ||
      s.theygotme)
    return;
  s.showchart = true;
  s.joystickActive = false;
  s.tapfirst = true;
  gui::WindowOptions w;
  w.x = "center";
  w.y = "center";
  w.width = "100%";
  w.height = gui::Len(frame::app().GUIHeight);
  w.opacity = 0.8f;
  w.shadow = true;
  w.closeButton = false;
  w.draggable = false;
  w.caption = sectorName() + " " + frame::tr("Sector");
  gui::newWindow("WIN_CHART", {}, w);
  buildChart();

  gui::ButtonOptions warp;
  warp.caption = frame::tr("ENGAGE WARP DRIVE");
  warp.x = "left";
  warp.y = "bottom";
  warp.width = "45%";
  // Lower than a fifth of the window, so the grid's last row stays clear.
  warp.height = "12%";
  warp.enabled = false;
  warp.onPress = [](const gui::Event&) {
    if (res()) engageWarp();
  };
  gui::newButton("CMD_WARP", "WIN_CHART", warp);
  gui::ButtonOptions close;
  close.caption = frame::tr("CLOSE");
  close.x = "right";
  close.y = "bottom";
  close.width = "25%";
  close.height = "12%";
  close.onPress = [](const gui::Event&) {
    if (res()) closeWindowChart();
  };
  gui::newButton("CMD_END2", "WIN_CHART", close);

  if (r.mode == 0 && r.joystick && r.joystickBase) {
    r.joystick->x = r.joystickBase->x;
    r.joystick->y = r.joystickBase->y;
  }
  after(300, [] {
    auto& st = sectorState();
    if (st.theend || st.theygotme) closeWindowChart();
  });
}

void closeWindowChart() {
  auto& s = sectorState();
  s.showchart = false;
  s.joystickActive = true;
  services::clearTapfirstLater(100);
  gui::destroy("WIN_CHART");
}

}  // namespace sector
