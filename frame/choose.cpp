/*
 * Shows two pictures side by side and a BACK bar, and leads from them to the next scene. Releasing
 * a picture sets the scene's handingOver flag and starts a short timer that ends in
 * chooseBattleType; BACK goes through chooseMenuPress and sets the same flag, so the first release
 * wins. The callbacks find the scene by name at each call and do nothing to it once it is gone.
 */
#include "frame/choose.h"

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/shipselect.h"
#include "frame/translations.h"

namespace frame {

namespace {

constexpr float PICTURE = 500, PICTURE_HELD = 490;  // content units, not scaled
constexpr double HANDOVER_MS = 50;

class ChooseScene : public eng::Scene {
public:
  void create() override;
  void destroy() override;
  void picture(const char* name, int type, float x, float y);

  ScreenSound notice;
  // Set by the release that starts a hand-over: later presses and releases
  // do nothing, so one choice never starts two scene changes.
  bool handingOver = false;
};

// Null when no such scene is found, so callers test the result before use.
ChooseScene* choose() { return dynamic_cast<ChooseScene*>(eng::rt().scenes().find("choose")); }

void ChooseScene::picture(const char* name, int type, float x, float y) {
  gui::ImageOptions o;
  o.picture = type == 1 ? "images/sb2.jpg" : "images/gc2.jpg";
  o.x = x;
  o.y = y;
  o.width = PICTURE;
  o.height = PICTURE;
  o.scale = 1;
  // The handlers run after this call has returned, so they capture their own copy of the name.
  std::string n = name;
  // Held a little smaller about the same centre.
  o.onPress = [n, x, y](const gui::Event&) {
    auto* c = choose();
    if (!c || c->handingOver) return;
    gui::setSize(n, PICTURE_HELD, PICTURE_HELD);
    gui::setPosition(n, x + (PICTURE - PICTURE_HELD) / 2, y + (PICTURE - PICTURE_HELD) / 2);
  };
  o.onRelease = [n, x, y, type](const gui::Event&) {
    auto* c = choose();
    if (!c || c->handingOver) return;
    gui::setSize(n, PICTURE, PICTURE);
    gui::setPosition(n, x, y);
    c->handingOver = true;
    eng::performWithDelay(HANDOVER_MS, [type](const eng::TimerEvent&) { chooseBattleType(type); }, 1,
                          eng::Owners(c->lifetime()));
  };
  gui::newImage(name, view(), o);
}

void ChooseScene::create() {
  auto& c = eng::rt().content();
  float W = float(c.width), H = float(c.height), s = float(app().GUIScale);

  auto floor = eng::newImageRect(&view(), "images/hangarfloor.jpg", W, H);
  floor->name = "hangarfloor";
  floor->x = W / 2;
  floor->y = H / 2;

  notice.load("sounds/buy.mp3");

  gui::IconBarOptions bar;
  bar.x = 0;
  bar.y = "bottom";
  bar.width = 130;
  bar.scale = s * 0.8f;
  bar.cells = {{62, tr("BACK"), true}};
  bar.onPress = [](const gui::Event&) { gui::setMarker("MBAR1", 1); };
  bar.onRelease = [](const gui::Event&) {
    gui::setMarker("MBAR1", 0);
    chooseMenuPress();
  };
  gui::newIconBar("MBAR1", view(), bar);

  // Side by side across the top, evenly spaced.
  float gap = (W - 2 * PICTURE) / 3;
  float barH = gui::bounds("MBAR1") ? gui::bounds("MBAR1")->h : 0;
  // Centres the pictures above the bar, but no lower than the side gap and no higher than 8. With
  // W 1280, H 720 and a bar of 100, gap is 93.3 and the centred value 60, so top is 60.
  float top = std::max(8.f, std::min(gap, (H - barH - PICTURE) / 2));
  picture("IMG_SECTOR", 1, gap, top);
  picture("IMG_GALACTIC", 2, 2 * gap + PICTURE, top);
}

// "WIN_MESSAGE" is left out of the list on purpose: the loading notice has to stay up after this
// scene goes.
void ChooseScene::destroy() {
  notice.release();
  for (const char* n : {"IMG_SECTOR", "IMG_GALACTIC", "MBAR1"}) gui::destroy(n);
}

}  // namespace

void chooseBattleType(int type) {
  const char* target = type == 1 ? "battle" : "gstartup";
  auto& scenes = eng::rt().scenes();
  if (!scenes.isRegistered(target)) {
    // No such screen yet: stay here (the engine logs it) rather than leave a
    // notice nothing would ever close.
    eng::gotoScene(target, {"fade", 1});
    // The scene stays, so the flag is cleared and the pictures and BACK answer again.
    if (auto* c = choose()) c->handingOver = false;
    return;
  }
  // Comes before leaving, because the notice's sound belongs to this scene and is released with
  // it.
  if (type == 2) showMissionMessage("Loading Simulation");
  leaveSceneFor("choose", target);
}

bool showMissionMessage(const std::string& caption) {
  if (auto* c = choose()) c->notice.play();
  gui::ConfirmOptions o;
  o.scale = float(app().GUIScale);
  o.titleIcon = 14;
  o.title = tr("Notification");
  o.text = caption;
  gui::newConfirmBox("WIN_MESSAGE", o);
  return true;
}

void chooseMenuPress() {
  auto* c = choose();
  if (c && c->handingOver) return;
  if (c) c->handingOver = true;
  // The ambience starts only when the scene change is accepted.
  if (leaveSceneFor("choose", "shipselect")) startHubAmbience();
}

void registerChooseScene() {
  eng::rt().scenes().registerScene("choose", [] { return std::make_unique<ChooseScene>(); });
}

}  // namespace frame
