/*
 * Registers simple pages for hub entries whose scene name is still free; a scene registered
 * earlier under one of these names is kept. Each page draws a shaded background and a title, and
 * the one button of its icon bar removes the page and returns to shipselect.
 */
#include "frame/standins.h"

#include <memory>
#include <string>

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/translations.h"

namespace frame {

namespace {

class StandInScene : public eng::Scene {
public:
  StandInScene(std::string title, std::string bar) : title_(std::move(title)), bar_(std::move(bar)) {}

  void create() override {
    auto& c = eng::rt().content();
    float W = float(c.width), H = float(c.height), s = float(app().GUIScale);
    auto bg = eng::newImageRect(&view(), "images/hangarfloor.jpg", W, H);
    bg->x = W / 2;
    bg->y = H / 2;
    auto shade = eng::newRect(&view(), W / 2, H / 2, W, H);
    shade->setFillColor(0, 0, 0, 0.45f);
    auto t = eng::newText(&view(), title_, W / 2, H * 0.4f, "bold", 40);
    t->name = "standInTitle";
    t->setFillColor(0.9f, 0.92f, 1);

    gui::IconBarOptions bar;
    bar.x = 0;
    bar.y = "bottom";
    bar.width = 130;
    bar.scale = s * 0.8f;
    bar.cells = {{62, tr("BACK"), true}};
    // A copy, so the callback reads nothing from the scene object it removes.
    std::string self = name();
    bar.onRelease = [self](const gui::Event&) {
      // Ignores a release that comes when the page is already gone or a scene change is under way,
      // so a double tap leaves once.
      if (!eng::rt().scenes().isLoaded(self) || eng::rt().scenes().changing()) return;
      eng::removeScene(self);
      eng::gotoScene("shipselect", {"fade", 1});
    };
    gui::newIconBar(bar_, view(), bar);
  }

  void destroy() override { gui::destroy(bar_); }

private:
  std::string title_, bar_;
};

}  // namespace

void registerStandInScenes() {
  struct Page {
    const char* scene;
    const char* title;
  };
  // Titles stay English: these pages stand in until their screens exist.
  for (Page p : {Page{"upgrade", "Upgrades"}, Page{"shipyard", "Shipyard"}, Page{"buy", "Store"}}) {
    std::string scene = p.scene, title = p.title;
    if (eng::rt().scenes().isRegistered(scene)) continue;
    // The scene name inside the bar's name keeps the pages' bars apart, as in STANDIN_BAR_buy.
    eng::rt().scenes().registerScene(scene, [scene, title] {
      return std::make_unique<StandInScene>(title, "STANDIN_BAR_" + scene);
    });
  }
}

}  // namespace frame
