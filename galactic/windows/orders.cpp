#include "galactic/windows/orders.h"

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/translations.h"
#include "galactic/gstartup.h"
#include "galactic/world/lifecycle.h"
#include "galactic/flight/listeners.h"
#include "galactic/session.h"
#include "galactic/windows/help.h"
#include "galactic/windows/notice.h"

namespace galactic {

namespace {

void leave(bool stopFirst) {
  auto& s = session();
  s.play.pausemap = true;
  if (stopFirst) stopListeners();
  if (!ordersSave()) {
    // Nothing was stored: staying in play loses nothing.
    closeWindowCommand();
    s.play.pausemap = false;
    if (stopFirst) startListeners();
    return;
  }
  if (!stopFirst) stopListeners();
  closeWindowCommand();
  eng::stopSound(0);
  removeScene();
}

// The orders stand in a row in the recessed strip of the bridge's desk.
// The backdrop is drawn 1.2 screens wide and centred: its strip runs from
// 3.6 % to 96.4 % of the screen's width and from 76.5 % to 95.5 % of its height.
void button(const char* name, const char* key, int place, std::function<void()> fn) {
  constexpr float LEFT = 3.6f, SPAN = 92.8f, GAP = 1.2f, W = (SPAN - 4 * GAP) / 5;
  gui::ButtonOptions b;
  b.caption = frame::tr(key);
  b.x = gui::Len::percent(LEFT + GAP / 2 + float(place) * (W + GAP));
  b.y = "78.5%";
  b.width = gui::Len::percent(W - GAP);
  b.height = "15%";
  b.fontSize = 18;
  b.opacity = 0.8f;
  b.onRelease = [fn](const gui::Event&) {
    if (hasSession()) fn();
  };
  gui::newShapeButton(name, "WIN_COMMANDS", b);
}

}  // namespace

bool ordersSave() {
  if (saveGameData()) return true;
  auto& s = session();
  s.windows.smessage = false;
  showMessage(frame::tr("Save failed, your progress was not stored"));
  return false;
}

void showWindowCommands2() {
  auto& s = session();
  playNamed("buttonsound");
  if (s.play.holecollision || s.ship.warpdrive.value_or(false) || s.windows.showcommands || s.play.theend || s.play.theygotme || s.ship.energy < 50)
    return;
  for (auto it = s.sector.torpedotable.rbegin(); it != s.sector.torpedotable.rend(); ++it)
    if (it->id == Kind::done && it->obj) it->obj->removeSelf(), it->obj.reset();
  s.play.pausemap = s.windows.showcommands = true;
  gui::WindowOptions w;
  w.x = "0%";
  w.y = "0%";
  w.width = "100%";
  w.height = "100%";
  w.caption = frame::tr("YOUR ORDERS");
  w.titleBar = false;
  w.shadow = false;
  w.margin = 0;
  gui::newWindow("WIN_COMMANDS", {}, w);
  auto& c = eng::rt().content();
  if (auto* g = gui::contentGroup("WIN_COMMANDS")) {
    auto bg = eng::newImageRect(g, "images/b2.png", float(c.width) * 1.2f, float(c.height));
    bg->name = "bridge";
    bg->x = float(c.width) / 2;
    bg->y = float(c.height) / 2;
    bg->toBack();
  }
  button("CMD_HLP", "Help", 0, [] {
    closeWindowCommand();
    showWindowHelp();
  });
  button("CMD_PAUSE", "Save", 1, [] {
    if (ordersSave()) {
      closeWindowCommand();
      showMessage(frame::tr("Save Complete"));
    }
  });
  button("CMD_SaveExit", "Save and Exit", 2, [] { leave(true); });
  button("CMD_Exit", "Exit", 3, [] { leave(false); });
  button("CMD_END", "Close", 4, [] { closeWindowCommand(); });
  after(300, [] {
    auto& ss = session();
    if (ss.play.theend || ss.play.theygotme) closeWindowCommand();
  });
}

void closeWindowCommand() {
  auto& s = session();
  gui::destroy("WIN_COMMANDS");
  // A notice still on screen keeps its flag, so the next one never makes a
  // second box of the same name.
  s.windows.smessage = gui::exists("WIN_MESSAGE");
  s.play.pausemap = false;
  s.windows.showcommands = false;
}

}  // namespace galactic
