/*
 * Shows the ship-pack window and runs its download bar. showModsWindow() builds the window, a
 * press on a picture enables DOWNLOAD, and download() puts up the bar and starts a timer whose
 * ticks call updateBar() until the flag is saved. The handlers of one window share an Opening,
 * which remembers that a download has begun. Steps that need the settings screen ask
 * settingsScene() each time, as it may be gone.
 */
#include "meta/shippack.h"

#include <memory>

#include "engine/net/probe.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "meta/settings.h"
#include "meta/settings_rules.h"

namespace meta {

namespace {

// Builds both cells on each call so that callers can pick one: index 0 is BACK at bar position 1,
// index 1 is DOWNLOAD at position 2.
std::vector<gui::Cell> modCells(bool backOn, bool downloadOn) {
  return {{62, frame::tr("BACK"), backOn}, {71, "DOWNLOAD", downloadOn}};
}

// One opening of the window. A pack tapped during or after its download
// must not offer DOWNLOAD again, or a second bar would run over the first.
struct Opening {
  bool started = false;
};

void tapimage(const Opening& w) {
  if (auto* s = settingsScene()) s->playButton();
  if (!w.started) gui::setCell("MBAR1", 2, modCells(true, true)[1]);
}

void download(Opening& w) {
  SettingsScene* scene = settingsScene();
  if (!scene) return;
  // Refusing here comes before started is set, so the player can press DOWNLOAD again once the
  // connection is back.
  if (!eng::net::probeReachability(2000)) {
    scene->notice("Please connect to the internet to download ship packs");
    return;
  }
  w.started = true;
  // BACK goes off as well, or the window could be closed under the running bar; updateBar() turns
  // it on again at the end.
  auto cells = modCells(false, false);
  gui::setCell("MBAR1", 1, cells[0]);
  gui::setCell("MBAR1", 2, cells[1]);
  gui::ProgressOptions p;
  p.x = "center";
  p.y = "center";
  p.width = "75%";
  p.scale = 1;
  p.value = 0;
  p.formatter = downloadBarText;
  gui::newProgressBar("DOWNLOADBAR", "WIN_MOD", p);
  // Owned by the settings scene: the window cannot close while the bar
  // fills, and a scene that has gone gets no ticks.
  eng::performWithDelay(1500, [](const eng::TimerEvent&) { updateBar(); }, 5);
}

void modmenuPress(int cell, Opening& w) {
  if (auto* s = settingsScene()) s->playButton();
  if (cell == 1) gui::destroy("WIN_MOD");
  else if (cell == 2) download(w);
}

}  // namespace

void showModsWindow() {
  const float W = float(eng::rt().content().width), H = float(eng::rt().content().height);
  gui::WindowOptions w;
  w.caption = "Choose a Mod";
  w.width = "70%";
  w.height = "90%";
  w.x = W * 0.15f;
  w.y = H * 0.05f;
  w.scale = 1;
  w.fadeIn = 500;
  w.modal = true;
  w.closeButton = false;
  w.draggable = false;
  gui::newWindow("WIN_MOD", {}, w);
  // Both handlers below hold this pointer, so the state lives as long as either of them, and a new
  // window starts with started false.
  auto opening = std::make_shared<Opening>();

  auto strip = eng::newGroup(nullptr);
  for (int pack = 1; pack <= 2; ++pack) {
    // A card under each picture frames it, and stands in while it is missing.
    auto card = eng::newRect(strip.get(), float(pack - 1) * 200 + 100, 323 / 2.f, 192, 315);
    card->setFillColor(0.1f, 0.22f, 0.36f, 1);
    card->strokeWidth = 2;
    card->stroke = {0.35f, 0.65f, 0.9f, 1};
    auto pic = eng::newImageRect(strip.get(), "images/d" + std::to_string(pack) + ".jpg", 200, 323);
    pic->name = "modPack" + std::to_string(pack);
    pic->anchorX = 0;
    pic->anchorY = 0;
    pic->x = float(pack - 1) * 200;
    pic->y = 0;
  }
  gui::ScrollViewOptions v;
  v.x = "center";
  v.y = "top";
  v.width = "80%";
  v.height = "76%";
  v.content = strip;
  v.direction = "horizontal";
  v.paged = true;
  v.scrollBars = false;
  v.startPage = 1;
  v.onPress = [opening](const gui::Event& e) {
    if (e.target == "modPack1" || e.target == "modPack2") tapimage(*opening);
  };
  gui::newScrollView("MY_SCROLLVIEW", "WIN_MOD", v);

  gui::IconBarOptions b;
  b.x = "left";
  b.y = "bottom";
  b.width = "40%";
  b.height = 90;
  b.scale = 1;
  b.cells = modCells(true, false);
  b.onRelease = [opening](const gui::Event& e) { modmenuPress(e.index, *opening); };
  gui::newIconBar("MBAR1", "WIN_MOD", b);
}

void updateBar() {
  if (!gui::exists("DOWNLOADBAR")) return;
  double v = gui::value("DOWNLOADBAR");
  // Four ticks raise the value through 0.3, 0.6 and 0.9 to 1.2, and the fifth finds it at 1 or
  // more and finishes: 5 x 1500 ms is 7.5 s.
  if (v < 1) {
    gui::setValue("DOWNLOADBAR", v + 0.3);
    return;
  }
  gui::destroy("DOWNLOADBAR");
  auto& a = frame::app();
  a.mySettings["download"] = 1;
  frame::PlayerRecords(a).save(frame::Record::settings);
  if (auto* s = settingsScene()) s->notice("Ship Pack downloaded.");
  gui::setCell("MBAR1", 1, modCells(true, false)[0]);
}

}  // namespace meta
