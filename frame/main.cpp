#include "frame/main.h"

#include "engine/runtime.h"

namespace frame {

namespace {
// A small showcase of the engine until the game's own start-up lands: an
// animated sprite, a transition and text in three scripts.
class DemoScene : public eng::Scene {
public:
  void create() override {
    auto& v = view();
    auto& c = eng::rt().content();
    auto bg = eng::newRect(&v, c.width / 2.f, c.height / 2.f, float(c.width), float(c.height));
    bg->setFillColor(0.02f, 0.03f, 0.08f);
    for (int i = 0; i < 120; ++i) {
      auto s = eng::newCircle(&v, float(eng::rt().random().range(0, c.width)), float(eng::rt().random().range(0, c.height)),
                              float(eng::rt().random().real() * 1.5 + 0.5));
      s->setFillColor(1, 1, 1, float(eng::rt().random().real() * 0.7 + 0.3));
    }
    auto title = eng::newText(&v, "Quorvane", c.width / 2.f, 80, "bold", 48);
    title->name = "demoTitle";
    title->setFillColor(0.9f, 0.85f, 0.4f);
    auto t2 = eng::newText(&v, "Latin · Кириллица · 日本語 · 中文 · 한국어", c.width / 2.f, 150, "default", 28);
    t2->name = "demoScripts";
    auto ship = eng::newPolygon(&v, c.width / 2.f, c.height / 2.f, {{0, -40}, {30, 30}, {0, 15}, {-30, 30}});
    ship->name = "demoShip";
    ship->setFillColor(0.3f, 0.7f, 1.0f);
    ship->setStrokeColor(1, 1, 1);
    ship->strokeWidth = 2;
    eng::TransitionParams p;
    p.rotation = 360;
    p.time = 4000;
    p.easing = eng::easing::inOutSine;
    eng::transitionTo(ship, p);
    auto sheet = eng::newImageSheet("sprites/ships1.png", 128, 128, 160);
    if (sheet->texture) {
      auto sp = eng::newSprite(&v, sheet, {eng::SpriteSequence{"fly", 1, 4, {}, 800, 0}});
      sp->name = "demoSprite";
      sp->x = c.width / 2.f;
      sp->y = c.height - 140.f;
      sp->play();
    }
  }
};
}  // namespace

void registerDemoScene() {
  eng::rt().scenes().registerScene("demo", [] { return std::make_unique<DemoScene>(); });
}

void startGame() {
  registerDemoScene();
  eng::gotoScene("demo", {"fade", 500});
}

}  // namespace frame
