// The help window, opened from the bridge; it pauses play while it shows.
#include "sector/windows/help.h"

#include "engine/widgets/widgets.h"
#include "frame/translations.h"
#include "sector/services/common.h"
#include "sector/state.h"

namespace sector {

// Sets the tap block and the pause before the window is built; closeWindowHelp undoes both, so
// each way of closing this window has to go through it.
void showWindowHelp() {
  auto& s = sectorState();
  s.tapfirst = true;
  s.pausemap = true;
  gui::WindowOptions w;
  w.x = 0;
  w.y = 0;
  w.width = "100%";
  w.height = "100%";
  w.caption = frame::tr("HELP");
  w.fadeIn = 500;
  w.shadow = true;
  w.closeButton = false;
  w.draggable = false;
  gui::newWindow("WIN_HELP", {}, w);
  // Translated anew at each opening. The array size, the loop bound and the label spacing below
  // belong together.
  const std::string lines[9] = {
      frame::tr("Move and shoot using the dpads or turn on Tap to Shoot"),
      frame::tr("Touch the Radar or Chart button to view the Chart"),
      frame::tr("Raise your shields by touching the ship.  Shields will raise when you take fire"),
      frame::tr("Swap ammo between torpedoes and lasers by touching the weapons button"),
      frame::tr("Tap on a planet to orbit and mine crystals"),
      frame::tr("Dock with a Starbase to recharge your shields and repair your damage"),
      frame::tr("Use the Chart to Warp to other areas of the map"),
      frame::tr("Some enemy types are invisible but show up on the chart some don't"),
      frame::tr("Chart: Q [1:2:3] - 1 = Enemies, 2 = Starbases, 3 = Planets"),
  };
  for (int i = 0; i < 9; ++i) {
    gui::LabelOptions l;
    l.x = "2%";
    // Tops run from 2 % for the first line to 2 + 8 * 8.5 = 70 % for the ninth; the button, 20 %
    // high at the bottom, starts near 80 %, so a tenth line at 78.5 % would run into its height.
    l.y = gui::Len::percent(float(2 + i * 8.5));
    l.width = "96%";
    l.fontSize = 22;
    l.caption = lines[i];
    gui::newLabel("lblHelp" + std::to_string(i + 1), "WIN_HELP", l);
  }
  gui::ButtonOptions b;
  b.caption = frame::tr("CLOSE");
  b.x = "right";
  b.y = "bottom";
  b.width = "20%";
  b.height = "20%";
  b.onRelease = [](const gui::Event&) { closeWindowHelp(); };
  gui::newButton("CMD_HELPW", "WIN_HELP", b);
}

void closeWindowHelp() {
  gui::destroy("WIN_HELP");
  // Play resumes at once, whatever the flag was before the window opened, while tapfirst is left
  // to the delayed clear.
  sectorState().pausemap = false;
  services::clearTapfirstLater(500);
}

}  // namespace sector
