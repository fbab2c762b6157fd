// The bridge window. For now it offers the way out of play and back; the
// saves, the help, the messages and the charts come with their windows.
#include <string>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/translations.h"
#include "sector/createuniverse.h"
#include "sector/operations.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace sector {

namespace {
// Folds the mission number onto pictures 1 to 15: 16 and 31 both give 1, and 45 gives 15. At most
// 45 is taken off, so the result stays in range up to mission 60.
int bridgeBackdrop(int m) {
  int n = m;
  if (n > 30) n -= 30;
  if (n > 15) n -= 15;
  return n < 1 ? 1 : n;
}

// Columns are 24% apart and buttons 20% wide, so column 2 starts at 52%, and column 3 runs from
// 76% to 96%.
void bridgeButton(const char* name, const std::string& caption, int column, std::function<void()> action) {
  gui::ButtonOptions b;
  b.caption = caption;
  b.x = gui::Len::percent(float(4 + column * 24));
  b.y = "88%";
  b.width = "20%";
  b.height = "10%";
  b.opacity = 0.75f;
  b.onRelease = [action](const gui::Event&) {
    if (res()) action();
  };
  gui::newButton(name, "WIN_COMMANDS", b);
}
}  // namespace

bool showWindowCommands() {
  auto& s = sectorState();
  SectorRes* r = res();
  s.tapfirst = true;
  if (!r || s.tractor || s.holecollision || s.warpdrive || s.showcommands || s.theend || s.theygotme ||
      s.energy < 50)
    return true;
  // Only the stick and the fire button are silenced. The frame handler is left alone, and
  // closeWindowCommand reads it to decide whether to switch them on again.
  s.joystickActive = false;
  r->joystickListening = false;
  r->fireListening = false;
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
  w.caption = frame::tr("YOUR ORDERS");
  gui::newWindow("WIN_COMMANDS", {}, w);
  if (eng::Group* g = gui::contentGroup("WIN_COMMANDS")) {
    auto& c = eng::rt().content();
    float W = float(c.width), H = float(c.height);
    auto stars = eng::newImageRect(g, "images/" + std::to_string(bridgeBackdrop(currentMission())) + ".jpg", W,
                                   H * 0.9f);
    stars->name = "stars";
    stars->x = W / 2;
    stars->y = H / 2;
    // Added after the stars so that it is drawn over them.
    auto bridge = eng::newImageRect(g, "images/b2.png", W, H * 1.1f);
    bridge->name = "bridge";
    bridge->x = W / 2;
    bridge->y = H / 2;
  }
  gui::LabelOptions t;
  t.x = "40%";
  t.y = "2%";
  t.width = "20%";
  t.align = "center";
  t.opacity = 0.7f;
  t.caption = "SD: " + eng::formatNumber(s.stardate);
  gui::newLabel("lblTime", "WIN_COMMANDS", t);
  // Copied from the finished time label, so it keeps the same height, alignment and opacity.
  gui::LabelOptions sec = t;
  sec.x = "10%";
  sec.width = "28%";
  sec.caption = sectorName() + " Sector";
  gui::newLabel("sector", "WIN_COMMANDS", sec);
  // stopListeners has to come first: it zeroes the frame handler, so closeWindowCommand leaves the
  // stick and the fire button off. removeScene comes last because the steps before it still use
  // the scene.
  bridgeButton("CMD_Exit", frame::tr("Exit"), 2, [] {
    stopListeners();
    closeWindowCommand();
    eng::stopSound(0);
    removeScene();
  });
  bridgeButton("CMD_END", frame::tr("CLOSE"), 3, [] { closeWindowCommand(); });
  playNamed("commsbeep");
  // Play can end just after the window opens, past the test at the top, so the end flags are
  // looked at once more.
  after(300, [] {
    auto& st = sectorState();
    if (st.theend || st.theygotme) closeWindowCommand();
  });
  return true;
}

void closeWindowCommand() {
  auto& s = sectorState();
  gui::destroy("WIN_COMMANDS");
  s.smessage = false;
  if (SectorRes* r = res()) {
    // Re-attached only while play's listeners are on.
    bool started = r->frameHandler != 0;
    // Follows the split in startListeners: mode 0 has stick and fire button, mode 1 the stick
    // alone, and the other modes neither.
    if (r->mode == 0 || r->mode == 1) r->joystickListening = started;
    if (r->mode == 0) r->fireListening = started;
  }
  s.showcommands = false;
  after(500, [] { sectorState().tapfirst = false; });
}

}  // namespace sector
