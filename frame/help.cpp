#include "frame/help.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/shipselect.h"
#include "frame/text_keys.h"
#include "frame/translations.h"

namespace frame {

namespace {

class HelpScene : public eng::Scene {
public:
  // Loaded with the scene, released in its destroy step.
  HelpScene() { button.load("sounds/button.mp3"); }
  void create() override;
  void destroy() override;
  // Lays the heading and tips out at a text scale; returns the height used.
  float layTexts(float k);

  ScreenSound button;
  eng::GroupPtr texts;
  float W = 0, H = 0, left = 0, top = 0, room = 0;
  bool leaving = false;
};

HelpScene* help() { return dynamic_cast<HelpScene*>(eng::rt().scenes().find("help")); }

float HelpScene::layTexts(float k) {
  if (texts) texts->removeSelf();  // its labels leave the registry with it
  texts = eng::newGroup(&view());
  float y = top;
  for (size_t i = 0; i < HELP_KEYS.size(); ++i) {
    bool heading = i == 0, legend = i + 1 == HELP_KEYS.size();
    // Each label in a group of its own, so its height can be read back.
    auto holder = eng::newGroup(texts.get());
    gui::LabelOptions o;
    o.x = 0;
    o.y = 0;
    o.scale = k;
    o.width = room / k;
    o.caption = tr(HELP_KEYS[i]);
    o.fontSize = heading ? 30 : 18;
    o.bold = heading;
    o.shadow = true;
    o.align = heading ? "center" : "left";
    if (heading) o.color = gui::Color{1.0f, 0.78f, 0.35f, 1};
    if (legend) o.color = gui::Color{0.45f, 0.86f, 1.0f, 1};
    gui::newLabel("", holder, o);
    holder->x = left;
    holder->y = y;
    auto b = holder->contentBounds();
    y += (b ? b->h : 0) + (heading ? 16 : 9) * k;
  }
  return y - top;
}

void HelpScene::create() {
  auto& c = eng::rt().content();
  W = float(c.width);
  H = float(c.height);
  float s = float(app().GUIScale);

  auto bg = eng::newImageRect(&view(), "images/bghelp.jpg", W, H);
  bg->name = "bghelp";
  bg->x = W / 2;
  bg->y = H / 2;

  gui::IconBarOptions bar;
  bar.x = 0;
  bar.y = "bottom";
  bar.width = 130;
  bar.scale = s * 0.8f;
  bar.cells = {{62, tr(BACK_KEY), true}};
  bar.onRelease = [](const gui::Event& e) { helpmenuPress(e.index); };
  gui::newIconBar("HBAR1", view(), bar);
  float barTop = gui::bounds("HBAR1") ? gui::bounds("HBAR1")->y : H;

  // A dark plate behind the texts keeps them readable on the backdrop.
  float margin = std::max(30.f, W * 0.05f);
  auto plate = eng::newRect(&view(), W / 2, 0, W - 2 * margin + 40, 0);
  plate->setFillColor(0.01f, 0.03f, 0.07f, 0.72f);
  plate->setStrokeColor(0.25f, 0.65f, 0.9f, 0.6f);
  plate->strokeWidth = 1.5f;
  plate->cornerRadius = 12;

  left = margin;
  top = 30;
  room = W - 2 * margin;
  // Longer languages wrap to more lines: shrink until it all fits above the bar.
  float k = s * 0.8f, used = layTexts(k);
  while (top + used > barTop - 20 && k > 0.6f) used = layTexts(k *= 0.92f);
  plate->y = top - 14 + (used + 18) / 2;
  plate->h = used + 18;
}

void HelpScene::destroy() {
  button.release();
  gui::destroy("HBAR1");
}

}  // namespace

void helpmenuPress(int icon) {
  auto* h = help();
  if (!h || h->leaving) return;
  h->button.play();
  if (icon != 1) return;
  h->leaving = true;
  leaveSceneFor("help", "shipselect");
}

void registerHelpScene() {
  eng::rt().scenes().registerScene("help", [] { return std::make_unique<HelpScene>(); });
}

}  // namespace frame
