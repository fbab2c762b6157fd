// The bridge window: a view through the bridge with the epoch, the
// sector's name and a small chart, and eight orders. Play is not paused
// behind it; the chart and a notice may lie over it.
#include "sector/windows/bridge.h"

#include <string>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "sector/save/savedgame.h"
#include "sector/services/common.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/chart.h"
#include "sector/windows/help.h"
#include "sector/windows/notices.h"
#include "sector/windows/sendmessage.h"
#include "sector/world/quadrants.h"
#include "sector/world/setup.h"

namespace sector {

namespace {
void bridgeButton(const char* name, const std::string& caption, int row, int column, std::function<void()> action) {
  gui::ButtonOptions b;
  b.caption = caption;
  // Two rows of four in the recessed strip of the desk: the backdrop is
  // drawn 1.1 screens high and centred, so the strip runs from 79 % of the
  // screen's height to its foot, and from 11 % to 89 % of its width.
  b.x = gui::Len::percent(12 + float(column) * 19.5f);
  b.y = row == 0 ? "80%" : "90%";
  b.width = "18%";
  b.height = "8.6%";
  b.opacity = 0.75f;
  b.onRelease = [action](const gui::Event&) {
    if (res()) action();
  };
  gui::newButton(name, "WIN_COMMANDS", b);
}

void saveSettings() { frame::records().save(frame::Record::settings); }

void leavePlay() {
  eng::stopSound(0);
  removeScene();
}

void buildBridge(SectorRes& r) {
  auto& s = sectorState();
  eng::Group* g = gui::contentGroup("WIN_COMMANDS");
  if (!g) return;
  auto& c = eng::rt().content();
  float W = float(c.width), H = float(c.height);
  auto stars = eng::newImageRect(g, "images/" + std::to_string(bridgeBackdrop(currentMission())) + ".jpg", W, H * 0.9f);
  stars->name = "stars";
  stars->x = W / 2;
  stars->y = H / 2;
  if (s.orbiting && s.planet >= 1 && size_t(s.planet) <= s.planets.size() && s.planets[size_t(s.planet - 1)]) {
    int frameNo = std::max(1, s.planets[size_t(s.planet - 1)]->planetid);
    auto pic = eng::newImageFromSheet(g, r.planetSheet2, frameNo, 396, 396);
    pic->name = "planetpic";
    pic->anchorX = 0;
    pic->anchorY = 1;
    pic->x = 200;
    pic->y = H;
  }
  auto bridge = eng::newImageRect(g, "images/b2.png", W, H * 1.1f);
  bridge->name = "bridge";
  bridge->x = W / 2;
  bridge->y = H / 2;

  gui::LabelOptions t;
  t.x = "40%";
  t.y = "1%";
  t.width = "20%";
  t.align = "center";
  t.opacity = 0.7f;
  t.caption = "SD: " + eng::formatNumber(s.epoch);
  gui::newLabel("lblTime", "WIN_COMMANDS", t);
  gui::LabelOptions sec = t;
  sec.x = "5%";
  sec.width = "30%";
  sec.align = "right";
  sec.caption = sectorName() + " Sector";
  gui::newLabel("sector", "WIN_COMMANDS", sec);
  buildChart2();
}
}  // namespace

int bridgeBackdrop(int m) {
  int n = m;
  if (n > 30) n -= 30;
  if (n > 15) n -= 15;
  return n < 1 ? 1 : n;
}

bool showWindowCommands() {
  auto& s = sectorState();
  SectorRes& r = session();
  s.tapfirst = true;
  if (s.tractor || s.holecollision || s.warpdrive || s.showcommands || s.theend || s.theygotme ||
      s.energy < 50) {
    // A refused opening must not leave map taps blocked.
    services::clearTapfirstLater(500);
    return false;
  }
  s.joystickActive = false;
  if (r.mode == 0 || r.mode == 1) r.joystickListening = false;
  if (r.mode == 0) r.fireListening = false;
  s.showcommands = true;
  gui::WindowOptions w;
  w.x = 0;
  w.y = "top";
  w.width = "100%";
  w.height = "100%";
  w.titleBar = false;
  w.margin = 0;
  w.shadow = false;
  w.closeButton = false;
  w.draggable = false;
  w.caption = frame::tr("YOUR ORDERS");
  w.onClose = [](const gui::Event&) { closeWindowCommand(); };
  gui::newWindow("WIN_COMMANDS", {}, w);
  buildBridge(r);

  bridgeButton("CMD_HLP", frame::tr("Help"), 0, 0, [] {
    closeWindowCommand();
    showWindowHelp();
  });
  bridgeButton("CMD_MSG", frame::tr("Send Message"), 0, 1, [] {
    closeWindowCommand();
    showWindowSendMessage();
  });
  bridgeButton("CMD_CHART", frame::tr("Galactic Map"), 0, 2, showGalacticMap);
  bridgeButton("CMD_DES", frame::tr("Show Chart"), 0, 3, showWindowChart);
  bridgeButton("CMD_PAUSE", frame::tr("Save"), 1, 0, [] {
    bool saved = saveGame();
    saveSettings();
    if (saved) showMessage(frame::tr("Game Saved") + ".");
    closeWindowCommand();
  });
  bridgeButton("CMD_SaveExit", frame::tr("Save and Exit"), 1, 1, [] {
    stopListeners();
    if (!saveGame()) {
      // The failure notice shows; the mission goes on as it was.
      startListeners();
      closeWindowCommand();
      return;
    }
    saveSettings();
    closeWindowCommand();
    leavePlay();
  });
  bridgeButton("CMD_Exit", frame::tr("Exit"), 1, 2, [] {
    stopListeners();
    closeWindowCommand();
    leavePlay();
  });
  bridgeButton("CMD_END", frame::tr("CLOSE"), 1, 3, [] { closeWindowCommand(); });
  playNamed("commsbeep");
  after(300, [] {
    auto& st = sectorState();
    if (st.theend || st.theygotme) closeWindowCommand();
  });
  return true;
}

void closeWindowCommand() {
  auto& s = sectorState();
  gui::destroy("WIN_COMMANDS");
  // A notice over the bridge keeps its flag, so no second one opens under it.
  if (!gui::exists("WIN_MESSAGE")) s.smessage = false;
  if (SectorRes* r = res()) {
    // Re-attached only while play's listeners are on.
    bool started = r->frameHandler != 0;
    if (r->mode == 0 || r->mode == 1) r->joystickListening = started;
    if (r->mode == 0) r->fireListening = started;
  }
  s.showcommands = false;
  services::clearTapfirstLater(500);
}

void showGalacticMap() { showMessage("Galactic Map not available"); }

}  // namespace sector
